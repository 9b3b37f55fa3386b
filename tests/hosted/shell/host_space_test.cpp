// The host stand-in covers the game's fixed addresses with writable memory
// that can be made executable, as the game's own image has them.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>

#include "hosted/support/host_space.h"

namespace {

bool Covered(uint32_t address) {
    uintptr_t base = reinterpret_cast<uintptr_t>(hostSpaceBase);
    return address >= base && address + 4 <= base + hostSpaceSize;
}

TEST(HostSpace, CoversEveryFixedAddressOfBothVariants) {
    const uint32_t addresses[] = {0x47379D, 0x4756CF, 0x40E890, 0x40BBE0, 0x7EAC48, 0x7ECD88, 0x7EA67C,
                                  0x7EC7BC, 0x7EABA8, 0x7ECCE8, 0x8D5338, 0x8C7330, 0x165FC68, 0x1651C68};
    for (uint32_t address : addresses) EXPECT_TRUE(Covered(address)) << std::hex << address;
}

TEST(HostSpace, RunsCodeWrittenAtTheEndSceneEntry) {
    unsigned char* entry = reinterpret_cast<unsigned char*>(0x40E890);
    DWORD previous = 0;
    ASSERT_TRUE(VirtualProtect(entry, 16, PAGE_EXECUTE_READWRITE, &previous));
    const unsigned char returns42[] = {0xB8, 42, 0, 0, 0, 0xC3};  // mov eax, 42; ret
    memcpy(entry, returns42, sizeof returns42);
    EXPECT_EQ(reinterpret_cast<int (*)()>(entry)(), 42);
}

}  // namespace

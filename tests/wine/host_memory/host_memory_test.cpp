// Reads of the host's memory inside a real 32-bit Windows process: which
// ranges count as readable, and detection in a program that is not the game.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "platform/host_memory.h"
#include "platform/result.h"
#include "telemetry/host_variant.h"

namespace {

uint32_t AddressOf(const void* at) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(at)); }

// Three adjacent pages: reserved with the given protections of the first two,
// the third left reserved only.
class Pages : public ::testing::Test {
protected:
    void SetUp() override {
        SYSTEM_INFO info;
        GetSystemInfo(&info);
        page = info.dwPageSize;
        base = static_cast<uint8_t*>(VirtualAlloc(nullptr, 3 * page, MEM_RESERVE, PAGE_NOACCESS));
        ASSERT_NE(base, nullptr);
    }
    void TearDown() override { VirtualFree(base, 0, MEM_RELEASE); }

    void Commit(uint32_t index, DWORD protection) {
        ASSERT_NE(VirtualAlloc(base + index * page, page, MEM_COMMIT, PAGE_READWRITE), nullptr);
        DWORD previous;
        ASSERT_TRUE(VirtualProtect(base + index * page, page, protection, &previous));
    }

    uint32_t At(uint32_t index, uint32_t offset = 0) const { return AddressOf(base + index * page + offset); }

    uint8_t* base = nullptr;
    uint32_t page = 0;
};

TEST_F(Pages, CommittedReadablePagesAreReadableAcrossTheirBoundary) {
    Commit(0, PAGE_READWRITE);
    Commit(1, PAGE_READONLY);
    const uint32_t word = 0x7EAC48A3;
    std::memcpy(base + page - 2, &word, 2);  // the low half at the end of page 0
    EXPECT_TRUE(HostRangeReadable(At(0), 4));
    EXPECT_TRUE(HostRangeReadable(At(0, page - 2), 4));
    EXPECT_TRUE(HostRangeReadable(At(0), 2 * page));
    EXPECT_EQ(ReadHostWord(At(0, page - 2)) & 0xFFFF, word & 0xFFFF);
}

TEST_F(Pages, UnreadablePagesAreRefused) {
    const struct {
        const char* name;
        DWORD protection;  // 0: reserved, never committed
    } cases[] = {
        {"reserved only", 0},
        {"no access", PAGE_NOACCESS},
        {"guard page", PAGE_READWRITE | PAGE_GUARD},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Commit(0, PAGE_READWRITE);
        if (c.protection != 0) Commit(1, c.protection);
        EXPECT_TRUE(HostRangeReadable(At(0, page - 4), 4));
        EXPECT_FALSE(HostRangeReadable(At(1), 4));
        EXPECT_FALSE(HostRangeReadable(At(0, page - 2), 4)) << "a word across into the page";
    }
}

TEST(HostRange, TheNullPageAndTheTopOfTheAddressSpaceAreUnreadable) {
    EXPECT_FALSE(HostRangeReadable(0, 4));
    EXPECT_FALSE(HostRangeReadable(0xFFFFFFFE, 4));
}

TEST(HostVariantDetection, AProgramThatIsNotTheGameIsRefusedWithoutAFault) {
    hostVariant = VariantOne;
    endSceneAddress = 0;
    EXPECT_EQ(DetectHostVariant(), E_FAIL);
    EXPECT_EQ(endSceneAddress, 0u);
}

}  // namespace

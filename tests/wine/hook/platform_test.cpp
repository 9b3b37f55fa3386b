// The code-memory pool and the module lookup over Win32.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "platform/memory.h"
#include "platform/modules.h"

namespace {

TEST(ExecutableMemory, SlotsRunCodeAndEmptyPagesGoBack) {
    EXPECT_EQ(AllocateExecutable(0), nullptr);
    EXPECT_EQ(AllocateExecutable(ExecutableSlotSize + 1), nullptr);

    // More blocks than one page holds.
    std::vector<uint8_t*> blocks;
    for (uint32_t i = 0; i < 40; ++i) {
        uint8_t* block = static_cast<uint8_t*>(AllocateExecutable(ExecutableSlotSize));
        ASSERT_NE(block, nullptr) << i;
        // mov eax, i; ret
        const uint8_t code[] = {0xB8, uint8_t(i), 0, 0, 0, 0xC3};
        std::memcpy(block, code, sizeof code);
        blocks.push_back(block);
    }
    EXPECT_EQ(std::set<uint8_t*>(blocks.begin(), blocks.end()).size(), blocks.size());
    for (uint32_t i = 0; i < blocks.size(); ++i) {
        EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(blocks[i])(), i);
    }

    FreeExecutable(nullptr);
    FreeExecutable(blocks[0] + 1);  // not a block: ignored
    EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(blocks[1])(), 1u);

    for (uint8_t* block : blocks) FreeExecutable(block);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(blocks[0], &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

TEST(ExecutableMemory, ProtectionOfCodeChangesAndComesBack) {
    void* code = reinterpret_cast<void*>(&VirtualQuery);
    MEMORY_BASIC_INFORMATION before = {};
    ASSERT_NE(VirtualQuery(code, &before, sizeof before), 0u);
    uint32_t previous = 0;
    ASSERT_TRUE(MakeCodeWritable(code, 5, &previous));
    MEMORY_BASIC_INFORMATION during = {};
    VirtualQuery(code, &during, sizeof during);
    // Pages of a module's image report the private copy they get on write.
    EXPECT_TRUE(during.Protect == PAGE_EXECUTE_READWRITE || during.Protect == PAGE_EXECUTE_WRITECOPY) << during.Protect;
    EXPECT_EQ(previous, before.Protect);
    ASSERT_TRUE(RestoreCodeProtection(code, 5, previous));
    MEMORY_BASIC_INFORMATION after = {};
    VirtualQuery(code, &after, sizeof after);
    EXPECT_EQ(after.Protect, before.Protect);
}

TEST(LoadedProcedure, FoundOnlyInModulesAlreadyLoaded) {
    HMODULE d3d9 = GetModuleHandleA("d3d9.dll");
    ASSERT_NE(d3d9, nullptr);
    EXPECT_EQ(FindLoadedProcedure("d3d9.dll", "Direct3DCreate9"),
              reinterpret_cast<void*>(GetProcAddress(d3d9, "Direct3DCreate9")));
    EXPECT_EQ(FindLoadedProcedure("d3d9.dll", "NoSuchProcedure"), nullptr);

    ASSERT_EQ(GetModuleHandleA("d3d8.dll"), nullptr);
    EXPECT_EQ(FindLoadedProcedure("d3d8.dll", "Direct3DCreate8"), nullptr);
    EXPECT_EQ(GetModuleHandleA("d3d8.dll"), nullptr);
}

}  // namespace

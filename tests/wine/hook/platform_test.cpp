// Code memory, the trampoline pool over it, and the module lookup over Win32.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "hook/trampoline_pool.h"
#include "platform/memory.h"
#include "platform/modules.h"

namespace {

TEST(ExecutableMemory, CodePagesRunCodeAndGoBack) {
    uint8_t* page = static_cast<uint8_t*>(AllocateCodePage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(page) % CodePageSize, 0u);
    // mov eax, 42; ret, at the page's last bytes too
    const uint8_t code[] = {0xB8, 42, 0, 0, 0, 0xC3};
    std::memcpy(page, code, sizeof code);
    std::memcpy(page + CodePageSize - sizeof code, code, sizeof code);
    EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(page)(), 42u);
    EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(page + CodePageSize - sizeof code)(), 42u);

    FreeCodePage(page);
    FreeCodePage(nullptr);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(page, &info, sizeof info), 0u);
    EXPECT_EQ(info.State, static_cast<DWORD>(MEM_FREE));
}

// The pool over Win32's pages: more slots than one page holds, each running
// its own code, and the pages given back when their slots are.
TEST(ExecutableMemory, TrampolineSlotsRunCodeAndEmptyPagesGoBack) {
    std::vector<uint8_t*> slots;
    for (uint32_t i = 0; i < 40; ++i) {
        uint8_t* slot = static_cast<uint8_t*>(TakeTrampolineSlot(nullptr, 5));
        ASSERT_NE(slot, nullptr) << i;
        const uint8_t code[] = {0xB8, uint8_t(i), 0, 0, 0, 0xC3};
        std::memcpy(slot, code, sizeof code);
        slots.push_back(slot);
    }
    for (uint32_t i = 0; i < slots.size(); ++i) EXPECT_EQ(reinterpret_cast<uint32_t (*)()>(slots[i])(), i);
    for (uint8_t* slot : slots) GiveBackTrampolineSlot(slot);
    MEMORY_BASIC_INFORMATION info = {};
    ASSERT_NE(VirtualQuery(slots[0], &info, sizeof info), 0u);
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

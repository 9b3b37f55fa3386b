#include "end_scene_entry.h"

#include <windows.h>

#include <cstring>

namespace {

uint8_t* entry = nullptr;
uint8_t original[EndSceneEntrySize];

using MemberCall = void(__attribute__((thiscall)) *)(void* object);

}  // namespace

bool WriteEndSceneEntry(uint32_t address, EndSceneRoutine routine) {
    entry = reinterpret_cast<uint8_t*>(static_cast<uintptr_t>(address));
    uint32_t target = static_cast<uint32_t>(reinterpret_cast<uintptr_t>(routine));
    const uint8_t code[EndSceneEntrySize] = {
        0x55,                    // push ebp
        0x8B, 0xEC,              // mov ebp, esp
        0x51,                    // push ecx            ; the object, the routine's one argument
        0xB8, static_cast<uint8_t>(target), static_cast<uint8_t>(target >> 8),
        static_cast<uint8_t>(target >> 16), static_cast<uint8_t>(target >> 24),  // mov eax, routine
        0xFF, 0xD0,              // call eax            ; the routine pops its argument
        0x5D,                    // pop ebp
        0xC3,                    // ret
    };
    DWORD previous = 0;
    // The shell's data pages hold the code, so they must be made executable.
    if (!VirtualProtect(entry, sizeof code, PAGE_EXECUTE_READWRITE, &previous)) return false;
    std::memcpy(entry, code, sizeof code);
    std::memcpy(original, code, sizeof code);
    FlushInstructionCache(GetCurrentProcess(), entry, sizeof code);
    return true;
}

void CallEndSceneEntry(void* object) { reinterpret_cast<MemberCall>(entry)(object); }

const uint8_t* EndSceneEntryOriginal() { return original; }

const uint8_t* EndSceneEntryNow() { return entry; }

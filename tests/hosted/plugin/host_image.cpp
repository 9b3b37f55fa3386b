/*
 * Stands in for the game's memory in a test process: signature words, object pointers and an
 * end-of-scene routine at fixed addresses. PrepareHostImage comes first and leaves the object
 * pointers null; SetHostGameState then points them at static buffers here, so a later
 * PrepareHostImage takes the game state away again. The entry functions save, compare and restore
 * the first bytes of a function, which shows whether it is patched.
 */
#include "hosted/plugin/host_image.h"

#include <windows.h>

#include <cstring>
#include <initializer_list>

// Volatile because the routine's machine code changes them behind the compiler's back.
volatile uint32_t endSceneRuns = 0;
volatile uint32_t endSceneObject = 0;

namespace {

void WriteWord(uint8_t* at, uint32_t word) { std::memcpy(at, &word, sizeof word); }

// The game object, whose state stands at 0x728, and the two other objects
// the plugin needs before it reads the state, as large as it reads them.
alignas(16) uint8_t gameObject[0x800];
alignas(16) uint8_t physicsObject[0x10600];
alignas(16) uint8_t carInfoObject[0x200];
constexpr uint32_t kGameStateOffset = 0x728;

uint32_t AddressOf(const void* object) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)); }

void WriteCode(void* at, const void* code, size_t size) {
    DWORD previous = 0;
    VirtualProtect(at, size, PAGE_EXECUTE_READWRITE, &previous);
    std::memcpy(at, code, size);
    FlushInstructionCache(GetCurrentProcess(), at, size);
}

}  // namespace

void SetHostGameState(int32_t state) {
    // The state is stored before the pointers are set, so a reader that finds the object also
    // finds its state.
    std::memcpy(gameObject + kGameStateOffset, &state, sizeof state);
    WriteWord(reinterpret_cast<uint8_t*>(kGameObjectPointerOne), AddressOf(gameObject));
    WriteWord(reinterpret_cast<uint8_t*>(kPhysicsObjectPointerOne), AddressOf(physicsObject));
    WriteWord(reinterpret_cast<uint8_t*>(kCarInfoObjectPointerOne), AddressOf(carInfoObject));
}

void PrepareHostImage(bool recognised) {
    // When not recognised, both signature words are 0, so neither signature matches.
    WriteWord(reinterpret_cast<uint8_t*>(kSignatureAddressOne), recognised ? kSignatureWordOne : 0);
    WriteWord(reinterpret_cast<uint8_t*>(kSignatureAddressZero), 0);
    for (uint32_t pointer : {kGameObjectPointerOne, kPhysicsObjectPointerOne, kCarInfoObjectPointerOne})
        WriteWord(reinterpret_cast<uint8_t*>(pointer), 0);

    uint8_t code[] = {
        0x55,                                // push ebp
        0x8B, 0xEC,                          // mov ebp, esp
        0x83, 0xEC, 0x08,                    // sub esp, 8
        0x89, 0x0D, 0, 0, 0, 0,              // mov [endSceneObject], ecx
        0xFF, 0x05, 0, 0, 0, 0,              // inc dword [endSceneRuns]
        0x83, 0xC4, 0x08,                    // add esp, 8
        0x5D,                                // pop ebp
        0xC2, 0x08, 0x00,                    // ret 8
    };
    // The operand follows 1 + 2 + 3 bytes of prologue and the two opcode bytes, hence offset 8;
    // the counter's address follows at 14.
    WriteWord(code + 8, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&endSceneObject)));
    WriteWord(code + 14, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&endSceneRuns)));
    WriteCode(reinterpret_cast<void*>(kEndSceneEntryOne), code, sizeof code);
    // Each preparation restarts the count, so a test can expect exact numbers of runs.
    endSceneRuns = 0;
    endSceneObject = 0;
}

void CallEndScene(void* object) {
    using EndScene = void(__fastcall*)(void* object, void* unusedEdx, uint32_t first, uint32_t second);
    // The routine is reached through its fixed address, so a patch at the entry is run as well.
    reinterpret_cast<EndScene>(kEndSceneEntryOne)(object, nullptr, 1, 2);
}

bool EntryBytes::operator==(const EntryBytes& other) const {
    return std::memcmp(bytes, other.bytes, sizeof bytes) == 0;
}

EntryBytes ReadEntry(const void* entry) {
    EntryBytes read;
    std::memcpy(read.bytes, entry, sizeof read.bytes);
    return read;
}

// Goes through WriteCode because an entry lies in code pages that are normally not writable.
void WriteEntry(void* entry, const EntryBytes& bytes) { WriteCode(entry, bytes.bytes, sizeof bytes.bytes); }

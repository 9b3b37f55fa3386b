// Moving held threads between a detour's window and its trampoline.
#include "hook/held_threads.h"

#include "platform/threads.h"

namespace {

const void* AddressOf(uintptr_t instruction) { return reinterpret_cast<const void*>(instruction); }

}  // namespace

void MoveHeldThreadsIntoTrampoline(const TrampolineRecord& record, const void* trampoline) {
    const uintptr_t window = reinterpret_cast<uintptr_t>(record.window);
    for (uint32_t index = 0; index < HeldThreadCount(); ++index) {
        const uintptr_t instruction = HeldThreadInstruction(index);
        if (instruction <= window || instruction >= window + record.savedLength) continue;
        // A thread that cannot be moved is one the platform would not let
        // the plugin touch; nothing better can be done for it.
        if (void* place = TrampolineAddressOf(record, trampoline, AddressOf(instruction))) {
            MoveHeldThread(index, reinterpret_cast<uintptr_t>(place));
        }
    }
}

void MoveHeldThreadsBackToWindow(const TrampolineRecord& record, const void* trampoline) {
    for (uint32_t index = 0; index < HeldThreadCount(); ++index) {
        const uintptr_t instruction = HeldThreadInstruction(index);
        if (void* place = WindowAddressOf(record, trampoline, AddressOf(instruction))) {
            MoveHeldThread(index, reinterpret_cast<uintptr_t>(place));
        }
    }
}

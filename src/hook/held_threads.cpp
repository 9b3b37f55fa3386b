// Moving held threads between an entry's window and its trampoline.
#include "hook/held_threads.h"

#include "platform/threads.h"

void MoveHeldThreads(const void* from, uint32_t first, uint32_t end, const void* to) {
    const uintptr_t base = reinterpret_cast<uintptr_t>(from);
    const uintptr_t target = reinterpret_cast<uintptr_t>(to);
    for (uint32_t index = 0; index < HeldThreadCount(); ++index) {
        const uintptr_t instruction = HeldThreadInstruction(index);
        if (instruction < base + first || instruction >= base + end) continue;
        // A thread that cannot be moved is one the platform would not let
        // the plugin touch; nothing better can be done for it.
        MoveHeldThread(index, target + (instruction - base));
    }
}

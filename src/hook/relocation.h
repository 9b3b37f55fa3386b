#pragma once
// Moving the instructions of a detour's window into its trampoline. Most
// entries begin with instructions that run anywhere and are copied as they
// stand. Another hook's jump at an entry is relative to where it stands, so
// it is rewritten for the trampoline's address with the same absolute
// target; the forms that grow on the way are laid out first, so that every
// branch lands where it did.
//
// Pure functions of the bytes they read and the 32-bit addresses they are
// given; they write only the plan and the trampoline's bytes.
#include <cstdint>

#include "hook/trampoline_pool.h"

// How the window's instructions will stand in a trampoline.
struct WindowPlan {
    uint32_t windowSize;  // bytes of the entry that the patch replaces
    uint32_t codeSize;    // bytes of the trampoline's code for them, before the jump back
    // The window ends in an unconditional jump: what stands behind it is not
    // the function's to run, and no jump back follows the moved code.
    bool endsInJump;
    // Whether the window was taken as the caller gave it, bytes copied as
    // they stand, or measured over whole instructions and relocated.
    bool copiedAsGiven;
    uint32_t placeCount;  // as in TrampolineRecord
    InstructionPlace places[TrampolineSlotSize + 1];
};

// Why a window cannot be moved.
enum class PlanRefusal : int32_t {
    None = 0,       // planned
    Unmovable,      // an instruction before the patch is covered cannot run elsewhere, or the window ends too soon
    BranchInside,   // a branch lands inside the window, but not where one of its instructions begins
    TooWide,        // the moved code, the jump back and the end mark do not fit a trampoline slot
};

// The trampoline's end mark, behind its code; never executed.
constexpr uint32_t EndMarkLength = 3;

// Plans the window at code, which stands at the 32-bit address window.
// With size 0 the window is the fewest whole instructions that cover needed
// bytes, or fewer when an unconditional jump ends the function's code
// (refused when that leaves fewer than needed bytes). Any other size is
// taken as the caller's promise: those bytes, copied as they stand.
PlanRefusal PlanWindow(const uint8_t* code, uint32_t window, uint32_t needed, uint32_t size, WindowPlan* plan);

// Writes the trampoline for a plan of the window's bytes (code, standing at
// window) at the 32-bit address trampoline: the moved instructions, the jump
// back to window + windowSize unless the window ends in a jump, and the end
// mark CC 90 C3. Gives the bytes written.
uint32_t ComposeMovedWindow(const uint8_t* code, uint32_t window, const WindowPlan& plan, uint32_t trampoline,
                            uint8_t* out);

// True when the entry begins with one of the jumps that hooking code writes
// (E9, EB, 68 imm32 C3, FF 25, B8 imm32 FF E0, 90 E9, F9 0F 82, F8 0F 83):
// someone else has hooked it before.
bool BeginsWithHookJump(const uint8_t* entry);

// Where a detour of entry is written. A hot-patch hook leaves EB F9 at the
// entry, its 5-byte jump in the padding before it, and resumes at entry + 2:
// writing over the entry would destroy what its trampoline runs, so the
// detour replaces the 5-byte jump instead. Any other entry is its own window.
const uint8_t* WindowOfEntry(const uint8_t* entry);

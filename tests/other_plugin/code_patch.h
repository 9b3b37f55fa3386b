#pragma once
// The other plugin's own code patching, as small hooking libraries do it:
// whole instructions are moved into a trampoline (a relative jump or call
// recomputed for its new place), the entry gets the plugin's jump, and
// unhooking writes the saved bytes back without looking at what stands
// there now.
#include <cstdint>

#include "other_plugin/other_plugin.h"

struct CodePatch {
    uint8_t* at = nullptr;        // the first byte written
    uint32_t size = 0;            // bytes written
    uint8_t saved[16] = {};       // what stood there before
    uint8_t written[16] = {};     // what was written
    void* original = nullptr;     // where the hook goes on: trampoline, entry + 2, or the old table pointer
    OtherStyle style = OtherNotHooked;
};

// Hooks entry (code) in the given inline style, falling back to an inline
// jump where the entry lacks the shape the style needs. The trampoline, if
// one is needed, is built in the block given. Where the hook goes on is
// stored in *publish before the jump to the hook is written, so that a call
// that takes the jump at once finds it. False: nothing was written.
bool PatchCode(uint8_t* entry, const void* hook, OtherStyle style, uint8_t* trampoline, void** publish,
               CodePatch* patch);

// Replaces the pointer in slot with hook; *publish as above.
bool SwapSlot(void** slot, const void* hook, void** publish, CodePatch* patch);

// Writes the saved bytes back.
void Unpatch(const CodePatch& patch);

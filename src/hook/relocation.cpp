// Planning a window and moving its instructions: each instruction is sorted
// into one of a few forms, the forms' lengths in the trampoline give every
// instruction its place, and the trampoline is written from the places.
#include "hook/relocation.h"

#include <cstring>

#include "hook/decoder.h"

namespace {

constexpr uint8_t NearJump = 0xE9;
constexpr uint8_t NearCall = 0xE8;
constexpr uint8_t ShortJump = 0xEB;
constexpr uint8_t ShortConditionalFirst = 0x70;  // 70 to 7F: jcc rel8
constexpr uint8_t GroupFive = 0xFF;             // FF /4: jmp through a register or memory
constexpr uint8_t EndMark[EndMarkLength] = {0xCC, 0x90, 0xC3};
constexpr uint32_t JumpLength = 5;

// How an instruction of the window stands in the trampoline.
enum class MoveForm : uint8_t {
    Copied,           // runs anywhere: copied as it stands
    CopiedJump,       // an absolute jump (FF /4, or a pair below): copied, and it ends the window
    Jump,             // jmp rel8 or rel32: E9 rel32 to the same target; ends the window
    Call,             // call rel32: E8 rel32 to the same target, returning into the trampoline
    ConditionalJump,  // jcc rel8 or rel32: the inverted condition jumps over E9 rel32 to the target
};

// The length of each form's code in the trampoline; Copied forms keep theirs.
constexpr uint32_t ConditionalJumpLength = 2 + JumpLength;

struct Moved {
    MoveForm form;
    uint32_t length;     // in the window
    uint32_t target;     // the absolute target of a relative branch
    uint8_t condition;   // the condition code (low four bits of the opcode) of a jcc
    uint8_t inner;       // where the second instruction of a pair begins; 0 for one instruction
};

// Code of a fixed shape; x marks a byte of an address.
struct CodeForm {
    uint8_t length;
    uint8_t bytes[7];
    uint8_t fixed[7];  // 1 where the byte must match
    uint8_t inner;     // where its second instruction begins, if it has one
};

bool Matches(const CodeForm& form, const uint8_t* code) {
    for (uint32_t i = 0; i < form.length; ++i) {
        if (form.fixed[i] && code[i] != form.bytes[i]) return false;
    }
    return true;
}

// The absolute jumps of two instructions that hooking code writes. Each
// moves as one: a jump back between its halves would land in the middle of
// the bytes the other hook writes back when it leaves, under a call that is
// on its way through the trampoline.
constexpr CodeForm PairedJumps[] = {
    {6, {0x68, 0, 0, 0, 0, 0xC3}, {1, 0, 0, 0, 0, 1}, 5},           // push imm32; ret
    {7, {0xB8, 0, 0, 0, 0, 0xFF, 0xE0}, {1, 0, 0, 0, 0, 1, 1}, 5},  // mov eax, imm32; jmp eax
};

uint32_t Load32(const uint8_t* code) {
    uint32_t value;
    std::memcpy(&value, code, 4);
    return value;
}

void PutWord(uint8_t* out, uint32_t value) { std::memcpy(out, &value, 4); }

// A relative branch of length bytes at address whose last bytes hold the
// signed offset, counted from its end.
uint32_t BranchTarget(uint32_t address, uint32_t length, int32_t offset) {
    return address + length + static_cast<uint32_t>(offset);
}

// The relative branches that are rewritten, as they stand in the window.
// Only their plain forms: a prefix in front of one (an operand size, a
// hint) makes it something else, and loop and jecxz have no inverse.
struct BranchForm {
    uint8_t opcode[2];  // the opcode bytes, a condition's bits clear
    uint8_t mask[2];    // the bits of each opcode byte that must match (0: no second byte)
    uint8_t length;     // of the instruction; the offset fills its end
    MoveForm form;
};

constexpr BranchForm BranchForms[] = {
    {{0xE9, 0x00}, {0xFF, 0x00}, 5, MoveForm::Jump},             // jmp rel32
    {{0xEB, 0x00}, {0xFF, 0x00}, 2, MoveForm::Jump},             // jmp rel8
    {{0xE8, 0x00}, {0xFF, 0x00}, 5, MoveForm::Call},             // call rel32
    {{0x70, 0x00}, {0xF0, 0x00}, 2, MoveForm::ConditionalJump},  // jcc rel8
    {{0x0F, 0x80}, {0xFF, 0xF0}, 6, MoveForm::ConditionalJump},  // jcc rel32
};

// Sorts the instruction at code (standing at address) into its form; false
// when it cannot run elsewhere in any form.
bool Classify(const uint8_t* code, uint32_t address, Moved* moved) {
    for (const CodeForm& pair : PairedJumps) {
        if (!Matches(pair, code)) continue;
        *moved = {MoveForm::CopiedJump, pair.length, 0, 0, pair.inner};
        return true;
    }
    const int32_t movable = RelocatableLength(code);
    if (movable > 0) {
        *moved = {MoveForm::Copied, static_cast<uint32_t>(movable), 0, 0, 0};
        return true;
    }
    for (const BranchForm& branch : BranchForms) {
        if ((code[0] & branch.mask[0]) != branch.opcode[0]) continue;
        if (branch.mask[1] && (code[1] & branch.mask[1]) != branch.opcode[1]) continue;
        const uint32_t opcodeLength = branch.mask[1] ? 2 : 1;
        const bool wide = branch.length - opcodeLength == 4;
        const int32_t offset = wide ? static_cast<int32_t>(Load32(code + opcodeLength))
                                    : static_cast<int8_t>(code[opcodeLength]);
        // A condition stands in the low four bits of the last opcode byte.
        const uint8_t condition = code[opcodeLength - 1] & 0x0F;
        *moved = {branch.form, branch.length, BranchTarget(address, branch.length, offset), condition, 0};
        return true;
    }
    // jmp through memory or a register: no address of its own in it.
    if (code[0] == GroupFive && ((code[1] >> 3) & 7) == 4) {
        InstructionInfo info;
        const int32_t length = DecodeInstruction(code, &info);
        if (length <= 0) return false;
        *moved = {MoveForm::CopiedJump, static_cast<uint32_t>(length), 0, 0, 0};
        return true;
    }
    return false;
}

bool EndsWindow(MoveForm form) { return form == MoveForm::CopiedJump || form == MoveForm::Jump; }
bool IsRelative(MoveForm form) { return form != MoveForm::Copied && form != MoveForm::CopiedJump; }

uint32_t MovedLength(const Moved& moved) {
    switch (moved.form) {
    case MoveForm::Jump:
    case MoveForm::Call:
        return JumpLength;
    case MoveForm::ConditionalJump:
        return ConditionalJumpLength;
    case MoveForm::Copied:
    case MoveForm::CopiedJump:
        return moved.length;
    }
    return moved.length;
}

void AddPlace(WindowPlan* plan, uint32_t windowOffset, uint32_t trampolineOffset) {
    plan->places[plan->placeCount++] = {static_cast<uint8_t>(windowOffset), static_cast<uint8_t>(trampolineOffset)};
}

// The caller's window: its bytes as they stand; the map lists the
// instructions that decode, so that a thread stopped at one is found.
PlanRefusal PlanGivenWindow(const uint8_t* code, uint32_t size, WindowPlan* plan) {
    plan->windowSize = size;
    plan->codeSize = size;
    plan->copiedAsGiven = true;
    if (size + JumpLength + EndMarkLength > TrampolineSlotSize) return PlanRefusal::TooWide;
    for (uint32_t offset = 0; offset < size;) {
        AddPlace(plan, offset, offset);
        InstructionInfo info;
        const int32_t length = DecodeInstruction(code + offset, &info);
        if (length <= 0) break;
        offset += static_cast<uint32_t>(length);
    }
    AddPlace(plan, size, size);
    return PlanRefusal::None;
}

// The trampoline offset of the instruction that begins at windowOffset.
uint32_t PlaceOf(const WindowPlan& plan, uint32_t windowOffset) {
    for (uint32_t i = 0; i < plan.placeCount; ++i) {
        if (plan.places[i].windowOffset == windowOffset) return plan.places[i].trampolineOffset;
    }
    return NoMatchingOffset;
}

// The window's moved units in order, each with its place in the
// trampoline: an instruction, or a pair whose second instruction is part of
// its first. Stops at the first unit that visit refuses.
template <typename Visit>
bool EachMovedUnit(const uint8_t* code, uint32_t window, const WindowPlan& plan, Visit visit) {
    uint32_t unitEnd = 0;
    for (uint32_t i = 0; i < plan.placeCount; ++i) {
        const InstructionPlace& place = plan.places[i];
        if (place.windowOffset >= plan.windowSize) break;
        if (place.windowOffset < unitEnd) continue;
        Moved moved;
        Classify(code + place.windowOffset, window + place.windowOffset, &moved);
        unitEnd = place.windowOffset + moved.length;
        if (!visit(place, moved)) return false;
    }
    return true;
}

// A branch into the window is sent to the same instruction in the
// trampoline; one into the middle of an instruction has nowhere to go.
bool TargetsLandOnPlaces(const uint8_t* code, uint32_t window, const WindowPlan& plan) {
    return EachMovedUnit(code, window, plan, [&](const InstructionPlace&, const Moved& moved) {
        const uint32_t inside = moved.target - window;
        return !IsRelative(moved.form) || inside >= plan.windowSize || PlaceOf(plan, inside) != NoMatchingOffset;
    });
}

// Writes one moved unit of the window (from) at the trampoline address
// here (at, in the caller's buffer), a relative branch aimed at target.
void WriteMoved(const uint8_t* from, const Moved& moved, uint32_t here, uint32_t target, uint8_t* at) {
    switch (moved.form) {
    case MoveForm::Copied:
    case MoveForm::CopiedJump:
        std::memcpy(at, from, moved.length);
        return;
    case MoveForm::Jump:
    case MoveForm::Call:
        at[0] = moved.form == MoveForm::Jump ? NearJump : NearCall;
        PutWord(at + 1, target - (here + JumpLength));
        return;
    case MoveForm::ConditionalJump:
        // The inverted condition skips the jump that follows it.
        at[0] = static_cast<uint8_t>(ShortConditionalFirst | (moved.condition ^ 1));
        at[1] = JumpLength;
        at[2] = NearJump;
        PutWord(at + 3, target - (here + ConditionalJumpLength));
        return;
    }
}

}  // namespace

PlanRefusal PlanWindow(const uint8_t* code, uint32_t window, uint32_t needed, uint32_t size, WindowPlan* plan) {
    *plan = {};
    if (size != 0) return PlanGivenWindow(code, size, plan);

    // Whole instructions until the patch is covered, or until a jump ends
    // what the function runs here.
    uint32_t offset = 0;
    uint32_t trampolineOffset = 0;
    while (offset < needed && !plan->endsInJump) {
        Moved moved;
        if (offset > static_cast<uint32_t>(CoveredLengthLimit) || !Classify(code + offset, window + offset, &moved)) {
            return PlanRefusal::Unmovable;
        }
        AddPlace(plan, offset, trampolineOffset);
        // A thread stopped between a pair's halves finds its place too.
        if (moved.inner) AddPlace(plan, offset + moved.inner, trampolineOffset + moved.inner);
        offset += moved.length;
        trampolineOffset += MovedLength(moved);
        plan->endsInJump = EndsWindow(moved.form);
    }
    // Bytes behind an unconditional jump may be another function's.
    if (offset < needed) return PlanRefusal::Unmovable;
    plan->windowSize = offset;
    plan->codeSize = trampolineOffset;
    if (!plan->endsInJump) AddPlace(plan, offset, trampolineOffset);

    const uint32_t jumpBack = plan->endsInJump ? 0 : JumpLength;
    if (plan->codeSize + jumpBack + EndMarkLength > TrampolineSlotSize) return PlanRefusal::TooWide;
    if (!TargetsLandOnPlaces(code, window, *plan)) return PlanRefusal::BranchInside;
    return PlanRefusal::None;
}

uint32_t ComposeMovedWindow(const uint8_t* code, uint32_t window, const WindowPlan& plan, uint32_t trampoline,
                            uint8_t* out) {
    if (plan.copiedAsGiven) {
        std::memcpy(out, code, plan.windowSize);
    } else {
        // Every unit is written: the visit never stops the walk.
        EachMovedUnit(code, window, plan, [&](const InstructionPlace& place, const Moved& moved) {
            // A branch into the window goes to the same instruction here.
            uint32_t target = moved.target;
            if (IsRelative(moved.form) && target - window < plan.windowSize) {
                target = trampoline + PlaceOf(plan, target - window);
            }
            WriteMoved(code + place.windowOffset, moved, trampoline + place.trampolineOffset, target,
                       out + place.trampolineOffset);
            return true;
        });
    }

    // The jump back behind the window, then the end mark.
    uint32_t length = plan.codeSize;
    if (!plan.endsInJump) {
        out[length] = NearJump;
        PutWord(out + length + 1, window + plan.windowSize - (trampoline + length + JumpLength));
        length += JumpLength;
    }
    std::memcpy(out + length, EndMark, EndMarkLength);
    return length + EndMarkLength;
}

bool BeginsWithHookJump(const uint8_t* entry) {
    // Each form as hooking code writes it, besides the pairs.
    static constexpr CodeForm HookJumpForms[] = {
        {1, {0xE9}, {1}, 0},              // jmp rel32
        {1, {0xEB}, {1}, 0},              // jmp rel8
        {2, {0xFF, 0x25}, {1, 1}, 0},     // jmp [abs32]
        {2, {0x90, 0xE9}, {1, 1}, 0},     // nop; jmp rel32
        {3, {0xF9, 0x0F, 0x82}, {1, 1, 1}, 0},  // stc; jc rel32
        {3, {0xF8, 0x0F, 0x83}, {1, 1, 1}, 0},  // clc; jnc rel32
    };
    for (const CodeForm& form : HookJumpForms) {
        if (Matches(form, entry)) return true;
    }
    for (const CodeForm& pair : PairedJumps) {
        if (Matches(pair, entry)) return true;
    }
    return false;
}

const uint8_t* WindowOfEntry(const uint8_t* entry) {
    // EB F9 jumps 7 bytes back from its end: to the padding's first byte.
    constexpr uint32_t PaddingLength = 5;
    if (entry[0] == ShortJump && entry[1] == 0xF9 && entry[-static_cast<int32_t>(PaddingLength)] == NearJump) {
        return entry - PaddingLength;
    }
    return entry;
}

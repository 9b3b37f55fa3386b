// The hook chain: Direct3DCreate9 leads to CreateDevice, CreateDevice to the
// device's Reset and the host's end-of-scene function, each hook installing
// the next, and the procs that receive the device, its resets and the frames.
// Whatever the chain cannot do, the host never pays for: every hook returns
// exactly what the real call returned.
#include "hook/chain.h"

#include <atomic>
#include <cstdio>

#include "hook/chain_table.h"
#include "hook/detour.h"
#include "hook/end_scene.h"
#include "hook/relocation.h"
#include "hook/spin_lock.h"
#include "hook/trampoline_pool.h"
#include "platform/log.h"
#include "platform/modules.h"
#include "platform/result.h"
#include "platform/system.h"
#include "platform/threads.h"

namespace {

using CreateProc = void*(MORVEL_STDCALL*)(uint32_t sdkVersion);
using CreateDeviceProc = int32_t(MORVEL_STDCALL*)(void* direct3D, uint32_t adapter, uint32_t deviceType,
                                                  void* focusWindow, uint32_t behaviorFlags,
                                                  void* presentationParameters, void** deviceOut);
using ResetProc = int32_t(MORVEL_STDCALL*)(void* device, void* presentationParameters);

// The render proc draws from the part of the host object that starts here.
constexpr int RenderContextOffset = 244;

// How long unloading waits for the calls running through the hooks: a frame
// takes milliseconds; a proc that shows a message box can take for ever.
constexpr uint32_t UnloadWaitMilliseconds = 1000;

// The device's Reset is taken from its table of methods, and another
// program may put a function of its own into that slot, before the plugin's
// detour is placed or after. The chain follows the slot: a function found
// there later gets a detour of the Reset row as well, each with a hook of
// its own that calls its own trampoline. This many, besides the row's own.
constexpr size_t ResetFollowPlacements = 3;
// Every detour the chain may place: one per row of the table, at the row's
// index, then the Reset row's later placements.
constexpr size_t ChainPlacementCount = ChainDetourCount + ResetFollowPlacements;

// The row of the table that a placement belongs to.
size_t RowOf(size_t placement) { return placement < ChainDetourCount ? placement : size_t(ResetDetour); }

// Threads that may be inside the Reset hooks at once, each at its outermost
// call: two devices reset on two threads at the same time at most, in any
// game; a few more are allowed for.
constexpr size_t ResetThreadSlots = 8;

// One detour of the chain: the trampoline, published before the jump to the
// hook is written, whether the entry has been given its bytes back, and
// whether it had to be left as it stands (its trampoline is then kept for
// good: another hook's way on leads through this one).
struct ChainDetour {
    std::atomic<void*> trampoline{nullptr};
    // The function's entry the detour was placed on.
    std::atomic<void*> entry{nullptr};
    bool restored = false;
    bool left = false;
    // The entry's code was gone at unload (its module unloaded): nothing
    // was given back, and the trampoline goes as a restored one does.
    bool gone = false;
    RestoreResult leftBecause = RestoreResult::Restored;
    // A refusal is told once a run: the game may create many devices.
    bool refusalTold = false;
    bool otherHookTold = false;
};

// What placing a detour of the chain came to.
enum class Placement {
    InPlace,       // the entry leads into the hook
    Refused,       // not placed: the player is told
    RefusedAgain,  // not placed, as it was not before: the player knows already
};

// Everything the chain remembers, from load to unload. The Direct3D object and
// the device are borrowed from the host: no reference is taken or released.
struct HookState {
    std::atomic<void*> direct3D{nullptr};
    std::atomic<void*> device{nullptr};
    std::atomic<HookProc> initProc{nullptr};
    std::atomic<HookProc> renderProc{nullptr};
    std::atomic<DeviceResetProc> lostProc{nullptr};
    std::atomic<DeviceResetProc> resetProc{nullptr};
    std::atomic<PanelDeviceProc> panelDeviceProc{nullptr};
    void* endSceneEntry = nullptr;
    // One for each row of the table of detours, at the row's index, then
    // the Reset row's later placements.
    ChainDetour detours[ChainPlacementCount];
    // The Reset slot of the devices' table of methods (the table lies in
    // the image of the module that made the device, which outlives every
    // device), and what it held when the chain last looked: a frame that
    // finds it holding something else follows it. Null while not followed.
    std::atomic<void**> resetSlot{nullptr};
    std::atomic<void*> resetSlotSeen{nullptr};
    // Told once a run: the follow placements are all taken.
    bool followsFullTold = false;
    // The threads inside a Reset hook, 0 in a free slot: a call that comes
    // into a Reset hook again on a thread that is already inside one is
    // another hook calling on, and is only passed on.
    std::atomic<uint32_t> resetThreads[ResetThreadSlots] = {};
    // Held while a detour of the chain is placed or restored, and while the
    // init proc runs: two host threads creating devices at once take turns.
    SpinLock installing;
    SpinLock initialising;
    // Set from the start of an unload until everything has been given back:
    // the hooks only pass the calls on to their trampolines. No proc runs,
    // no box is shown, no detour is placed.
    std::atomic<bool> passThrough{false};
    // What the unload asked to release, until no call runs through the
    // hooks: then whichever thread sees that first releases it.
    std::atomic<ReleaseProc> pendingRelease{nullptr};
    // Set from the panel device's first failed Reset to its next good one.
    std::atomic<bool> resetFailing{false};
    // Calls that are inside a hook, from its first statement to its last.
    std::atomic<int32_t> callsInFlight{0};
};

HookState hookState;

// Runs the unload's release, once, on the thread that claims it. Only while
// no call runs through the hooks after the pass-through began: nothing is
// drawing with what the procs made, and nothing will again.
void ReleaseIfPending() {
    if (ReleaseProc release = hookState.pendingRelease.exchange(nullptr)) release();
}

// Counts a call through a hook for as long as the hook runs. The last call
// out of the hooks during an unload that could not wait for it releases what
// the procs made; it stays counted meanwhile, so that the unloading thread
// does not free the code it runs.
class InFlight {
public:
    InFlight() { hookState.callsInFlight.fetch_add(1); }
    ~InFlight() {
        if (hookState.callsInFlight.fetch_sub(1) != 1 || !hookState.passThrough) return;
        hookState.callsInFlight.fetch_add(1);
        ReleaseIfPending();
        hookState.callsInFlight.fetch_sub(1);
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;
};

template <typename Function>
const void* CodeAddress(Function* function) {
    return reinterpret_cast<const void*>(function);
}

template <typename Call>
Call TrampolineOf(size_t placement) {
    return reinterpret_cast<Call>(hookState.detours[placement].trampoline.load(std::memory_order_acquire));
}

int32_t ResetThrough(size_t placement, void* device, void* presentationParameters);

// The hook of one of the Reset row's later placements: the Reset hook's
// work, through that placement's own trampoline.
template <size_t Placement>
int32_t MORVEL_STDCALL ResetFollowHook(void* device, void* presentationParameters) {
    return ResetThrough(Placement, device, presentationParameters);
}

// The hooks of the placements: the rows' at the rows' indices, then the
// Reset row's later ones.
const void* HookOf(size_t placement) {
    static const void* const Hooks[] = {CodeAddress(&Direct3DCreate9Hook),
                                        CodeAddress(&CreateDeviceHook),
                                        CodeAddress(&ResetHook),
                                        CodeAddress(&EndSceneHook),
                                        CodeAddress(&ResetFollowHook<ChainDetourCount>),
                                        CodeAddress(&ResetFollowHook<ChainDetourCount + 1>),
                                        CodeAddress(&ResetFollowHook<ChainDetourCount + 2>)};
    static_assert(sizeof Hooks / sizeof Hooks[0] == ChainPlacementCount, "every placement has its hook");
    return Hooks[placement];
}

// The log shows this many bytes of an entry, enough for any jump that
// hooking code writes and the instructions around it.
constexpr uint32_t LoggedEntryBytes = 16;

const char* RefusalText(DetourRefusal refusal) {
    switch (refusal) {
    case DetourRefusal::UnmovableCode:
        return "its first instructions cannot be moved";
    case DetourRefusal::WindowTooWide:
        return "its first instructions do not fit a trampoline";
    case DetourRefusal::PoolFull:
        return "no trampoline memory";
    case DetourRefusal::ProtectionRefused:
        return "its code could not be made writable";
    case DetourRefusal::EntryNotMapped:
        return "its code is not mapped";
    // The chain always asks for a near jump at an entry it found, sized by
    // the plan; these cannot come back to it.
    case DetourRefusal::None:
    case DetourRefusal::UnknownKind:
    case DetourRefusal::NoAddress:
    case DetourRefusal::WindowTooSmall:
        return "no entry";
    }
    return "no entry";
}

// "8B FF 55 ..." for the first bytes of an entry.
void FormatEntryBytes(const void* entry, char* text, size_t size) {
    const uint8_t* bytes = static_cast<const uint8_t*>(entry);
    size_t used = 0;
    for (uint32_t i = 0; i < LoggedEntryBytes && used + 4 <= size; ++i) {
        used += static_cast<size_t>(std::snprintf(text + used, size - used, i ? " %02X" : "%02X", bytes[i]));
    }
}

// The name the log gives a placement: its row's.
const char* NameOf(size_t placement) { return ChainDetourTable[RowOf(placement)].name; }

// Another program's hook at an entry is worth knowing when something goes
// wrong beside it: told once a run, with what the entry held.
void TellOtherHook(size_t placement, void* entry) {
    ChainDetour& detour = hookState.detours[placement];
    const uint8_t* code = static_cast<const uint8_t*>(entry);
    const uint8_t* window = WindowOfEntry(code);
    if (detour.otherHookTold || (window == code && !BeginsWithHookJump(code))) return;
    detour.otherHookTold = true;
    char bytes[LoggedEntryBytes * 3 + 1] = {};
    FormatEntryBytes(window, bytes, sizeof bytes);
    const char* form =
        window == code ? "" : " (hot-patch form: a short jump to the jump in the 5 bytes before it, shown first)";
    LogLine("%s at 0x%08X was hooked by another program first%s: %s", NameOf(placement),
            static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)), form, bytes);
}

// A refusal costs the panel: the log has it with the entry's bytes, once.
Placement TellRefusal(size_t placement, void* entry, DetourRefusal refusal) {
    ChainDetour& detour = hookState.detours[placement];
    if (detour.refusalTold) return Placement::RefusedAgain;
    detour.refusalTold = true;
    const unsigned address = static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry));
    // Code that is not mapped has no bytes to show.
    if (refusal == DetourRefusal::EntryNotMapped) {
        LogLine("%s could not be detoured (its code at 0x%08X is not mapped)", NameOf(placement), address);
        return Placement::Refused;
    }
    char bytes[LoggedEntryBytes * 3 + 1] = {};
    FormatEntryBytes(entry, bytes, sizeof bytes);
    LogLine("%s could not be detoured (%s); its entry at 0x%08X holds %s", NameOf(placement), RefusalText(refusal),
            address, bytes);
    return Placement::Refused;
}

// Places one detour of the chain unless it stands already; with the
// installing lock held. Of two threads only one places it and the other
// finds it in place.
Placement InstallOnceLocked(size_t placement, void* entry) {
    ChainDetour& detour = hookState.detours[placement];
    // A detour whose entry was restored while calls kept its trampoline
    // cannot be placed again.
    if (detour.trampoline.load(std::memory_order_acquire)) {
        return detour.restored || detour.left ? Placement::Refused : Placement::InPlace;
    }
    // Unloading: the hooks only pass calls on, and there is nothing to tell.
    if (hookState.passThrough) return Placement::RefusedAgain;
    if (!entry) return Placement::Refused;
    detour.restored = false;
    detour.gone = false;
    // Nothing is read at code that is not mapped.
    if (!EntryIsMapped(entry, LoggedEntryBytes)) return TellRefusal(placement, entry, DetourRefusal::EntryNotMapped);
    TellOtherHook(placement, entry);
    detour.entry.store(entry, std::memory_order_relaxed);
    const DetourRefusal refusal = PlaceDetour(entry, HookOf(placement), PatchKind::NearJump, 0, &detour.trampoline);
    if (refusal == DetourRefusal::None) return Placement::InPlace;
    detour.entry.store(nullptr, std::memory_order_relaxed);
    // Tried again at every later device, told once.
    return TellRefusal(placement, entry, refusal);
}

Placement InstallOnce(size_t placement, void* entry) {
    SpinGuard guard(hookState.installing);
    return InstallOnceLocked(placement, entry);
}

void** SlotOf(void* object, int slot) { return *static_cast<void***>(object) + slot; }

void* MethodOf(void* object, int slot) { return *SlotOf(object, slot); }

// Where a row's entry is, given the object of the call that installs it:
// none for the export, the Direct3D object, the device, or none for the
// host's address. Methods are patched in their code, not in one object's
// table, so every Direct3D object and every device in the process leads
// into the hook.
void* EntryOf(const ChainDetourRow& row, void* object) {
    switch (row.source) {
    case EntrySource::Export:
        return FindLoadedProcedure(row.module, row.procedure);
    case EntrySource::Direct3DMethod:
    case EntrySource::DeviceMethod:
        return MethodOf(object, row.slot);
    case EntrySource::HostAddress:
        return hookState.endSceneEntry;
    }
    return nullptr;
}

// Places one row's detour, found from the object of the installing call.
Placement InstallDetour(ChainDetourIndex index, void* object) {
    return InstallOnce(index, EntryOf(ChainDetourTable[index], object));
}

// The player is told of a refused detour whose row has a box.
void TellRefusedDetour(ChainDetourIndex index) {
    if (const char* box = ChainDetourTable[index].refusedBox) ShowMessageBox(box, "Error");
}

// Gives one entry its bytes back; the trampoline stays for calls that still
// run through it. An entry that cannot be given back is left as it stands.
// Runs with the other threads held: it must not log.
bool RestoreOne(ChainDetour& detour) {
    void* trampoline = detour.trampoline.load(std::memory_order_acquire);
    // One left at an earlier unload is tried again: the hook over it may
    // have gone since, writing this plugin's patch back.
    if (!trampoline || detour.restored) return false;
    const RestoreResult result = RestoreEntry(trampoline);
    // An entry whose code went with its module leads nowhere any more: its
    // trampoline goes as a restored one's does.
    detour.gone = result == RestoreResult::EntryGone;
    detour.restored = result == RestoreResult::Restored || detour.gone;
    detour.left = !detour.restored;
    detour.leftBecause = result;
    return result == RestoreResult::Restored;
}

// Whether every detour that the chain needs has been placed.
bool ChainComplete() {
    for (size_t index = 0; index < ChainDetourCount; ++index) {
        if (ChainDetourTable[index].neededForComplete && !hookState.detours[index].trampoline) return false;
    }
    return true;
}

void FreeOne(ChainDetour& detour) {
    if (!detour.restored) return;
    FreeTrampoline(detour.trampoline.exchange(nullptr));
    detour.restored = false;
}

// Why an entry was left as it stands, for the log.
const char* WhyLeft(RestoreResult result) {
    switch (result) {
    case RestoreResult::EntryChanged:
        return "as another hook has been placed over the plugin's patch";
    case RestoreResult::ProtectionRefused:
        return "as the system would not make its code writable";
    case RestoreResult::NotATrampoline:
        return "as the plugin has no record of its patch";
    // Neither leaves an entry.
    case RestoreResult::Restored:
    case RestoreResult::EntryGone:
        break;
    }
    return "as the plugin has no record of its patch";
}

// Where a thread that is on its way into or out of a hook can stand: this
// library's code, and the chain's trampolines.
struct HookCode {
    uintptr_t imageStart = 0;
    uintptr_t imageEnd = 0;
};

// Found before any thread is held: finding a module takes the loader's lock.
HookCode FindHookCode() {
    HookCode code;
    if (!ModuleImageOf(CodeAddress(&Direct3DCreate9Hook), &code.imageStart, &code.imageEnd)) code = {};
    return code;
}

bool InsideHookCode(const HookCode& code, uintptr_t instruction) {
    if (instruction >= code.imageStart && instruction < code.imageEnd) return true;
    for (const ChainDetour& detour : hookState.detours) {
        const uintptr_t trampoline = reinterpret_cast<uintptr_t>(detour.trampoline.load());
        if (trampoline && instruction >= trampoline && instruction < trampoline + TrampolineSlotSize) return true;
    }
    return false;
}

// With the other threads held: true when no call is counted in a hook and
// no held thread stands where an uncounted one would, between a jump into
// a hook and its first statement, or between its last statement and the
// trampoline's jump back. A thread whose place is unknown counts as inside.
bool HeldThreadsOutsideTheHooks(bool allHeld, const HookCode& code) {
    if (!allHeld || hookState.callsInFlight.load() != 0) return false;
    for (uint32_t index = 0; index < HeldThreadCount(); ++index) {
        const uintptr_t instruction = HeldThreadInstruction(index);
        if (instruction == 0 || InsideHookCode(code, instruction)) return false;
    }
    return true;
}

// Waits until no call runs through the hooks, for at most the given time.
// The count says when to look; the held threads say whether it is so.
bool WaitUntilIdle(uint32_t milliseconds, const HookCode& code) {
    const uint32_t start = TickCount();
    for (;;) {
        if (HooksIdle()) {
            ReleaseIfPending();
            const bool allHeld = HoldOtherThreads();
            const bool outside = HeldThreadsOutsideTheHooks(allHeld, code);
            ReleaseOtherThreads();
            if (outside) return true;
        }
        if (TickCount() - start >= milliseconds) return false;
        SleepMilliseconds(1);
    }
}

// The placement of the Reset row whose entry is code, or none: code that
// leads into a Reset hook of the chain.
constexpr size_t NoPlacement = ChainPlacementCount;

bool IsResetPlacement(size_t placement) { return RowOf(placement) == ResetDetour; }

size_t ResetPlacementAt(const void* code) {
    for (size_t placement = 0; placement < ChainPlacementCount; ++placement) {
        const ChainDetour& detour = hookState.detours[placement];
        if (IsResetPlacement(placement) && !detour.restored && detour.trampoline.load() &&
            detour.entry.load(std::memory_order_relaxed) == code) {
            return placement;
        }
    }
    return NoPlacement;
}

// The first device whose Reset the chain detoured gives the slot to follow,
// where its table of methods lies in a module's image, as Direct3D's does:
// the table outlives the device, which may be released at once. A table
// anywhere else is not followed.
void StartFollowingResetSlot(void* device) {
    if (hookState.resetSlot.load(std::memory_order_acquire)) return;
    void** slot = SlotOf(device, ChainDetourTable[ResetDetour].slot);
    uintptr_t imageStart = 0;
    uintptr_t imageEnd = 0;
    if (!ModuleImageOf(slot, &imageStart, &imageEnd)) return;
    SpinGuard guard(hookState.installing);
    if (hookState.resetSlot.load(std::memory_order_relaxed) || hookState.passThrough) return;
    // What the slot held when the detour was placed: a later device whose
    // slot holds another function already is followed at the next frame.
    hookState.resetSlotSeen.store(hookState.detours[ResetDetour].entry.load(std::memory_order_relaxed),
                                  std::memory_order_relaxed);
    hookState.resetSlot.store(slot, std::memory_order_release);
}

// What a frame that found the Reset slot changed came to.
enum class Followed {
    Nothing,        // no change after all, an unload has begun, or the slot is empty
    LeadsIntoOurs,  // the slot holds code that the chain has detoured already
    Placed,         // a new placement of the Reset row stands on the slot's function
    Refused,        // its function cannot be detoured: told by the refusal's line
    NoneLeft,       // every later placement is taken
};

struct SlotChange {
    void* target = nullptr;  // what the slot holds now
    Followed followed = Followed::Nothing;
};

// Takes the change of the Reset slot over, once, with the installing lock
// held: a function that does not lead into a Reset hook of the chain gets
// a placement of the Reset row of its own.
SlotChange TakeResetSlotChange(void** slot) {
    SlotChange change;
    if (hookState.passThrough) return change;
    const void* seen = hookState.resetSlotSeen.load(std::memory_order_relaxed);
    change.target = __atomic_load_n(slot, __ATOMIC_ACQUIRE);
    if (change.target == seen) return change;
    hookState.resetSlotSeen.store(change.target, std::memory_order_relaxed);
    if (!change.target) return change;
    if (ResetPlacementAt(change.target) != NoPlacement) {
        change.followed = Followed::LeadsIntoOurs;
        return change;
    }
    for (size_t placement = ChainDetourCount; placement < ChainPlacementCount; ++placement) {
        if (hookState.detours[placement].trampoline.load()) continue;
        const Placement placed = InstallOnceLocked(placement, change.target);
        change.followed = placed == Placement::InPlace ? Followed::Placed : Followed::Refused;
        return change;
    }
    change.followed = hookState.followsFullTold ? Followed::Nothing : Followed::NoneLeft;
    hookState.followsFullTold = true;
    return change;
}

// A frame found the Reset slot changed. It does not wait for a placement
// on another thread: the next frame looks again.
void FollowResetSlot(void** slot) {
    if (!hookState.installing.try_lock()) return;
    const SlotChange change = TakeResetSlotChange(slot);
    hookState.installing.unlock();

    const unsigned target = static_cast<unsigned>(reinterpret_cast<uintptr_t>(change.target));
    if (change.followed == Followed::Placed) {
        LogLine("Reset: the devices' table of methods now holds 0x%08X, detoured as well.", target);
    } else if (change.followed == Followed::NoneLeft) {
        LogLine("Reset: the devices' table of methods now holds 0x%08X; the plugin has no detour left for it, "
                "so the panel is not told of the Resets that do not pass the plugin's other detours.",
                target);
    }
}

// Marks the calling thread as inside the Reset hooks while it runs the
// outermost one. A call that finds its thread marked has come in through
// another program's hook between two of the chain's Reset detours.
class InsideReset {
public:
    InsideReset() : thread_(CurrentThreadId()) {
        for (const std::atomic<uint32_t>& inside : hookState.resetThreads) {
            if (inside.load(std::memory_order_acquire) == thread_) {
                nested_ = true;
                return;
            }
        }
        for (size_t slot = 0; slot < ResetThreadSlots; ++slot) {
            uint32_t free = 0;
            if (hookState.resetThreads[slot].compare_exchange_strong(free, thread_)) {
                slot_ = slot;
                return;
            }
        }
    }
    ~InsideReset() {
        if (slot_ < ResetThreadSlots) hookState.resetThreads[slot_].store(0, std::memory_order_release);
    }
    InsideReset(const InsideReset&) = delete;
    InsideReset& operator=(const InsideReset&) = delete;
    bool nested() const { return nested_; }

private:
    uint32_t thread_;
    bool nested_ = false;
    size_t slot_ = ResetThreadSlots;
};

// A game whose Reset fails tries again until one succeeds, often once a
// frame: the log has the first failure and the Reset that ends the run.
void LogResetOf(int32_t result) {
    const bool failed = Failed(result);
    const bool wasFailing = hookState.resetFailing.exchange(failed);
    if (failed && !wasFailing) {
        LogLine("The game's device Reset failed (0x%08X): no panel until a Reset succeeds.",
                static_cast<unsigned>(result));
    } else if (!failed) {
        LogLine("The game's device was reset: the panel draws again.");
    }
}

}  // namespace

ChainResult RegisterInitProc(HookProc proc) {
    if (!proc) return ChainResult::NullProc;
    hookState.initProc = proc;
    return ChainResult::Done;
}

ChainResult RegisterRenderProc(HookProc proc) {
    if (!proc) return ChainResult::NullProc;
    hookState.renderProc = proc;
    return ChainResult::Done;
}

ChainResult RegisterDeviceResetProcs(DeviceResetProc lost, DeviceResetProc reset) {
    if (!lost || !reset) return ChainResult::NullProc;
    hookState.lostProc = lost;
    hookState.resetProc = reset;
    return ChainResult::Done;
}

ChainResult RegisterPanelDeviceProc(PanelDeviceProc proc) {
    if (!proc) return ChainResult::NullProc;
    hookState.panelDeviceProc = proc;
    return ChainResult::Done;
}

void SetEndSceneAddress(uint32_t address) {
    SpinGuard guard(hookState.installing);
    hookState.endSceneEntry = reinterpret_cast<void*>(static_cast<uintptr_t>(address));
}

ChainResult InstallCreateHook() {
    // The host has loaded d3d9.dll by the time it loads its plugins.
    void* entry = EntryOf(ChainDetourTable[CreateDetour], nullptr);
    if (!entry) return ChainResult::NoEntry;
    return InstallOnce(CreateDetour, entry) == Placement::InPlace ? ChainResult::Done : ChainResult::Refused;
}

void* MORVEL_STDCALL Direct3DCreate9Hook(uint32_t sdkVersion) {
    InFlight counted;
    // The real call; the host gets its object, whatever happens here.
    void* direct3D = TrampolineOf<CreateProc>(CreateDetour)(sdkVersion);
    if (hookState.passThrough) return direct3D;
    hookState.direct3D = direct3D;

    // The next detour. Without it there is no panel, and the host is told;
    // the game goes on with the object all the same.
    if (!direct3D || InstallDetour(CreateDeviceDetour, direct3D) == Placement::Refused) {
        TellRefusedDetour(CreateDeviceDetour);
    }
    return direct3D;
}

int32_t MORVEL_STDCALL CreateDeviceHook(void* direct3D, uint32_t adapter, uint32_t deviceType, void* focusWindow,
                                        uint32_t behaviorFlags, void* presentationParameters, void** deviceOut) {
    InFlight counted;
    // The real call, with the host's arguments unchanged; its result is what
    // the host receives.
    const int32_t result = TrampolineOf<CreateDeviceProc>(CreateDeviceDetour)(
        direct3D, adapter, deviceType, focusWindow, behaviorFlags, presentationParameters, deviceOut);
    if (hookState.passThrough) return result;

    // Whatever the result, the out-argument holds the device or null.
    void* device = deviceOut ? *deviceOut : nullptr;

    // The panel's objects hold resources of the device that would make the
    // game's Reset fail unless they are told of it: without the Reset detour
    // no panel is made on this device.
    const Placement resetDetour = device ? InstallDetour(ResetDetour, device) : Placement::InPlace;
    if (device && resetDetour == Placement::InPlace) StartFollowingResetSlot(device);
    if (resetDetour != Placement::InPlace) {
        // The player is told at the first device only.
        if (resetDetour == Placement::Refused) TellRefusedDetour(ResetDetour);
    } else if (HookProc init = hookState.initProc) {
        // Every device the host creates is handed to the init proc, one at a
        // time. A panel that cannot be made stays off; the device is the
        // game's, as Direct3D made it.
        int32_t initialised = 0;
        {
            SpinGuard guard(hookState.initialising);
            hookState.device = device;
            initialised = init(device);
        }
        if (Failed(initialised)) ShowMessageBox("InitProc Failed.", "Error");
    }

    // Without the frame detour there is no panel either; the device stays.
    // Once in place, the end-scene detour serves every later device as well.
    const Placement endSceneDetour = device ? InstallDetour(EndSceneDetour, device) : Placement::Refused;
    if (endSceneDetour == Placement::Refused) TellRefusedDetour(EndSceneDetour);
    return result;
}

namespace {

// The Reset hooks' work, each placement through its own trampoline.
int32_t ResetThrough(size_t placement, void* device, void* presentationParameters) {
    InFlight counted;
    const ResetProc onward = TrampolineOf<ResetProc>(placement);
    // Come in again on the same thread, through another program's hook that
    // one of the chain's Reset detours leads to: the outer call tells the
    // panel, this one only passes the call on.
    InsideReset inside;
    if (inside.nested()) return onward(device, presentationParameters);
    // Only the panel's device has objects of the panel to tell: a device of
    // another tool, made after the game's, does not. A hook that only passes
    // calls through tells nobody.
    PanelDeviceProc isPanelDevice = hookState.panelDeviceProc;
    const bool panelDevice = device && !hookState.passThrough &&
                             (isPanelDevice ? isPanelDevice(device) : device == hookState.device.load());
    DeviceResetProc lost = hookState.lostProc;
    DeviceResetProc reset = hookState.resetProc;
    if (panelDevice && lost) lost();
    // The real Reset; its result is what the host receives.
    const int32_t result = onward(device, presentationParameters);
    if (panelDevice && !Failed(result) && reset && !hookState.passThrough) reset();
    if (panelDevice) LogResetOf(result);
    return result;
}

}  // namespace

int32_t MORVEL_STDCALL ResetHook(void* device, void* presentationParameters) {
    return ResetThrough(ResetDetour, device, presentationParameters);
}

extern "C" void* EndSceneFrame(void* hostObject) {
    InFlight counted;
    // Another program may have put a function of its own into the devices'
    // Reset slot since the last frame: one load and a compare.
    if (void** slot = hookState.resetSlot.load(std::memory_order_acquire)) {
        if (__atomic_load_n(slot, __ATOMIC_RELAXED) != hookState.resetSlotSeen.load(std::memory_order_relaxed)) {
            FollowResetSlot(slot);
        }
    }
    HookProc render = hookState.passThrough ? nullptr : hookState.renderProc.load(std::memory_order_relaxed);
    if (render && Failed(render(static_cast<uint8_t*>(hostObject) + RenderContextOffset))) {
        // Unregistered before the box is shown: frames that the host draws
        // while the box is open must not run the failed proc again.
        hookState.renderProc = nullptr;
        if (!hookState.passThrough) ShowMessageBox("RenderProc Failed.", "Error");
    }
    return hookState.detours[EndSceneDetour].trampoline.load(std::memory_order_relaxed);
}

ChainResult RemoveHooks(ReleaseProc release) {
    // Forget the host's objects; neither is released.
    hookState.direct3D = nullptr;
    hookState.device = nullptr;
    hookState.resetFailing = false;
    hookState.resetSlot = nullptr;

    // From here the hooks only pass calls on. What the procs made goes once
    // no call runs through them: a frame that is drawing now finishes first.
    hookState.passThrough = true;
    if (release) hookState.pendingRelease = release;
    const HookCode code = FindHookCode();

    // Every entry that still holds this plugin's patch is given back, even
    // when the chain never completed: the library may be unloaded while the
    // game goes on. The other threads stand still meanwhile, so that none
    // runs a window while it changes, and where they stand shows whether a
    // call is on its way through the hooks.
    bool complete = false;
    bool restored = false;
    bool idle = false;
    {
        SpinGuard guard(hookState.installing);
        complete = ChainComplete();
        const bool allHeld = HoldOtherThreads();
        for (ChainDetour& detour : hookState.detours) restored = RestoreOne(detour) || restored;
        idle = HeldThreadsOutsideTheHooks(allHeld, code);
        ReleaseOtherThreads();
        // A later install tells its refusals and the other hooks it meets anew.
        for (ChainDetour& detour : hookState.detours) detour.refusalTold = detour.otherHookTold = false;
        hookState.followsFullTold = false;
    }

    // Calls already inside a hook finish before anything they use goes.
    if (idle) ReleaseIfPending();
    else idle = WaitUntilIdle(UnloadWaitMilliseconds, code);
    bool left = false;
    {
        SpinGuard guard(hookState.installing);
        if (idle) {
            for (ChainDetour& detour : hookState.detours) FreeOne(detour);
        }
        for (const ChainDetour& detour : hookState.detours) left = left || detour.left;
        // Everything given back: a later install starts afresh.
        if (idle && !left) hookState.passThrough = false;
    }

    // Where another hook, or a call still running, leads into this library,
    // it stays mapped; the hooks go on passing calls on.
    if (left || !idle) PinModuleOf(CodeAddress(&Direct3DCreate9Hook));
    for (size_t placement = 0; placement < ChainPlacementCount; ++placement) {
        ChainDetour& detour = hookState.detours[placement];
        const char* name = NameOf(placement);
        if (detour.left) LogLine("Unloading: %s is left as it stands, %s; its calls pass through.", name,
                                  WhyLeft(detour.leftBecause));
        if (detour.gone) {
            LogLine("Unloading: %s at 0x%08X is no longer mapped as code (the module that held it was unloaded): "
                    "nothing to give back.",
                    name, static_cast<unsigned>(reinterpret_cast<uintptr_t>(detour.entry.load())));
            detour.gone = false;
        }
    }
    if (!idle) {
        LogLine("Unloading: a call through the game's hooks still ran after %u ms; its trampolines are left in place.",
                static_cast<unsigned>(UnloadWaitMilliseconds));
    }
    if (left || !idle) LogLine("Unloading: MorvelPlugin.dll stays loaded until the game ends.");
    if (!complete) return ChainResult::NeverComplete;
    return restored ? ChainResult::Done : ChainResult::NothingRestored;
}

bool HooksIdle() { return hookState.callsInFlight.load() == 0; }

// MorvelPlugin.dll beside another plugin that hooks the same entries in the
// ways other plugins and overlays do (OtherPlugin.dll, test code of ours):
// loaded in either order, unloaded in either order while the game's frames
// go on, beside throw-away devices, and behind a proxy d3d9.dll whose
// Direct3DCreate9 is an export thunk. Both DLLs are the built ones; every
// call crosses their binary interfaces.
#include <windows.h>

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "hosted/beside_others/plugins.h"
#include "hosted/support/render_thread.h"
#include "hosted/support/folders.h"
#include "hosted/support/game_frame.h"
#include "hosted/support/host_image.h"
#include "hosted/support/raw_host.h"
#include "hosted/support/scene.h"
#include "wine/support/message_capture.h"
#include "wine/support/thread_end.h"

namespace {

// How often each scenario runs in one run of the test program, for each way
// of hooking.
constexpr int kRounds = 4;

// The code of every entry that the two plugins hook, found once, before
// either is loaded, on a device of the test's own.
struct EntryCode {
    uint8_t* at[OtherEntryCount] = {};
};

const EntryCode& Entries() {
    static const EntryCode code = [] {
        EntryCode found;
        Scene game = CreateScene();
        found.at[OtherDirect3DCreate9] = reinterpret_cast<uint8_t*>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("d3d9.dll"), "Direct3DCreate9")));
        if (game.direct3d) found.at[OtherCreateDevice] = static_cast<uint8_t*>((*reinterpret_cast<void***>(game.direct3d))[16]);
        if (game.device) {
            void** methods = *reinterpret_cast<void***>(game.device);
            found.at[OtherReset] = static_cast<uint8_t*>(methods[16]);
            found.at[OtherPresent] = static_cast<uint8_t*>(methods[17]);
            found.at[OtherEndScene] = static_cast<uint8_t*>(methods[42]);
        }
        found.at[OtherHostEndScene] = reinterpret_cast<uint8_t*>(kEndSceneEntryOne);
        DestroyScene(game);
        return found;
    }();
    return code;
}

const char* const kEntryNames[OtherEntryCount] = {"Direct3DCreate9", "CreateDevice", "Reset",
                                                  "Present",         "EndScene",     "the game's end of scene"};

// The bytes of every entry, from the five of hot-patch padding before it.
struct Snapshot {
    static constexpr int kBefore = 5;
    uint8_t bytes[OtherEntryCount][kBefore + 16];

    static Snapshot Take() {
        Snapshot taken;
        for (int entry = 0; entry < OtherEntryCount; ++entry)
            std::memcpy(taken.bytes[entry], Entries().at[entry] - kBefore, sizeof taken.bytes[entry]);
        return taken;
    }
};

std::string Hex(const uint8_t* bytes, size_t size) {
    std::string text;
    char byte[4];
    for (size_t i = 0; i < size; ++i) {
        std::snprintf(byte, sizeof byte, "%02X ", bytes[i]);
        text += byte;
    }
    return text;
}

void ExpectEntriesAsBefore(const Snapshot& before) {
    const Snapshot now = Snapshot::Take();
    for (int entry = 0; entry < OtherEntryCount; ++entry) {
        EXPECT_EQ(Hex(now.bytes[entry], sizeof now.bytes[entry]), Hex(before.bytes[entry], sizeof before.bytes[entry]))
            << kEntryNames[entry] << " (from five bytes before its entry)";
    }
}

// Every byte that the other plugin wrote still stands.
void ExpectOtherPatchesInPlace(const Other& other) {
    for (int entry = 0; entry < OtherEntryCount; ++entry) {
        OtherPatch patch;
        if (other.patchOf(static_cast<OtherEntry>(entry), &patch) != 0) continue;
        EXPECT_EQ(Hex(patch.at, patch.size), Hex(patch.bytes, patch.size)) << kEntryNames[entry];
    }
}

struct Counts {
    uint32_t calls[OtherEntryCount] = {};
    static Counts Of(const Other& other) {
        Counts counts;
        for (int entry = 0; entry < OtherEntryCount; ++entry) counts.calls[entry] = other.calls(static_cast<OtherEntry>(entry));
        return counts;
    }
};

// Each of the given entries' hooks ran since `before`.
void ExpectCounted(const Other& other, const Counts& before, std::initializer_list<OtherEntry> entries) {
    const Counts now = Counts::Of(other);
    for (OtherEntry entry : entries) EXPECT_GT(now.calls[entry], before.calls[entry]) << kEntryNames[entry] << " hook";
}

constexpr OtherStyle J = OtherInlineJump;
constexpr OtherStyle P = OtherPushReturn;
constexpr OtherStyle H = OtherHotPatch;
constexpr OtherStyle T = OtherTableSwap;

// The ways the other plugin hooks, each over all six entries. Wine's d3d9
// entries are built for hot patching; the game's end of scene is given a
// hot-patchable prologue where the other patches it so.
struct Hooking {
    const char* name;
    bool hotPatchableGame;
    OtherStyle styles[OtherEntryCount];
};
const Hooking kHookings[] = {
    {"inline jumps", false, {J, J, J, J, J, J}},
    {"push/ret", false, {P, P, P, P, P, P}},
    {"hot patching", true, {H, H, H, H, H, H}},
    {"method-table swaps of Present and EndScene", false, {J, J, J, T, T, J}},
    {"a method-table swap of Reset", false, {J, J, T, J, J, J}},
};
const Hooking& kResetSwap = kHookings[4];

enum class Party { Other, Morvel };

// The other plugin's plan for one way of hooking, on the game's end of scene.
OtherPlan PlanOf(const Hooking& hooking) {
    OtherPlan plan = {};
    std::memcpy(plan.styles, hooking.styles, sizeof plan.styles);
    plan.hostEndScene = kEndSceneEntryOne;
    return plan;
}

// The log names every entry of MorvelPlugin's that it found patched by the
// other (a method that the other swapped in its table is the other's own
// code there, not a patch).
void ExpectLogNamesTheOthersHooks(const Hooking& hooking) {
    std::ifstream file(GameFolder() + "\\Plugins\\MorvelPlugin.log", std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(file, line);) lines.push_back(line);
    const std::pair<OtherEntry, const char*> named[] = {{OtherDirect3DCreate9, "Direct3DCreate9"},
                                                        {OtherCreateDevice, "CreateDevice"},
                                                        {OtherReset, "Reset"},
                                                        {OtherHostEndScene, "TNWEndScene"}};
    for (const auto& [entry, name] : named) {
        if (hooking.styles[entry] == OtherTableSwap) continue;
        const std::string opening = std::string(" ") + name + " at 0x";
        bool told = false;
        for (const std::string& line : lines)
            told = told || (line.find(opening) != std::string::npos &&
                            line.find("was hooked by another program first") != std::string::npos);
        EXPECT_TRUE(told) << name << " is not named in the log";
    }
}

// Loads both plugins as the game loads its plugins, before it creates its
// device, the one given first; the other hooks by its plan.
void LoadBoth(Party first, Morvel& morvel, Other& other, const OtherPlan& plan) {
    for (Party party : {first, first == Party::Other ? Party::Morvel : Party::Other}) {
        if (party == Party::Morvel) {
            ASSERT_NE(morvel.Load(), nullptr);
        } else {
            ASSERT_TRUE(other.Load());
            ASSERT_EQ(other.hook(&plan), 0) << "the other plugin could not hook";
        }
    }
}

// The test display draws into the game's back buffer, before and after a
// Reset; then it is switched off again: the render threads below draw no
// panel, as Wine keeps GL memory of every device that D3DX drew on from a
// second thread.
void ExpectPanelThroughAReset(Morvel& morvel, Scene& game) {
    ToggleTestMode(morvel.plugin());
    EXPECT_GT(LitGameFrame(game), 0) << "no panel in the back buffer";
    EXPECT_EQ(ResetScene(game), D3D_OK);
    EXPECT_GT(LitGameFrame(game), 0) << "no panel after a Reset";
    ToggleTestMode(morvel.plugin());
}

// leave runs while the game's render thread runs frames, which go on.
template <typename Leave>
void LeaveUnderFrames(const Scene& game, Leave leave) {
    RenderThread frames(game.device);
    ASSERT_TRUE(frames.WaitForFrames(5));
    leave();
    EXPECT_TRUE(frames.WaitForFrames(20)) << "frames stopped";
    EXPECT_TRUE(frames.Stop()) << "the render thread did not end cleanly";
}

// The last one leaves under frames, and the game's own end of scene goes
// on running.
template <typename Leave>
void LastLeavesUnderFrames(const Scene& game, Leave leave) {
    const uint32_t runs = endSceneRuns;
    ASSERT_NO_FATAL_FAILURE(LeaveUnderFrames(game, leave));
    EXPECT_GT(endSceneRuns, runs + 20) << "the game's own end of scene stopped running";
}

class BesideOthers : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        installed = InstallPlugins();
    }

    void SetUp() override {
        ASSERT_TRUE(installed) << "MorvelPlugin.dll or OtherPlugin.dll is not beside " << OwnFolder();
        PrepareHostImage(true);
        ASSERT_NE(Entries().at[OtherEndScene], nullptr);
    }

    // One game session with both plugins: loaded in the order given,
    // checked, and unloaded in the order given while the game's frames go on.
    void PlayRound(const Hooking& hooking, Party loadsFirst, Party leavesFirst) {
        PrepareHostImage(true, hooking.hotPatchableGame);
        const Snapshot before = Snapshot::Take();
        const OtherPlan plan = PlanOf(hooking);

        Morvel morvel;
        Other other;
        ASSERT_NO_FATAL_FAILURE(LoadBoth(loadsFirst, morvel, other, plan));

        // The game's device and frames: the panel draws, every hook of the
        // other counts, through a Reset too.
        const Counts loaded = Counts::Of(other);
        Scene game = CreateScene();
        ASSERT_EQ(game.created, D3D_OK);
        ExpectPanelThroughAReset(morvel, game);
        ExpectCounted(other, loaded,
                      {OtherDirect3DCreate9, OtherCreateDevice, OtherReset, OtherPresent, OtherEndScene,
                       OtherHostEndScene});
        if (loadsFirst == Party::Other) ExpectLogNamesTheOthersHooks(hooking);

        // The first one leaves while the game's render thread runs frames.
        ASSERT_NO_FATAL_FAILURE(LeaveUnderFrames(game, [&] {
            if (leavesFirst == Party::Morvel) {
                morvel.Unload();
            } else {
                other.Unload();
            }
        }));

        // Without MorvelPlugin, the other's hooks stand as it wrote them and
        // go on counting, a Reset included.
        if (leavesFirst == Party::Morvel) {
            ExpectOtherPatchesInPlace(other);
            const Counts alone = Counts::Of(other);
            EXPECT_EQ(ResetScene(game), D3D_OK);
            RenderThread frames(game.device);
            EXPECT_TRUE(frames.WaitForFrames(20)) << "frames stopped";
            EXPECT_TRUE(frames.Stop());
            ExpectCounted(other, alone, {OtherReset, OtherPresent, OtherEndScene, OtherHostEndScene});
        }

        // The second one leaves while frames go on.
        ASSERT_NO_FATAL_FAILURE(LastLeavesUnderFrames(game, [&] {
            morvel.Unload();
            other.Unload();
        }));
        DestroyScene(game);
        if (leavesFirst == Party::Other) ExpectEntriesAsBefore(before);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
    }

    void PlayEveryHooking(Party loadsFirst, Party leavesFirst, const Hooking* leftOut = nullptr) {
        for (const Hooking& hooking : kHookings) {
            if (&hooking == leftOut) continue;
            SCOPED_TRACE(hooking.name);
            for (int round = 0; round < kRounds; ++round) {
                SCOPED_TRACE("round " + std::to_string(round));
                PlayRound(hooking, loadsFirst, leavesFirst);
                if (HasFailure()) break;
            }
        }
    }

    static bool installed;
    MessageBoxCapture boxes;
};

bool BesideOthers::installed = false;

// The other plugin by itself, in every way it hooks: the fixture that the
// scenarios below stand on.
TEST_F(BesideOthers, TheOtherPluginAloneCountsEveryCallAndUnhooksCleanly) {
    for (const Hooking& hooking : kHookings) {
        SCOPED_TRACE(hooking.name);
        PrepareHostImage(true, hooking.hotPatchableGame);
        const Snapshot before = Snapshot::Take();
        const OtherPlan plan = PlanOf(hooking);
        Other other;
        ASSERT_TRUE(other.Load());
        ASSERT_EQ(other.hook(&plan), 0);
        for (int entry = 0; entry < OtherEntryCount; ++entry)
            EXPECT_EQ(other.styleUsed(static_cast<OtherEntry>(entry)), hooking.styles[entry]) << kEntryNames[entry];
        Scene game = CreateScene();
        ASSERT_EQ(game.created, D3D_OK);
        EXPECT_EQ(ResetScene(game), D3D_OK);
        const uint32_t runs = endSceneRuns;
        GameFrame(game.device);
        EXPECT_EQ(endSceneRuns, runs + 1);
        ExpectCounted(other, Counts(),
                      {OtherDirect3DCreate9, OtherCreateDevice, OtherReset, OtherPresent, OtherEndScene,
                       OtherHostEndScene});
        other.Unload();
        DestroyScene(game);
        ExpectEntriesAsBefore(before);
    }
}

// The orders in which the plugins leave again as they came, last in first out.
TEST_F(BesideOthers, OtherFirstThenMorvelAndMorvelLeavesFirst) { PlayEveryHooking(Party::Other, Party::Morvel); }
TEST_F(BesideOthers, MorvelFirstThenOtherAndOtherLeavesFirst) { PlayEveryHooking(Party::Morvel, Party::Other); }

// The orders in which the first one leaves first: the one on top finds its
// entries rewritten under it.
TEST_F(BesideOthers, OtherFirstThenMorvelAndOtherLeavesFirst) { PlayEveryHooking(Party::Other, Party::Other); }

// An overlay that swaps the device's Reset in its table and leaves the
// game's own code alone (it knows nothing of the game's end of scene), so
// that MorvelPlugin's frames go on whatever the overlay does.
const OtherPlan& ResetSwapOverlay() {
    static const OtherPlan plan = {{J, J, T, J, J, OtherNotHooked}, kEndSceneEntryOne};
    return plan;
}

// How often the log says that a Reset of the game's device succeeded.
int GoodResetsLogged() {
    std::ifstream file(GameFolder() + "\\Plugins\\MorvelPlugin.log", std::ios::binary);
    int told = 0;
    for (std::string line; std::getline(file, line);)
        told += line.find("The game's device was reset: the panel draws again.") != std::string::npos ? 1 : 0;
    return told;
}

bool LogHas(const std::string& text) {
    std::ifstream file(GameFolder() + "\\Plugins\\MorvelPlugin.log", std::ios::binary);
    for (std::string line; std::getline(file, line);)
        if (line.find(text) != std::string::npos) return true;
    return false;
}

// One session beside the overlay, loaded in the order given; the overlay
// leaves first while frames go on. MorvelPlugin follows the device's Reset
// slot: after the overlay has gone, a Reset of the game's device still
// tells the panel (else the panel's objects would make the Reset fail),
// once, and the panel draws again; MorvelPlugin then leaves under frames.
void PlayResetSwapRound(Party loadsFirst, const MessageBoxCapture& boxes) {
    PrepareHostImage(true);
    const Snapshot before = Snapshot::Take();
    Morvel morvel;
    Other other;
    ASSERT_NO_FATAL_FAILURE(LoadBoth(loadsFirst, morvel, other, ResetSwapOverlay()));
    ASSERT_EQ(other.styleUsed(OtherReset), OtherTableSwap);

    // Both hooks run at a Reset; the panel is told once.
    const Counts loaded = Counts::Of(other);
    Scene game = CreateScene();
    ASSERT_EQ(game.created, D3D_OK);
    ExpectPanelThroughAReset(morvel, game);
    ExpectCounted(other, loaded, {OtherReset, OtherPresent, OtherEndScene});
    EXPECT_EQ(GoodResetsLogged(), 1) << "the panel was not told of the Reset exactly once";

    // The overlay leaves while the game's render thread runs frames.
    ASSERT_NO_FATAL_FAILURE(LeaveUnderFrames(game, [&] { other.Unload(); }));

    // The game's Reset, now straight from the table, still reaches the
    // panel: it succeeds, and the panel draws again.
    ToggleTestMode(morvel.plugin());
    EXPECT_EQ(ResetScene(game), D3D_OK) << "the panel's objects were not given up around the Reset";
    EXPECT_GT(LitGameFrame(game), 0) << "no panel after a Reset without the overlay";
    EXPECT_EQ(GoodResetsLogged(), 2) << "the panel was not told of the Reset exactly once";
    ToggleTestMode(morvel.plugin());
    EXPECT_TRUE(LogHas("Reset: the devices' table of methods now holds 0x")) << "the slot was not followed";

    // MorvelPlugin leaves while frames go on.
    ASSERT_NO_FATAL_FAILURE(LastLeavesUnderFrames(game, [&] { morvel.Unload(); }));
    EXPECT_EQ(ResetScene(game), D3D_OK);
    DestroyScene(game);
    ExpectEntriesAsBefore(before);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
}

// MorvelPlugin takes Reset from the device's table, so with the overlay's
// function swapped in there first, its first detour stands on the
// overlay's code, which goes with the overlay's library.
TEST_F(BesideOthers, OtherSwapsResetFirstThenMorvelAndOtherLeavesFirst) {
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayResetSwapRound(Party::Other, boxes);
    }
}

// The overlay swaps Reset after MorvelPlugin's detour is placed: its
// function calls the Reset that MorvelPlugin detoured, and gets a detour of
// its own, so a Reset passes MorvelPlugin's hooks twice on one thread.
TEST_F(BesideOthers, MorvelFirstThenOtherSwapsResetAndOtherLeavesFirst) {
    for (int round = 0; round < kRounds && !HasFailure(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        PlayResetSwapRound(Party::Morvel, boxes);
    }
}

// A throw-away device that an overlay makes before the game's own (at
// injection), or on a thread of its own while a race runs, leaves the panel
// on the game's device.
TEST_F(BesideOthers, ThrowawayDevicesBeforeTheGamesLeaveThePanelOnTheGames) {
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Morvel morvel;
        Other other;
        ASSERT_NE(morvel.Load(), nullptr);
        ASSERT_TRUE(other.Load());
        ASSERT_EQ(other.throwaway(), D3D_OK);
        ASSERT_EQ(other.throwaway(), D3D_OK);
        Scene game = CreateScene();
        ASSERT_EQ(game.created, D3D_OK);
        ToggleTestMode(morvel.plugin());
        EXPECT_GT(LitGameFrame(game), 0) << "no panel on the game's device";
        morvel.Unload();
        other.Unload();
        DestroyScene(game);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
        if (HasFailure()) return;
    }
}

DWORD WINAPI MakeThrowaways(void* argument) {
    const Other& other = *static_cast<const Other*>(argument);
    for (int i = 0; i < 3; ++i)
        if (other.throwaway() != D3D_OK) return 1;
    return 0;
}

TEST_F(BesideOthers, ThrowawayDevicesMidRaceOnAnotherThreadLeaveThePanelOnTheGames) {
    Morvel morvel;
    Other other;
    ASSERT_NE(morvel.Load(), nullptr);
    ASSERT_TRUE(other.Load());
    Scene game = CreateScene();
    ASSERT_EQ(game.created, D3D_OK);
    ToggleTestMode(morvel.plugin());
    ASSERT_GT(LitGameFrame(game), 0);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // The game draws on while the overlay's thread makes its devices.
        HANDLE thread = CreateThread(nullptr, 0, MakeThrowaways, &other, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        int frames = 0;
        while (WaitForSingleObject(thread, 0) == WAIT_TIMEOUT && frames < 5000) {
            GameFrame(game.device);
            ++frames;
        }
        const ThreadEnd end = JoinThread(thread, 30000);
        EXPECT_TRUE(end.ended) << "the overlay's thread did not end";
        EXPECT_EQ(end.exitCode, 0u) << "a throw-away device could not be made";
        EXPECT_GT(LitGameFrame(game), 0) << "the panel left the game's device";
        if (HasFailure()) break;
    }
    morvel.Unload();
    other.Unload();
    DestroyScene(game);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
}

// Last, since a MorvelPlugin that leaves under the other's hooks stays
// mapped, its entries leading through it, for the rest of the process.
TEST_F(BesideOthers, MorvelFirstThenOtherAndMorvelLeavesFirst) { PlayEveryHooking(Party::Morvel, Party::Morvel); }

// Behind a proxy d3d9.dll beside the game's executable, Direct3DCreate9 is
// a jmp rel32 to the system's own; run by the test that puts the proxy
// there, skipped elsewhere.
TEST(BesideAProxy, DetoursTheExportThunkAndGivesItBack) {
    uint8_t* create = reinterpret_cast<uint8_t*>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("d3d9.dll"), "Direct3DCreate9")));
    ASSERT_NE(create, nullptr);
    if (create[0] != 0xE9) GTEST_SKIP() << "d3d9.dll is not the proxy here";
    ASSERT_TRUE(InstallPlugins());
    MessageBoxCapture boxes;
    PrepareHostImage(true);
    uint8_t thunk[16];
    std::memcpy(thunk, create, sizeof thunk);
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Morvel morvel;
        ASSERT_NE(morvel.Load(), nullptr);
        Scene game = CreateScene();
        ASSERT_EQ(game.created, D3D_OK);
        ToggleTestMode(morvel.plugin());
        EXPECT_GT(LitGameFrame(game), 0) << "no panel behind the proxy";
        morvel.Unload();
        EXPECT_EQ(Hex(create, sizeof thunk), Hex(thunk, sizeof thunk)) << "the thunk is not as it was";
        GameFrame(game.device);
        DestroyScene(game);
        if (HasFailure()) break;
    }
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
}

}  // namespace

// MorvelPlugin.dll unloaded while the game's frames go on: under frames that
// run without a pause it lets go of everything and never faults; while
// another program's hook stands over its end-scene detour, whose jump leads
// through the plugin's hook, the entry is left as it is, the library stays
// in memory and passes the game's frames on, whatever the other does
// afterwards.
#include <windows.h>

#include <d3d9.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "hosted/support/code_bytes.h"
#include "hosted/support/folders.h"
#include "hosted/support/host_image.h"
#include "hosted/support/plugins_folder.h"
#include "hosted/support/raw_host.h"
#include "hosted/support/scene.h"
#include "hosted/support/text_file.h"
#include "wine/support/message_capture.h"
#include "wine/support/thread_end.h"

namespace {

using CreatePlugin = void*(__cdecl*)(void* host);

// Another program's inline hook over the entry, as small hooking libraries
// write one: E9 to its hook, which counts the call and goes on where the
// entry's first instruction went, the plugin's own jump.
struct OtherHook {
    uint8_t* code = nullptr;  // the hook, then nothing else
    EntryBytes saved;         // what the other's restore writes back
    volatile uint32_t runs = 0;

    void Place(void* entry) {
        saved = ReadEntry(entry);
        void* onward = JumpTarget(entry);
        code = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        // inc dword [runs]; push onward; ret
        uint8_t hook[] = {0xFF, 0x05, 0, 0, 0, 0, 0x68, 0, 0, 0, 0, 0xC3};
        WriteWord(hook + 2, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(&runs)));
        WriteWord(hook + 7, static_cast<uint32_t>(reinterpret_cast<uintptr_t>(onward)));
        std::memcpy(code, hook, sizeof hook);
        EntryBytes patched = saved;
        patched.bytes[0] = 0xE9;
        WriteWord(patched.bytes + 1, static_cast<uint32_t>(code - static_cast<uint8_t*>(entry) - 5));
        WriteEntry(entry, patched);
    }
    void Remove(void* entry) { WriteEntry(entry, saved); }
};

// The DLL in the game's Plugins folder, with the game's image as the plugin
// expects it.
void PrepareGame() {
    PreparePluginsFolder({"MorvelPlugin.dll"});
    PrepareHostImage(true);
}

// Loads the plugin and creates it as the game does; null on failure.
void* LoadPlugin(HMODULE* module) {
    *module = LoadLibraryA((PluginsFolder() + "\\MorvelPlugin.dll").c_str());
    if (!*module) return nullptr;
    auto create = reinterpret_cast<CreatePlugin>(reinterpret_cast<void*>(GetProcAddress(*module, "TNW_CreatePlugin")));
    return create ? create(HostGameObject()) : nullptr;
}

// The plugin loaded and its game device made, which detours the game's end
// of scene (whose bytes were before).
void LoadWithScene(HMODULE* module, void** plugin, Scene* scene, const EntryBytes& before) {
    *plugin = LoadPlugin(module);
    ASSERT_NE(*plugin, nullptr);
    *scene = CreateScene();
    ASSERT_TRUE(SUCCEEDED(scene->created)) << std::hex << scene->created;
    ASSERT_NE(ReadEntry(reinterpret_cast<void*>(kEndSceneEntryOne)), before);
}

// The game's render thread, without a pause between its end-of-scene calls,
// so that a frame is often between the jump into a hook and its count, or
// between its count and the jump back.
struct FrameLoop {
    volatile LONG stop = 0;
    volatile LONG frames = 0;
};

DWORD WINAPI RunFrames(void* argument) {
    FrameLoop& loop = *static_cast<FrameLoop*>(argument);
    uint8_t object[512] = {};
    while (!loop.stop) {
        CallEndScene(object);
        loop.frames = loop.frames + 1;
    }
    return 0;
}

void WaitForFrames(const FrameLoop& loop, LONG count) {
    const LONG start = loop.frames;
    for (int tries = 0; tries < 5000 && loop.frames - start < count; ++tries) Sleep(1);
}

// How often the plugin is loaded and unloaded under the running frames.
constexpr int kFrameRounds = 20;

// Runs before the scenario below, which leaves the library in memory for the
// rest of the process.
TEST(UnloadBesideAnotherHook, UnloadUnderFramesWithoutAPauseFreesEverythingAndNeverFaults) {
    PrepareGame();
    MessageBoxCapture boxes;
    void* endScene = reinterpret_cast<void*>(kEndSceneEntryOne);
    const EntryBytes endSceneBefore = ReadEntry(endScene);
    for (int round = 0; round < kFrameRounds && !testing::Test::HasFailure(); ++round) {
        SCOPED_TRACE(round);
        HMODULE module = nullptr;
        void* plugin = nullptr;
        Scene scene;
        ASSERT_NO_FATAL_FAILURE(LoadWithScene(&module, &plugin, &scene, endSceneBefore));
        plugin_slots::DeletingDestructor(plugin, 1);

        FrameLoop loop;
        HANDLE thread = CreateThread(nullptr, 0, RunFrames, &loop, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        WaitForFrames(loop, 1000);
        FreeLibrary(module);
        // Every frame found outside the hooks: nothing had to stay.
        EXPECT_EQ(GetModuleHandleA("MorvelPlugin.dll"), nullptr);
        EXPECT_EQ(ReadEntry(endScene), endSceneBefore);
        WaitForFrames(loop, 1000);

        loop.stop = 1;
        const ThreadEnd end = JoinThread(thread, 10000);
        EXPECT_TRUE(end.ended);
        EXPECT_EQ(end.exitCode, 0u);
        DestroyScene(scene);
    }
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
}

TEST(UnloadBesideAnotherHook, TheEntryIsLeftTheLibraryStaysAndFramesPassOn) {
    PrepareGame();
    const std::string plugins = PluginsFolder();
    MessageBoxCapture boxes;
    void* endScene = reinterpret_cast<void*>(kEndSceneEntryOne);
    const EntryBytes endSceneBefore = ReadEntry(endScene);

    // The plugin first, with its panel on in every game state.
    HMODULE module = nullptr;
    void* plugin = nullptr;
    Scene scene;
    ASSERT_NO_FATAL_FAILURE(LoadWithScene(&module, &plugin, &scene, endSceneBefore));
    ToggleTestMode(plugin);
    plugin_slots::DeletingDestructor(plugin, 1);

    // Then the other over it: both run at every frame.
    OtherHook other;
    other.Place(endScene);
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_GT(EndFrameAndCountLitPixels(scene), 0);
    EXPECT_EQ(other.runs, 1u);
    EXPECT_EQ(endSceneRuns, 1u);

    // The plugin goes first. Its code stays, as the other's jump leads into it.
    const EntryBytes theirs = ReadEntry(endScene);
    FreeLibrary(module);
    EXPECT_EQ(GetModuleHandleA("MorvelPlugin.dll"), module);
    EXPECT_EQ(ReadEntry(endScene), theirs);
    const std::string log = ReadText(plugins + "\\MorvelPlugin.log");
    EXPECT_NE(log.find("Unloading: TNWEndScene is left as it stands, as another hook has been placed over the "
                       "plugin's patch; its calls pass through."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("Unloading: MorvelPlugin.dll stays loaded until the game ends."), std::string::npos) << log;

    // The game's frames go on through both hooks; the panel is gone.
    for (uint32_t frame = 2; frame <= 4; ++frame) {
        BeginFrame(scene);
        CallEndScene(frameObject);
        EXPECT_EQ(EndFrameAndCountLitPixels(scene), 0);
        EXPECT_EQ(other.runs, frame);
        EXPECT_EQ(endSceneRuns, frame);
    }

    // The other goes too, writing back the plugin's jump: the frames still
    // pass through the plugin's hook, which stayed.
    other.Remove(endScene);
    CallEndScene(frameObject);
    EXPECT_EQ(endSceneRuns, 5u);
    EXPECT_EQ(other.runs, 4u);

    DestroyScene(scene);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
}

}  // namespace

// MorvelPlugin.dll as the game sees it: loaded from the Plugins folder of the
// game's working directory, created through its export with the game's
// services, driven through its table of operations, hooked into Direct3D and
// the game's end-of-scene code, and unloaded again. None of the plugin's code
// is linked here; every call crosses the binary interface.
#include <windows.h>

#include <d3d9.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "hosted/support/code_bytes.h"
#include "hosted/support/folders.h"
#include "hosted/support/host_image.h"
#include "hosted/support/plugins_folder.h"
#include "hosted/support/raw_host.h"
#include "hosted/support/render_thread.h"
#include "hosted/support/scene.h"
#include "hosted/support/text_file.h"
#include "wine/support/chain_entries.h"
#include "wine/support/game_device.h"
#include "wine/support/message_capture.h"

namespace {

using Calls = std::vector<std::string>;
using CreatePlugin = void*(__cdecl*)(void* host);

std::string PluginPath() { return PluginsFolder() + "\\MorvelPlugin.dll"; }
std::string ConfigPath() { return PluginsFolder() + "\\MorvelPlugin.cfg"; }

void RemoveConfig() { DeleteFileA(ConfigPath().c_str()); }

// The value text of the first line that sets key, or "" when none does.
std::string ConfigValue(const std::string& config, const std::string& key) {
    std::istringstream lines(config);
    for (std::string line; std::getline(lines, line);) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line.compare(start, key.size(), key) != 0) continue;
        size_t equals = line.find('=', start);
        if (equals == std::string::npos) continue;
        size_t value = line.find_first_not_of(" \t", equals + 1);
        if (value == std::string::npos) return "";
        return line.substr(value, line.find_first_of(" \t;\r", value) - value);
    }
    return "";
}

void* Direct3DCreate9Entry() {
    return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("d3d9.dll"), "Direct3DCreate9"));
}

class HostedPlugin : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        copied = PreparePluginsFolder({"MorvelPlugin.dll"});
        direct3dCreate9Before = ReadEntry(Direct3DCreate9Entry());
    }

protected:
    void SetUp() override {
        ASSERT_TRUE(copied) << "MorvelPlugin.dll beside " << OwnFolder() << " could not be copied";
        hostCalls.clear();
        RemoveConfig();
        PrepareHostImage(true);
    }

    void TearDown() override {
        Unload();
        RemoveConfig();
        // A patch left behind would lead into the unloaded library; undo it
        // so that the scenarios after this one still stand on their own.
        EntryBytes now = ReadEntry(Direct3DCreate9Entry());
        EXPECT_EQ(now, direct3dCreate9Before) << "Direct3DCreate9 is still patched after the unload";
        if (now != direct3dCreate9Before) WriteEntry(Direct3DCreate9Entry(), direct3dCreate9Before);
    }

    // Loads the DLL anew, so that every scenario starts from a fresh process
    // state of the plugin, and calls the export with the game's services.
    void* Create() {
        module = LoadLibraryA(PluginPath().c_str());
        if (!module) {
            ADD_FAILURE() << "LoadLibrary failed: " << GetLastError();
            return nullptr;
        }
        void* exported = reinterpret_cast<void*>(GetProcAddress(module, "TNW_CreatePlugin"));
        auto create = reinterpret_cast<CreatePlugin>(exported);
        if (!create) {
            ADD_FAILURE() << "no export TNW_CreatePlugin";
            return nullptr;
        }
        return create(HostGameObject());
    }

    void Unload() {
        if (module) FreeLibrary(module);
        module = nullptr;
    }

    // The texts drawn at (x, y) by the last calls.
    static Calls TextsAt(const char* x, const char* y) {
        std::string prefix = std::string("DrawTextAt(") + x + ", " + y + ", \"";
        Calls texts;
        for (const std::string& call : hostCalls)
            if (call.compare(0, prefix.size(), prefix) == 0)
                texts.push_back(call.substr(prefix.size(), call.size() - prefix.size() - 2));
        return texts;
    }

    static bool copied;
    static EntryBytes direct3dCreate9Before;
    HMODULE module = nullptr;
    MessageBoxCapture boxes;
};

bool HostedPlugin::copied = false;
EntryBytes HostedPlugin::direct3dCreate9Before;

TEST_F(HostedPlugin, AnswersTheGameThroughItsTableOfOperations) {
    void* plugin = Create();
    ASSERT_NE(plugin, nullptr) << (boxes.boxes().empty() ? CapturedBox() : boxes.boxes()[0]);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
    EXPECT_STREQ(plugin_slots::PluginName(plugin), "MorvelPlugin");

    // The menu opens on the Settings page with the defaults of a 768-line
    // screen (no Tarnwick.ini here).
    plugin_slots::DrawMenuPage(plugin);
    const Calls top = {
        "SetPageArea(0, 0, 0, 0)",
        "SetMenuColour(1)",
        "FillBox(250, 49, 3, 250)",
        "FillBox(430, 49, 3, 250)",
        "SetMenuColour(2)",
        "DrawHostItem(1233, 440, 49)",
        "SetMenuColour(4)",
        "SetTextStyle(1)",
        "DrawTextAt(73, 49, \"Morvel Plugin Settings\")",
        "DrawSelectionBar(0, 68, 250, 21)",
        "SetMenuColour(3)",
    };
    ASSERT_EQ(hostCalls.size(), top.size() + 20);
    EXPECT_EQ(Calls(hostCalls.begin(), hostCalls.begin() + top.size()), top);
    EXPECT_EQ(TextsAt("270", "91"), Calls{"Enable"});
    EXPECT_EQ(TextsAt("270", "154"), Calls{"1.000"});
    EXPECT_EQ(TextsAt("270", "175"), Calls{"30"});
    EXPECT_EQ(TextsAt("270", "196"), Calls{"580"});
    EXPECT_EQ(TextsAt("73", "217"), Calls{"  Increase/Decrease"});

    // Each flag is read from the low byte of its stack word alone.
    plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);  // down
    hostCalls.clear();
    plugin_slots::DrawMenuPage(plugin);
    EXPECT_EQ(hostCalls.at(9), "DrawSelectionBar(0, 89, 250, 21)");

    // To the Start Stage page and a stage started with the initial choices.
    plugin_slots::HandleMenuInput(plugin, 0, true, false, false, false, false);  // up, back to "Test"
    plugin_slots::HandleMenuInput(plugin, 0, false, false, true, false, false);  // left
    hostCalls.clear();
    plugin_slots::DrawMenuPage(plugin);
    EXPECT_EQ(TextsAt("73", "91"), Calls{"Map: Rally School Stage"});
    hostCalls.clear();
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
    EXPECT_EQ(hostCalls, Calls{"BeginStage(71, 7, 0, 3, 0)"});

    // The stage events and the results page.
    hostCalls.clear();
    plugin_slots::OnStageStarted(plugin, 12, "Harwood Forest", true);
    EXPECT_EQ(hostCalls, (Calls{"SetColour(1, 1, 1, 1)",
                                "ShowNotice(\"Harwood Forest failed to start.\", 10, 50, 150)"}));
    plugin_slots::OnStageResults(plugin, 60.5f, 121.25f, 185.0f, "Harwood Forest");
    plugin_slots::OnHostNotice(plugin, 3);
    plugin_slots::OnHostReport(plugin, 1, 2, 3);
    hostCalls.clear();
    plugin_slots::DrawResultsPage(plugin);
    EXPECT_EQ(TextsAt("130", "100"), Calls{"Stage Result for Harwood Forest ( Subaru Impreza 2000 )."});
    EXPECT_EQ(TextsAt("200", "175"), Calls{": 03:05:00"});
    EXPECT_EQ(TextsAt("380", "150"), Calls{": 01:00:75"});
    EXPECT_EQ(hostCalls.at(3), "SetColour(0.5, 0.5, 0.5, 1)");

    EXPECT_EQ(plugin_slots::DeletingDestructor(plugin, 1), plugin);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(HostedPlugin, SaveSettingsWritesTheFile) {
    void* plugin = Create();
    ASSERT_NE(plugin, nullptr);
    ASSERT_EQ(ConfigValue(ReadText(ConfigPath()), "MorvelLayoutX"), "30.0") << "created at start-up";

    plugin_slots::DrawMenuPage(plugin);
    for (int i = 0; i < 5; ++i) plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, true, false);  // Layout X + 10
    for (int i = 0; i < 3; ++i) plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);  // "Save Settings"

    EXPECT_EQ(std::strtod(ConfigValue(ReadText(ConfigPath()), "MorvelLayoutX").c_str(), nullptr), 40.0);
    plugin_slots::DrawMenuPage(plugin);  // the confirmation starts with this frame
    hostCalls.clear();
    plugin_slots::DrawMenuPage(plugin);
    EXPECT_EQ(TextsAt("270", "238"), Calls{"Settings are saved."});
    EXPECT_TRUE(boxes.boxes().empty());
    plugin_slots::DeletingDestructor(plugin, 1);
}

// A working directory of its own for one scenario, left again at the end.
class OtherDirectory {
public:
    explicit OtherDirectory(const char* name) : path_(GameFolder() + "\\" + name) {
        CreateDirectoryA(path_.c_str(), nullptr);
        entered_ = SetCurrentDirectoryA(path_.c_str()) != 0;
    }
    ~OtherDirectory() { SetCurrentDirectoryA(GameFolder().c_str()); }
    bool entered() const { return entered_; }
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool entered_ = false;
};

// Makes Plugins\MorvelPlugin.cfg of the current directory a link to
// /proc/self/mem, which opens but fails every read from its start: the one
// sure read error under Wine, whose file locks do not hold back reads. The
// link is made by ln, a Unix program that Wine starts, and stays for later
// runs.
bool LinkConfigToAnUnreadableFile() {
    CreateDirectoryA("Plugins", nullptr);
    if (GetFileAttributesA("Plugins\\MorvelPlugin.cfg") != INVALID_FILE_ATTRIBUTES) return true;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    char command[] = "ln -s /proc/self/mem Plugins/MorvelPlugin.cfg";
    if (!CreateProcessA("Z:\\bin\\ln", command, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    // Wine does not wait for a Unix child; wait for the link itself.
    for (int tries = 0; tries < 100; ++tries) {
        if (GetFileAttributesA("Plugins\\MorvelPlugin.cfg") != INVALID_FILE_ATTRIBUTES) return true;
        Sleep(50);
    }
    return false;
}

TEST_F(HostedPlugin, StartUpFailuresShowTheirErrorAndGiveNoPlugin) {
    struct Case {
        const char* what;
        const char* directory;  // the game's working directory for the case
        bool recognised;
        bool (*prepare)();
        CapturedBox last;
        const char* earlier;  // a box shown before it, or null
    };
    const Case cases[] = {
        {"neither signature", "", false, [] { return true; },
         {"MorvelPlugin need\nTarnwick_SSE.exe or\nTarnwick_NoSSE.exe.", "Error"}, nullptr},
        {"a configuration file whose reads fail", "unreadable-config", true, LinkConfigToAnUnreadableFile,
         {"Configuration File can not be loaded.", "Error"}, "Error occured at fgets function."},
        {"no Plugins folder to create the file in", "no-plugins-folder", true, [] { return true; },
         {"Configuration File can not be created.", "Error"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::unique_ptr<OtherDirectory> moved;
        if (c.directory[0]) {
            moved.reset(new OtherDirectory(c.directory));
            ASSERT_TRUE(moved->entered());
        }
        PrepareHostImage(c.recognised);
        ASSERT_TRUE(c.prepare());
        boxes.clear();
        EXPECT_EQ(Create(), nullptr);
        // While the plugin's box is up, a box that another test program of
        // the same Wine server shows can be captured too; so the plugin's
        // box is looked for among them rather than taken as the only one.
        const std::vector<CapturedBox>& shown = boxes.boxes();
        auto last = std::find(shown.begin(), shown.end(), c.last);
        EXPECT_NE(last, shown.end()) << ::testing::PrintToString(shown);
        if (c.earlier != nullptr) {
            EXPECT_NE(std::find(shown.begin(), last, CapturedBox{c.earlier, "Error"}), last)
                << ::testing::PrintToString(shown);
        }
        for (const CapturedBox& box : shown) EXPECT_EQ(box.title, "Error") << box.text;
        Unload();
        EXPECT_EQ(ReadEntry(Direct3DCreate9Entry()), direct3dCreate9Before);
    }
}

TEST_F(HostedPlugin, WithoutTheCreateDetourTheMenuStillWorksInSilence) {
    // A return at the entry (ret 4) ends the function before a jump fits,
    // so the detour is refused.
    void* entry = Direct3DCreate9Entry();
    EntryBytes jumping = direct3dCreate9Before;
    const uint8_t jump[] = {0xC2, 0x04, 0x00};
    std::memcpy(jumping.bytes, jump, sizeof jump);
    WriteEntry(entry, jumping);

    void* plugin = Create();
    EXPECT_EQ(ReadEntry(entry), jumping);
    WriteEntry(entry, direct3dCreate9Before);
    ASSERT_NE(plugin, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
    plugin_slots::DrawMenuPage(plugin);
    EXPECT_EQ(TextsAt("73", "49"), Calls{"Morvel Plugin Settings"});
    plugin_slots::DeletingDestructor(plugin, 1);
}

// The entries that the chain patches, one for each row of its table, as
// they were before the plugin came: each unload must give them back. Found
// before the plugin is loaded, on a scene of their own, so that no hook
// sees it. Methods' code is shared by every object of their kind.
struct ChainEntries {
    void* entries[ChainDetourCount] = {};
    EntryBytes before[ChainDetourCount] = {};

    ChainEntries() {
        Scene scene = CreateScene();
        for (size_t index = 0; index < ChainDetourCount; ++index) {
            entries[index] = ChainEntryOf(ChainDetourTable[index], scene.direct3d, scene.device,
                                          reinterpret_cast<void*>(kEndSceneEntryOne));
            // Read only where d3d9 gave the entry; the test asserts that it did.
            if (entries[index]) before[index] = ReadEntry(entries[index]);
        }
        DestroyScene(scene);
    }

    void ExpectAllFound() const {
        for (size_t index = 0; index < ChainDetourCount; ++index)
            EXPECT_NE(entries[index], nullptr) << ChainDetourTable[index].name;
    }
    // Every entry leads into the plugin, or every entry is as it was.
    void ExpectAllPatched() const {
        for (size_t index = 0; index < ChainDetourCount; ++index)
            EXPECT_NE(ReadEntry(entries[index]), before[index]) << ChainDetourTable[index].name << " is not patched";
    }
    void ExpectAllRestored() const {
        for (size_t index = 0; index < ChainDetourCount; ++index)
            EXPECT_EQ(ReadEntry(entries[index]), before[index]) << ChainDetourTable[index].name << " is still patched";
    }
};

TEST_F(HostedPlugin, DrawsInTheDetouredEndSceneAndUnloadsWithoutAPatchLeft) {
    void* createEntry = Direct3DCreate9Entry();
    const ChainEntries entries;
    entries.ExpectAllFound();
    ASSERT_FALSE(HasFailure());

    void* plugin = Create();
    ASSERT_NE(plugin, nullptr);
    EXPECT_NE(ReadEntry(createEntry), direct3dCreate9Before);

    Scene scene = CreateScene();
    ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
    entries.ExpectAllPatched();

    // Outside a race nothing is drawn, and the game's own code runs on its
    // own object.
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_EQ(EndFrameAndCountLitPixels(scene), 0);
    EXPECT_EQ(endSceneRuns, 1u);
    EXPECT_EQ(endSceneObject, reinterpret_cast<uintptr_t>(frameObject));

    // "Test" shows the panel in every game state.
    plugin_slots::DrawMenuPage(plugin);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_GT(EndFrameAndCountLitPixels(scene), 0);
    EXPECT_EQ(endSceneRuns, 2u);

    // The game frees the plugin object; the panel goes on until the unload.
    EXPECT_EQ(plugin_slots::DeletingDestructor(plugin, 1), plugin);
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_GT(EndFrameAndCountLitPixels(scene), 0);

    Unload();
    EXPECT_EQ(GetModuleHandleA("MorvelPlugin.dll"), nullptr);
    EXPECT_EQ(ReadEntry(createEntry), direct3dCreate9Before);
    entries.ExpectAllRestored();
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_EQ(EndFrameAndCountLitPixels(scene), 0);
    EXPECT_EQ(endSceneRuns, 4u);

    DestroyScene(scene);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Gauges hidden with -1, as the settings file tells players to hide them,
// raise no box inside the game's CreateDevice. A "Load Settings" that puts two
// shown gauges on one cell tells of them, and while its box is open the
// game's frames still show the panel where it was; a step of the scale after
// it tells nothing again.
TEST_F(HostedPlugin, SharedCellsAreToldOfWhileTheOldPanelGoesOnDrawing) {
    std::ofstream(ConfigPath(), std::ios::binary) << "[Position]\r\n"
                                                     "    Gear                = -1\r\n"
                                                     "    LockSlip            = -1\r\n"
                                                     "    BoostPressure       = -1\r\n";
    void* plugin = Create();
    ASSERT_NE(plugin, nullptr);
    Scene scene = CreateScene();
    ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];

    // "Test" on: the panel from x 30 to 400.
    const RECT oldPlace = {0, 0, 420, 768};
    const RECT newPlace = {600, 0, 1024, 768};
    plugin_slots::DrawMenuPage(plugin);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
    BeginFrame(scene);
    CallEndScene(frameObject);
    ASSERT_GT(EndFrameAndCountLitPixels(scene, oldPlace), 0);

    // The file now moves the panel right and puts Gear on ShiftUpLight's cell.
    std::ofstream(ConfigPath(), std::ios::binary) << "[Position]\r\n"
                                                     "    Gear = 0\r\n"
                                                     "[Dimension]\r\n"
                                                     "    MorvelLayoutX=600\r\n";
    int litOldWhileOpen = -1, litNewWhileOpen = -1;
    boxes.whileOpen([&] {
        BeginFrame(scene);
        CallEndScene(frameObject);
        litOldWhileOpen = EndFrameAndCountLitPixels(scene, oldPlace);
        BeginFrame(scene);
        CallEndScene(frameObject);
        litNewWhileOpen = EndFrameAndCountLitPixels(scene, newPlace);
    });
    plugin_slots::HandleMenuInput(plugin, 0, true, false, false, false, false);  // up, to "Load Settings"
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
    boxes.whileOpen(nullptr);
    // Another test program of the same Wine server may show a box meanwhile.
    std::vector<CapturedBox> repetitions;
    for (const CapturedBox& box : boxes.boxes())
        if (box.text.compare(0, 19, "Position Repetition") == 0) repetitions.push_back(box);
    const CapturedBox shared = {"Position Repetition\n\"ShiftUpLight\" and \"Gear\"", "Warning"};
    EXPECT_EQ(repetitions, std::vector<CapturedBox>{shared}) << ::testing::PrintToString(boxes.boxes());
    EXPECT_GT(litOldWhileOpen, 0) << "the panel was gone while the box was open";
    EXPECT_EQ(litNewWhileOpen, 0);

    // Once the box is closed the panel stands at its new place.
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_EQ(EndFrameAndCountLitPixels(scene, oldPlace), 0);
    BeginFrame(scene);
    CallEndScene(frameObject);
    EXPECT_GT(EndFrameAndCountLitPixels(scene, newPlace), 0);

    // A step of the scale moves no gauge to another cell: no box again.
    boxes.clear();
    for (int i = 0; i < 5; ++i) plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, true, false);  // Scale + 0.01
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];

    plugin_slots::DeletingDestructor(plugin, 1);
    Unload();
    DestroyScene(scene);
}

// How often the thread scenarios below load, use and unload the plugin in
// one run of the test program.
constexpr int kThreadRounds = 25;

// The Direct3D objects of a host thread, made on its own window.
struct ThreadDevice {
    HWND window = nullptr;
    HANDLE go = nullptr;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HRESULT created = E_FAIL;
};

// A small device, as the game makes it, on a window of its own; waits for
// made.go first when there is one.
DWORD WINAPI CreateDeviceOnThread(void* argument) {
    ThreadDevice& made = *static_cast<ThreadDevice*>(argument);
    if (made.go) WaitForSingleObject(made.go, INFINITE);
    made.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!made.direct3d) return 1;
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.Windowed = TRUE;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = made.window;
    made.created = made.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, made.window,
                                               D3DCREATE_SOFTWARE_VERTEXPROCESSING | D3DCREATE_MULTITHREADED,
                                               &parameters, &made.device);
    return 0;
}

HWND SmallWindow() {
    return CreateWindowExA(0, "STATIC", "thread device", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                           GetModuleHandleA(nullptr), nullptr);
}

void Release(ThreadDevice& made) {
    if (made.device) made.device->Release();
    if (made.direct3d) made.direct3d->Release();
    DestroyWindow(made.window);
    made = ThreadDevice();
}

TEST_F(HostedPlugin, ThreadsThatCreateDevicesAtOnceAfterLoadAllGetThem) {
    constexpr int kThreads = 4;
    const ChainEntries entries;
    for (int round = 0; round < kThreadRounds; ++round) {
        SCOPED_TRACE(round);
        void* plugin = Create();
        ASSERT_NE(plugin, nullptr);
        HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        ThreadDevice made[kThreads];
        HANDLE threads[kThreads];
        for (int i = 0; i < kThreads; ++i) {
            made[i].window = SmallWindow();
            made[i].go = go;
            threads[i] = CreateThread(nullptr, 0, CreateDeviceOnThread, &made[i], 0, nullptr);
            ASSERT_NE(threads[i], nullptr);
        }
        SetEvent(go);
        ASSERT_EQ(WaitForMultipleObjects(kThreads, threads, TRUE, 60000), WAIT_OBJECT_0);
        for (int i = 0; i < kThreads; ++i) {
            EXPECT_NE(made[i].direct3d, nullptr) << i;
            EXPECT_EQ(made[i].created, D3D_OK) << i;
            CloseHandle(threads[i]);
        }
        CloseHandle(go);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];

        // The chain stands once, whole: the frames come through it.
        entries.ExpectAllPatched();
        const uint32_t runs = endSceneRuns;
        CallEndScene(frameObject);
        EXPECT_EQ(endSceneRuns, runs + 1);

        plugin_slots::DeletingDestructor(plugin, 1);
        Unload();
        entries.ExpectAllRestored();
        for (ThreadDevice& thread : made) Release(thread);
        if (HasFailure()) break;
    }
}

TEST_F(HostedPlugin, UnloadWhileTheRenderThreadRunsFramesLeavesNoPatchAndNoFault) {
    const ChainEntries entries;
    for (int round = 0; round < kThreadRounds; ++round) {
        SCOPED_TRACE(round);
        void* plugin = Create();
        ASSERT_NE(plugin, nullptr);
        ThreadDevice scene;
        scene.window = SmallWindow();
        CreateDeviceOnThread(&scene);
        ASSERT_EQ(scene.created, D3D_OK);
        // "Test" on: every frame draws the whole panel. In the first round
        // only: Wine's Direct3D keeps GL memory of every device that D3DX
        // drew on from a second thread, and runs out after a few of them.
        if (round == 0) {
            plugin_slots::DrawMenuPage(plugin);
            plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
        }
        plugin_slots::DeletingDestructor(plugin, 1);

        RenderThread frames(scene.device);
        ASSERT_TRUE(frames.WaitForFrames(3));
        Unload();
        EXPECT_EQ(GetModuleHandleA("MorvelPlugin.dll"), nullptr);
        EXPECT_EQ(ReadEntry(Direct3DCreate9Entry()), direct3dCreate9Before);
        entries.ExpectAllRestored();
        // The game's frames go on, now through its own code alone.
        EXPECT_TRUE(frames.WaitForFrames(20)) << "frames stopped";
        EXPECT_TRUE(frames.Stop()) << "the render thread did not end cleanly";
        Release(scene);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
        if (HasFailure()) break;
    }
}

}  // namespace

namespace {

// Test mode on from the Settings page, as the player switches it: every
// frame draws the whole panel.
void SwitchTestModeOn(void* plugin) {
    plugin_slots::DrawMenuPage(plugin);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);
}

// One frame of the game through its end-of-scene code; the pixels the panel
// lit.
int DrawGameFrame(Scene& scene) {
    BeginFrame(scene);
    CallEndScene(frameObject);
    return EndFrameAndCountLitPixels(scene);
}

// How often each scenario with another tool's devices runs in one run of the
// test program.
constexpr int kOverlayRounds = 4;

// An overlay injected at start makes a throw-away device on a hidden window
// of its own thread, before the game makes its device: released at once, or
// only after the game's CreateDevice. Either way the panel ends on the
// game's device.
TEST_F(HostedPlugin, AThrowAwayDeviceMadeBeforeTheGamesLeavesThePanelOnTheGames) {
    for (bool releasedAtOnce : {true, false}) {
        for (int round = 0; round < kOverlayRounds; ++round) {
            SCOPED_TRACE(::testing::Message() << (releasedAtOnce ? "released at once" : "alive at CreateDevice")
                                              << ", round " << round);
            void* plugin = Create();
            ASSERT_NE(plugin, nullptr);
            SwitchTestModeOn(plugin);

            ThreadDevice overlay;
            overlay.window = SmallWindow();
            HANDLE thread = CreateThread(nullptr, 0, CreateDeviceOnThread, &overlay, 0, nullptr);
            ASSERT_NE(thread, nullptr);
            ASSERT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
            CloseHandle(thread);
            ASSERT_EQ(overlay.created, D3D_OK);
            if (releasedAtOnce) Release(overlay);

            Scene scene = CreateScene();
            ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;
            if (!releasedAtOnce) {
                // While the throw-away lives, held as much as the game's new
                // device, no frame says which is the game's: none is drawn.
                EXPECT_EQ(DrawGameFrame(scene), 0);
                Release(overlay);
            }
            for (int frame = 0; frame < 3; ++frame) EXPECT_GT(DrawGameFrame(scene), 0) << "frame " << frame;
            D3DPRESENT_PARAMETERS parameters = GamePresentParameters(scene.window, 1024, 768, false);
            EXPECT_EQ(scene.device->Reset(&parameters), D3D_OK);
            EXPECT_GT(DrawGameFrame(scene), 0);

            plugin_slots::DeletingDestructor(plugin, 1);
            Unload();
            DestroyScene(scene);
            EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
            if (HasFailure()) return;
        }
    }
}

// An overlay's thread that makes and releases throw-away devices, as one
// injected in the middle of a race does, until told to stop.
struct Overlay {
    volatile LONG stop = 0;
    volatile LONG devices = 0;
    volatile LONG failures = 0;
};

DWORD WINAPI MakeThrowAwayDevices(void* argument) {
    Overlay& overlay = *static_cast<Overlay*>(argument);
    while (!overlay.stop) {
        ThreadDevice made;
        made.window = SmallWindow();
        CreateDeviceOnThread(&made);
        if (made.created != D3D_OK) InterlockedIncrement(&overlay.failures);
        Release(made);
        InterlockedIncrement(&overlay.devices);
        Sleep(5);
    }
    return 0;
}

// Devices made on another thread while the game draws its frames take
// nothing from the game's device: every frame but one that meets a
// throw-away's CreateDevice at the very moment draws the panel, the game's
// Reset succeeds (the panel's objects let go of the game's device, not of
// the throw-away's), and nothing faults.
TEST_F(HostedPlugin, ThrowAwayDevicesMadeDuringARaceLeaveThePanelOnTheGamesDevice) {
    for (int round = 0; round < kOverlayRounds; ++round) {
        SCOPED_TRACE(round);
        void* plugin = Create();
        ASSERT_NE(plugin, nullptr);
        SwitchTestModeOn(plugin);
        Scene scene = CreateScene();
        ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;
        ASSERT_GT(DrawGameFrame(scene), 0);

        Overlay overlay;
        HANDLE thread = CreateThread(nullptr, 0, MakeThrowAwayDevices, &overlay, 0, nullptr);
        ASSERT_NE(thread, nullptr);
        int frames = 0;
        int dark = 0;
        for (; frames < 2000 && overlay.devices < 8; ++frames) dark += DrawGameFrame(scene) > 0 ? 0 : 1;
        overlay.stop = 1;
        ASSERT_EQ(WaitForSingleObject(thread, 60000), WAIT_OBJECT_0);
        CloseHandle(thread);
        EXPECT_GE(overlay.devices, 8);
        EXPECT_EQ(overlay.failures, 0);
        EXPECT_LE(dark, overlay.devices) << "of " << frames << " frames";

        for (int frame = 0; frame < 3; ++frame) EXPECT_GT(DrawGameFrame(scene), 0) << "frame " << frame;
        D3DPRESENT_PARAMETERS parameters = GamePresentParameters(scene.window, 1024, 768, false);
        EXPECT_EQ(scene.device->Reset(&parameters), D3D_OK);
        EXPECT_GT(DrawGameFrame(scene), 0);
        // The panel was told of the game's Reset, not of a throw-away's.
        EXPECT_NE(ReadText(PluginsFolder() + "\\MorvelPlugin.log").find("The game's device was reset"),
                  std::string::npos);

        plugin_slots::DeletingDestructor(plugin, 1);
        Unload();
        DestroyScene(scene);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
        if (HasFailure()) return;
    }
}

// A change of screen mode: where the settings file does not set the scale
// and height, the panel follows the new height as it did the screen at
// start-up; where it sets them, it stays.
TEST_F(HostedPlugin, AResetToAnotherScreenHeightMovesThePanelUnlessTheFileSetsIt) {
    struct Case {
        const char* what;
        const char* file;
        bool follows;
    };
    const Case cases[] = {
        {"a file that sets neither", "[Misc]\r\n    FontHeight          = 17\r\n", true},
        {"a file that sets both",
         "[Dimension]\r\n    MorvelScale         = 1.0\r\n    MorvelLayoutY       = 580.0\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(ConfigPath(), std::ios::binary) << c.file;
        void* plugin = Create();
        ASSERT_NE(plugin, nullptr);
        SwitchTestModeOn(plugin);
        Scene scene = CreateScene();
        ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;

        // Laid out for 768 lines (no Tarnwick.ini): from line 580 to 756.
        BeginFrame(scene);
        CallEndScene(frameObject);
        EXPECT_EQ(EndFrameAndCountLitPixels(scene, 760), 0);

        // For 1080 lines: from line 815 to 1063.
        ASSERT_EQ(ResetScene(scene, 1440, 1080), D3D_OK);
        BeginFrame(scene);
        CallEndScene(frameObject);
        const int below = EndFrameAndCountLitPixels(scene, 800);
        if (c.follows) {
            EXPECT_GT(below, 0);
        } else {
            EXPECT_EQ(below, 0);
        }
        BeginFrame(scene);
        CallEndScene(frameObject);
        EXPECT_GT(EndFrameAndCountLitPixels(scene), 0);

        plugin_slots::DeletingDestructor(plugin, 1);
        Unload();
        DestroyScene(scene);
        EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
        RemoveConfig();
    }
}

}  // namespace

namespace {

// The settings file as a text editor saves it: the one line changed, and a
// write time later than any the plugin has seen.
void EditorSetsLayoutX(const std::string& value) {
    std::string text = ReadText(ConfigPath());
    const size_t at = text.find("MorvelLayoutX");
    const size_t equals = text.find('=', at);
    const size_t end = text.find_first_of(" \t;\r\n", text.find_first_not_of(" \t", equals + 1));
    text.replace(equals + 1, end - equals - 1, " " + value);
    std::ofstream(ConfigPath(), std::ios::binary | std::ios::trunc) << text;
    HANDLE file = CreateFileA(ConfigPath().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0,
                              nullptr);
    FILETIME now = {};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER later = {};
    later.LowPart = now.dwLowDateTime;
    later.HighPart = now.dwHighDateTime;
    later.QuadPart += 50000000ull;  // five seconds on
    now.dwLowDateTime = later.LowPart;
    now.dwHighDateTime = later.HighPart;
    SetFileTime(file, nullptr, nullptr, &now);
    CloseHandle(file);
}

// The Layout X value on a frame of the menu page, drawn once a look at the
// file is due again.
std::string LayoutXShownAfterASecond(void* plugin) {
    Sleep(1100);
    hostCalls.clear();
    plugin_slots::DrawMenuPage(plugin);
    std::string prefix = "DrawTextAt(270, 175, \"";
    for (const std::string& call : hostCalls)
        if (call.compare(0, prefix.size(), prefix) == 0) return call.substr(prefix.size(), call.size() - prefix.size() - 2);
    return "<none>";
}

TEST_F(HostedPlugin, ASettingsFileSavedByAnEditorIsLoadedAtTheMenuButNotInARace) {
    void* plugin = Create();
    ASSERT_NE(plugin, nullptr);
    Scene scene = CreateScene();
    ASSERT_TRUE(SUCCEEDED(scene.created)) << std::hex << scene.created;
    EXPECT_EQ(LayoutXShownAfterASecond(plugin), "30");

    // Saved while a race runs: the menu page drawn over it leaves it.
    SetHostGameState(1);
    DrawGameFrame(scene);
    EditorSetsLayoutX("123.0");
    EXPECT_EQ(LayoutXShownAfterASecond(plugin), "30");

    // Back at the game's menus: loaded at the next frame of the page.
    SetHostGameState(0);
    DrawGameFrame(scene);
    EXPECT_EQ(LayoutXShownAfterASecond(plugin), "123");

    // The plugin's own save is not loaded again: a change the menu made after
    // it stays.
    for (int i = 0; i < 5; ++i) plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);  // "Layout X" jumps to "Test"
    for (int i = 0; i < 8; ++i) plugin_slots::HandleMenuInput(plugin, 0, false, true, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, false, true);  // "Save Settings"
    EXPECT_EQ(ConfigValue(ReadText(ConfigPath()), "MorvelLayoutX"), "123.0");
    for (int i = 0; i < 3; ++i) plugin_slots::HandleMenuInput(plugin, 0, true, false, false, false, false);
    plugin_slots::HandleMenuInput(plugin, 0, false, false, false, true, false);  // Layout X + 10
    EXPECT_EQ(LayoutXShownAfterASecond(plugin), "133");
    EXPECT_EQ(LayoutXShownAfterASecond(plugin), "133");

    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0];
    plugin_slots::DeletingDestructor(plugin, 1);
    Unload();
    DestroyScene(scene);
    SetHostGameState(0);
}

}  // namespace

// The whole chain on Wine's own d3d9.dll: the create hook, the device hook
// and a host-style end-scene member function, with the procs' calls, the
// failure messages, and the entries given back at unload.
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fixtures.h"
#include "hook/chain.h"
#include "hook/detour.h"
#include "platform/log.h"
#include "platform/result.h"
#include "support/file_bytes.h"
#include "wine/support/chain_entries.h"
#include "wine/support/message_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// The copy is detached from the code, so a later patch shows up as a difference. Sixteen bytes
// must be readable at the address.
Bytes Snapshot(const void* code) {
    const uint8_t* bytes = static_cast<const uint8_t*>(code);
    return Bytes(bytes, bytes + 16);
}

// Decodes a near jump: E9 and a signed 32-bit distance counted from the end of the five-byte
// instruction. E9 FB 0F 00 00 at 0x1000 leads to 0x1000 + 5 + 0xFFB = 0x2000. An entry that begins
// with another byte gives null.
void* JumpTarget(const void* entry) {
    const uint8_t* bytes = static_cast<const uint8_t*>(entry);
    if (bytes[0] != 0xE9) return nullptr;
    int32_t offset;
    std::memcpy(&offset, bytes + 1, 4);
    return const_cast<uint8_t*>(bytes) + 5 + offset;
}

// Function pointers do not convert to void* on their own; the template does it for whatever
// signature a test hands in.
template <typename Function>
void* Code(Function* function) {
    return reinterpret_cast<void*>(function);
}

// What the procs were given.
std::vector<void*> initDevices;
int32_t initResult = 0;
// The sequence comes from the counter that TestEndScene also raises, so of two records the one
// with the smaller number ran first.
struct RenderCall {
    void* context;
    uint32_t sequence;
};
std::vector<RenderCall> renderCalls;
int32_t renderResult = 0;

// As the panel's does, the init proc cannot work without a device.
int32_t TestInitProc(void* device) {
    initDevices.push_back(device);
    return device ? initResult : E_FAIL;
}

// The order in which the reset procs and the real Reset ran.
std::vector<std::string> resetEvents;
void TestLostProc() { resetEvents.push_back("lost"); }
void TestResetProc() { resetEvents.push_back("reset"); }

int32_t TestRenderProc(void* context) {
    renderCalls.push_back({context, ++callSequence});
    int32_t result = renderResult;
    // The result is saved first, so the failure reaches this call and a further one would succeed.
    // A test that still counts a single call after more frames thereby shows that the chain
    // stopped calling the proc.
    renderResult = 0;  // fails at most once
    return result;
}

class HookChain : public testing::Test {
protected:
    static void SetUpTestSuite() {
        window = CreateWindowA("STATIC", "hook chain", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
        // Every entry of the chain's table, found as the chain finds it. The
        // methods' code is shared by every object of their kind.
        IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        IDirect3DDevice9* device = nullptr;
        ASSERT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), D3D_OK);
        for (size_t index = 0; index < ChainDetourCount; ++index) {
            entries[index] = ChainEntryOf(ChainDetourTable[index], direct3D, device, Code(&TestEndScene));
            ASSERT_NE(entries[index], nullptr) << ChainDetourTable[index].name;
            entriesBefore[index] = Snapshot(entries[index]);
        }
        // The table lies in d3d9.dll's image: every device's slot is this one.
        resetSlot = *reinterpret_cast<void***>(device) + ChainDetourTable[ResetDetour].slot;
        device->Release();
        direct3D->Release();
        createEntry = entries[CreateDetour];
        deviceEntry = entries[CreateDeviceDetour];
        resetEntry = entries[ResetDetour];
        createBefore = entriesBefore[CreateDetour];
        deviceBefore = entriesBefore[CreateDeviceDetour];
        resetBefore = entriesBefore[ResetDetour];
        endSceneBefore = entriesBefore[EndSceneDetour];
    }

    static void TearDownTestSuite() { DestroyWindow(window); }

    void SetUp() override {
        initDevices.clear();
        renderCalls.clear();
        initResult = 0;
        renderResult = 0;
        callSequence = 0;
        resetEvents.clear();
        endSceneSeen = {};
        SetEndSceneAddress(reinterpret_cast<uint32_t>(&TestEndScene));
        ASSERT_EQ(RegisterInitProc(TestInitProc), ChainResult::Done);
        ASSERT_EQ(RegisterRenderProc(TestRenderProc), ChainResult::Done);
        ASSERT_EQ(RegisterDeviceResetProcs(TestLostProc, TestResetProc), ChainResult::Done);
    }

    // Whatever a test left detoured comes back at unload, complete or not;
    // what the host made is released after that, as a game does.
    void TearDown() override {
        RemoveHooks();
        for (size_t index = 0; index < ChainDetourCount; ++index) {
            EXPECT_EQ(Snapshot(entries[index]), entriesBefore[index]) << ChainDetourTable[index].name;
        }
        if (device) device->Release();
        if (direct3D) direct3D->Release();
    }

    // The host's start: the create hook installed as the plugin does, then
    // the Direct3D object and a device on the given adapter made through the
    // detoured entries. Their results are kept for the test to check.
    void StartHost(UINT adapter = D3DADAPTER_DEFAULT, void* endScene = Code(&TestEndScene)) {
        SetEndSceneAddress(reinterpret_cast<uint32_t>(endScene));
        ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
        direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        created = CreateDevice(direct3D, adapter, &device);
    }

    // Built afresh for each call, because CreateDevice and Reset may write the values they chose,
    // such as the back buffer's size, into the structure.
    static D3DPRESENT_PARAMETERS Parameters() {
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.Windowed = TRUE;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        parameters.hDeviceWindow = window;
        return parameters;
    }

    // Static, so that SetUpTestSuite can use it without a fixture object; its parameters hide the
    // members of the same names. The out pointer is cleared first, so a failed creation leaves
    // null for TearDown to skip.
    static HRESULT CreateDevice(IDirect3D9* direct3D, UINT adapter, IDirect3DDevice9** device) {
        D3DPRESENT_PARAMETERS parameters = Parameters();
        *device = nullptr;
        return direct3D->CreateDevice(adapter, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, device);
    }

    IDirect3D9* direct3D = nullptr;
    IDirect3DDevice9* device = nullptr;
    HRESULT created = E_FAIL;
    // Stands for the host's object. It must reach beyond offset 244, because the render proc is
    // expected to receive the address hostObject + 244.
    uint8_t hostObject[512] = {};

    static void* entries[ChainDetourCount];
    static Bytes entriesBefore[ChainDetourCount];
    static void* createEntry;
    static void* deviceEntry;
    static void* resetEntry;
    static Bytes resetBefore;
    static Bytes createBefore;
    static Bytes deviceBefore;
    static Bytes endSceneBefore;
    static void** resetSlot;
    static HWND window;
};

void* HookChain::entries[ChainDetourCount] = {};
Bytes HookChain::entriesBefore[ChainDetourCount];
void* HookChain::createEntry = nullptr;
void* HookChain::deviceEntry = nullptr;
void* HookChain::resetEntry = nullptr;
Bytes HookChain::resetBefore;
Bytes HookChain::createBefore;
Bytes HookChain::deviceBefore;
Bytes HookChain::endSceneBefore;
void** HookChain::resetSlot = nullptr;
HWND HookChain::window = nullptr;

TEST_F(HookChain, FullChainRunsTheRenderProcBeforeEveryEndSceneAndComesOffWhole) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    EXPECT_EQ(JumpTarget(createEntry), Code(&Direct3DCreate9Hook));

    StartHost();
    EXPECT_EQ(JumpTarget(deviceEntry), Code(&CreateDeviceHook));
    ASSERT_EQ(created, D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{device}));
    EXPECT_NE(JumpTarget(Code(&TestEndScene)), nullptr);
    for (size_t index = 0; index < ChainDetourCount; ++index) {
        EXPECT_NE(Snapshot(entries[index]), entriesBefore[index]) << ChainDetourTable[index].name << " is not patched";
    }

    for (uint32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(CallEndScene(Code(&TestEndScene), hostObject, 0x1000 + frame, 0x2000), 0x3000 + frame);
        ASSERT_EQ(renderCalls.size(), frame);
        EXPECT_EQ(renderCalls.back().context, hostObject + 244);
        EXPECT_LT(renderCalls.back().sequence, endSceneSeen.sequence);

        // The host's function finds everything as its caller left it.
        EXPECT_EQ(endSceneSeen.ecx, reinterpret_cast<uint32_t>(hostObject));
        EXPECT_EQ(endSceneSeen.first, 0x1000 + frame);
        EXPECT_EQ(endSceneSeen.second, 0x2000u);
        EXPECT_EQ(endSceneSeen.returnAddress, reinterpret_cast<uint32_t>(&EndSceneReturnPoint));
        EXPECT_EQ(endSceneSeen.entryStack, endSceneCallerStack - 4);
        EXPECT_EQ(endSceneStackAfter, endSceneCallerStack + 8);
        EXPECT_EQ(endSceneSeen.eax, 0x11111111u);
        EXPECT_EQ(endSceneSeen.edx, 0x22222222u);
        EXPECT_EQ(endSceneSeen.ebx, 0x33333333u);
        EXPECT_EQ(endSceneSeen.esi, 0x44444444u);
        EXPECT_EQ(endSceneSeen.edi, 0x55555555u);
        EXPECT_EQ(endSceneSeen.callerFrame, 0x66666666u);
    }

    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
    EXPECT_EQ(Snapshot(createEntry), createBefore);
    EXPECT_EQ(Snapshot(deviceEntry), deviceBefore);
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneBefore);

    // Unhooked, the end scene runs alone.
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 3u);
    EXPECT_EQ(endSceneSeen.calls, 4u);
    EXPECT_TRUE(capture.boxes().empty());
}

TEST_F(HookChain, SecondObjectAndDevicePassThroughTheSameDetours) {
    MessageBoxCapture capture;
    StartHost();
    ASSERT_EQ(created, D3D_OK);
    Bytes deviceDetour = Snapshot(deviceEntry);
    Bytes endSceneDetour = Snapshot(Code(&TestEndScene));

    IDirect3D9* second = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(second, nullptr);
    IDirect3DDevice9* secondDevice = nullptr;
    ASSERT_EQ(CreateDevice(second, D3DADAPTER_DEFAULT, &secondDevice), D3D_OK);
    EXPECT_EQ(initDevices, (std::vector<void*>{device, secondDevice}));
    EXPECT_EQ(Snapshot(deviceEntry), deviceDetour);
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneDetour);
    EXPECT_TRUE(capture.boxes().empty());

    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(RemoveHooks(), ChainResult::Done);

    secondDevice->Release();
    second->Release();
}

TEST_F(HookChain, ResetIsToldBeforeAndAfterAndTheHostGetsItsResult) {
    MessageBoxCapture capture;
    StartLog("reset.log");
    StartHost();
    ASSERT_EQ(created, D3D_OK);
    EXPECT_EQ(JumpTarget(resetEntry), Code(&ResetHook));

    D3DPRESENT_PARAMETERS parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));

    // A resource of the default pool that nobody gave up makes the real
    // Reset fail: the host gets that failure, the panel no word after it.
    IDirect3DVertexBuffer9* held = nullptr;
    ASSERT_EQ(device->CreateVertexBuffer(64, D3DUSAGE_WRITEONLY, 0, D3DPOOL_DEFAULT, &held, nullptr), D3D_OK);
    resetEvents.clear();
    parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3DERR_INVALIDCALL);
    EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost"}));
    held->Release();
    resetEvents.clear();
    parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));

    // A device that the init proc was not last given has no panel to tell.
    IDirect3DDevice9* other = nullptr;
    ASSERT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &other), D3D_OK);
    resetEvents.clear();
    parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_TRUE(resetEvents.empty());
    other->Release();
    EXPECT_TRUE(capture.boxes().empty());
    EXPECT_EQ(RemoveHooks(), ChainResult::Done);

    // The log has each good Reset of the panel's device and the failure, once.
    StopLog();
    const std::string log = ReadFileBytes("reset.log");
    const std::string failed = "Reset failed (0x8876086C): no panel until a Reset succeeds.";
    const std::string good = "The game's device was reset: the panel draws again.";
    EXPECT_NE(log.find(failed), std::string::npos) << log;
    EXPECT_EQ(log.find(failed), log.rfind(failed)) << log;
    size_t goods = 0;
    for (size_t at = log.find(good); at != std::string::npos; at = log.find(good, at + 1)) ++goods;
    EXPECT_EQ(goods, 2u) << log;
}

TEST_F(HookChain, RenderProcThatFailsOnceGivesOneBoxAndTheHostGoesOn) {
    MessageBoxCapture capture;
    StartHost();
    ASSERT_EQ(created, D3D_OK);

    renderResult = -1;
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(CallEndScene(Code(&TestEndScene), hostObject, frame, 10), frame + 10);
        EXPECT_EQ(endSceneSeen.calls, frame);
        EXPECT_EQ(endSceneSeen.ecx, reinterpret_cast<uint32_t>(hostObject));
    }
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"RenderProc Failed.", "Error"}}));
    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
}

// What the chain cannot do is shown and left undone; the host receives
// exactly what the real calls gave it, and its frames still run.
TEST_F(HookChain, FailedInitProcLeavesTheDeviceToTheHost) {
    MessageBoxCapture capture;
    initResult = -1;
    StartHost();
    EXPECT_EQ(created, D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"InitProc Failed.", "Error"}}));

    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(endSceneSeen.calls, 1u);
    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
}

TEST_F(HookChain, FailedCreateDeviceGivesTheHostThePlatformsOwnResult) {
    MessageBoxCapture capture;
    StartHost(99);  // no such adapter
    EXPECT_EQ(created, D3DERR_INVALIDCALL);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{nullptr}));
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"InitProc Failed.", "Error"},
                                                         {"Failed Detour TNWEndScene.", "Error"}}));
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneBefore);

    // A later try of the host's succeeds, and the chain completes with it.
    capture.clear();
    ASSERT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), D3D_OK);
    EXPECT_EQ(initDevices, (std::vector<void*>{nullptr, device}));
    EXPECT_TRUE(capture.boxes().empty());
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
}

TEST_F(HookChain, EndSceneThatCannotBeDetouredLeavesTheDeviceToTheHost) {
    MessageBoxCapture capture;
    StartHost(D3DADAPTER_DEFAULT, Code(&ShortJumpFirstTarget));
    EXPECT_EQ(created, D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{device}));
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"Failed Detour TNWEndScene.", "Error"}}));
    EXPECT_EQ(ShortJumpFirstTarget(), 7);
    EXPECT_EQ(RemoveHooks(), ChainResult::NeverComplete);
}

int passThroughCalls = 0;
void* createDeviceOriginal = nullptr;
// A method called through its interface takes the object as a first, hidden argument, so a plain
// WINAPI function with self in front can receive the call and pass it on unchanged.
HRESULT WINAPI PassThroughCreateDevice(IDirect3D9* self, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    ++passThroughCalls;
    using Original = HRESULT(WINAPI*)(IDirect3D9*, UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                      IDirect3DDevice9**);
    return reinterpret_cast<Original>(createDeviceOriginal)(self, adapter, type, focus, flags, parameters, device);
}

// Bytes written over code for one test, as another program might write
// them; the code gets its own bytes back afterwards.
class WrittenCode {
public:
    WrittenCode(void* code, const Bytes& bytes) : entry_(code), saved_(Snapshot(code)) { Write(bytes); }
    ~WrittenCode() { Write(saved_); }

private:
    void Write(const Bytes& bytes) {
        DWORD previous = 0;
        VirtualProtect(entry_, bytes.size(), PAGE_EXECUTE_READWRITE, &previous);
        std::memcpy(entry_, bytes.data(), bytes.size());
        VirtualProtect(entry_, bytes.size(), previous, &previous);
        FlushInstructionCache(GetCurrentProcess(), entry_, bytes.size());
    }
    void* entry_;
    Bytes saved_;
};

int otherCreateCalls = 0;
void* otherCreateResume = nullptr;
IDirect3D9* WINAPI OtherCreate(UINT version) {
    ++otherCreateCalls;
    return reinterpret_cast<IDirect3D9*(WINAPI*)(UINT)>(otherCreateResume)(version);
}

// An overlay that hot-patched Direct3DCreate9 first: its jump in the padding
// before the entry, a short jump to it over the entry's mov edi, edi, and its
// way back at entry + 2. The plugin's detour takes the jump's place.
TEST_F(HookChain, Direct3DCreate9HotPatchedByAnotherFirstKeepsBothHooks) {
    MessageBoxCapture capture;
    StartLog("hot_patch.log");
    uint8_t* entry = static_cast<uint8_t*>(createEntry);
    ASSERT_EQ(Bytes(entry, entry + 2), (Bytes{0x8B, 0xFF})) << "Wine's entry is made for hot patching";
    otherCreateResume = entry + 2;
    const int32_t toOther = static_cast<int32_t>(reinterpret_cast<uintptr_t>(&OtherCreate)) -
                            static_cast<int32_t>(reinterpret_cast<uintptr_t>(entry));
    Bytes hotPatch = {0xE9, 0, 0, 0, 0, 0xEB, 0xF9};
    std::memcpy(hotPatch.data() + 1, &toOther, 4);
    {
        WrittenCode other(entry - 5, hotPatch);
        otherCreateCalls = 0;
        StartHost();
        EXPECT_TRUE(capture.boxes().empty());
        EXPECT_EQ(created, D3D_OK);
        EXPECT_EQ(initDevices, (std::vector<void*>{device}));
        EXPECT_EQ(otherCreateCalls, 1);
        // The short jump and what the other resumes at are untouched.
        EXPECT_EQ(JumpTarget(entry - 5), Code(&Direct3DCreate9Hook));
        EXPECT_EQ(Bytes(entry, entry + 2), (Bytes{0xEB, 0xF9}));
        EXPECT_EQ(Bytes(entry + 2, entry + 16), Bytes(createBefore.begin() + 2, createBefore.end()));

        EXPECT_EQ(RemoveHooks(), ChainResult::Done);
        EXPECT_EQ(Bytes(entry - 5, entry + 2), hotPatch);
        IDirect3D9* again = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(again, nullptr);
        again->Release();
        EXPECT_EQ(otherCreateCalls, 2);
    }
    StopLog();
    const std::string log = ReadFileBytes("hot_patch.log");
    char told[128];
    std::snprintf(told, sizeof told, "Direct3DCreate9 at 0x%08X was hooked by another program first (hot-patch form",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
    EXPECT_NE(log.find(told), std::string::npos) << log;
}

int otherResetCalls = 0;
void* resetOriginal = nullptr;
HRESULT WINAPI PassThroughReset(IDirect3DDevice9* self, D3DPRESENT_PARAMETERS* parameters) {
    ++otherResetCalls;
    using Original = HRESULT(WINAPI*)(IDirect3DDevice9*, D3DPRESENT_PARAMETERS*);
    return reinterpret_cast<Original>(resetOriginal)(self, parameters);
}

// An overlay's detour already sits on CreateDevice or on Reset: the
// plugin's stands over it, the panel gets the game's device, both hooks run,
// and the plugin, unloaded first, gives the other its jump back.
TEST_F(HookChain, CreateDeviceOrResetHookedByAnotherFirstKeepsBothHooks) {
    struct Case {
        const char* name;
        bool reset;  // else CreateDevice
    };
    for (const Case& c : {Case{"CreateDevice", false}, Case{"Reset", true}}) {
        MessageBoxCapture capture;
        StartLog("other_first.log");
        void* entry = c.reset ? resetEntry : deviceEntry;
        void*& original = c.reset ? resetOriginal : createDeviceOriginal;
        original = Detour(entry, c.reset ? Code(&PassThroughReset) : Code(&PassThroughCreateDevice), PatchKind::NearJump, 0);
        ASSERT_NE(original, nullptr) << c.name;
        Bytes foreign = Snapshot(entry);

        passThroughCalls = 0;
        otherResetCalls = 0;
        initDevices.clear();
        StartHost();
        EXPECT_TRUE(capture.boxes().empty()) << c.name;
        EXPECT_EQ(JumpTarget(entry), c.reset ? Code(&ResetHook) : Code(&CreateDeviceHook)) << c.name;
        ASSERT_EQ(created, D3D_OK) << c.name;
        EXPECT_EQ(passThroughCalls, c.reset ? 0 : 1) << c.name;
        EXPECT_EQ(initDevices, (std::vector<void*>{device})) << c.name;

        // A Reset goes through both hooks; the panel is told around it.
        resetEvents.clear();
        D3DPRESENT_PARAMETERS parameters = Parameters();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK) << c.name;
        EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"})) << c.name;
        EXPECT_EQ(otherResetCalls, c.reset ? 1 : 0) << c.name;

        EXPECT_EQ(RemoveHooks(), ChainResult::Done) << c.name;
        EXPECT_EQ(Snapshot(entry), foreign) << c.name;
        EXPECT_EQ(RemoveDetour(original), 1) << c.name;

        StopLog();
        const std::string log = ReadFileBytes("other_first.log");
        char told[96];
        std::snprintf(told, sizeof told, "%s at 0x%08X was hooked by another program first: E9 ", c.name,
                      static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)));
        EXPECT_NE(log.find(told), std::string::npos) << log;
        device->Release();
        device = nullptr;
        direct3D->Release();
        direct3D = nullptr;
    }
}

// A detour that cannot be placed is told once a run, though the game makes
// Direct3D objects and devices again and again; the log has the entry's
// bytes. The spoiled entries (returns that pop the arguments) are never run.
TEST_F(HookChain, DetourThatCannotBePlacedIsToldOnceARun) {
    struct Case {
        const char* box;
        const char* name;
        bool resetSpoiled;  // else CreateDevice
    };
    const Case cases[] = {
        {"Failed Detour CreateDevice.", "CreateDevice", false},
        {"Failed Detour Reset.", "Reset", true},
    };
    for (const Case& c : cases) {
        MessageBoxCapture capture;
        StartLog("refused.log");
        {
            void* entry = c.resetSpoiled ? resetEntry : deviceEntry;
            WrittenCode spoiled(entry, c.resetSpoiled ? Bytes{0xC2, 0x08, 0x00} : Bytes{0xC2, 0x20, 0x00});
            ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
            for (int round = 0; round < 3; ++round) {
                IDirect3D9* object = Direct3DCreate9(D3D_SDK_VERSION);
                ASSERT_NE(object, nullptr);
                if (c.resetSpoiled) {
                    IDirect3DDevice9* made = nullptr;
                    EXPECT_EQ(CreateDevice(object, D3DADAPTER_DEFAULT, &made), D3D_OK);
                    if (made) made->Release();
                }
                object->Release();
            }
            EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{c.box, "Error"}})) << c.name;
            // Without the Reset detour no device is handed to the panel.
            EXPECT_TRUE(initDevices.empty()) << c.name;
            RemoveHooks();
            StopLog();
            char told[160];
            std::snprintf(told, sizeof told, "%s could not be detoured (its first instructions cannot be moved); its "
                          "entry at 0x%08X holds C2 %02X 00 ", c.name,
                          static_cast<unsigned>(reinterpret_cast<uintptr_t>(entry)), c.resetSpoiled ? 0x08 : 0x20);
            const std::string log = ReadFileBytes("refused.log");
            EXPECT_NE(log.find(told), std::string::npos) << log;
            EXPECT_EQ(log.find(told), log.rfind(told)) << log;
        }
    }
}

TEST_F(HookChain, UnloadBeforeTheHostCreatedDirect3D) {
    ASSERT_EQ(InstallCreateHook(), ChainResult::Done);
    EXPECT_NE(Snapshot(createEntry), createBefore);
    EXPECT_EQ(RemoveHooks(), ChainResult::NeverComplete);
    EXPECT_EQ(Snapshot(createEntry), createBefore);
}

// An overlay's Reset, swapped into the devices' table of methods: it counts
// its calls and goes on to the function that the slot held before it. It
// begins as compiled hooks do (a frame set up and taken down again), so that
// it can be detoured as the real Reset is.
class OverlayReset {
public:
    explicit OverlayReset(void* next) : onward_(next) {
        code_ = static_cast<uint8_t*>(VirtualAlloc(nullptr, 4096, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE));
        // push ebp; mov ebp, esp; mov esp, ebp; pop ebp; inc dword [calls]; jmp dword [onward]
        uint8_t stub[] = {0x55, 0x8B, 0xEC, 0x8B, 0xE5, 0x5D, 0xFF, 0x05, 0, 0, 0, 0, 0xFF, 0x25, 0, 0, 0, 0};
        const uint32_t calls = reinterpret_cast<uint32_t>(&calls_);
        const uint32_t onward = reinterpret_cast<uint32_t>(&onward_);
        std::memcpy(stub + 8, &calls, 4);
        std::memcpy(stub + 14, &onward, 4);
        std::memset(code_, 0xCC, 32);
        std::memcpy(code_, stub, sizeof stub);
        written_ = Snapshot(code_);
    }
    ~OverlayReset() { Unload(); }
    OverlayReset(const OverlayReset&) = delete;
    OverlayReset& operator=(const OverlayReset&) = delete;

    // The overlay's library goes: its code is no longer mapped.
    void Unload() {
        if (code_) VirtualFree(code_, 0, MEM_RELEASE);
        code_ = nullptr;
    }
    void* code() const { return code_; }
    uint32_t calls() const { return calls_; }
    // Its code as the overlay wrote it.
    const Bytes& written() const { return written_; }

private:
    uint8_t* code_ = nullptr;
    volatile uint32_t calls_ = 0;
    void* onward_;
    Bytes written_;
};

// A function written into a slot of a table of methods for one test, as an
// overlay swaps it; the slot gets its own back when the overlay unhooks.
class SwappedSlot {
public:
    SwappedSlot(void** slot, void* function) : slot_(slot), saved_(*slot) { Write(function); }
    ~SwappedSlot() { Unhook(); }
    SwappedSlot(const SwappedSlot&) = delete;
    SwappedSlot& operator=(const SwappedSlot&) = delete;
    void Unhook() {
        if (hooked_) Write(saved_);
        hooked_ = false;
    }

private:
    void Write(void* function) {
        DWORD previous = 0;
        VirtualProtect(slot_, sizeof *slot_, PAGE_READWRITE, &previous);
        *slot_ = function;
        VirtualProtect(slot_, sizeof *slot_, previous, &previous);
    }
    void** slot_;
    void* saved_;
    bool hooked_ = true;
};

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t found = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
    return found;
}

// The overlay swapped Reset before the chain's detour was placed, so that
// detour stands on the overlay's code; the overlay then unhooks and its
// library goes. The next frame finds the real Reset back in the slot and
// detours it: the panel is told of the game's Resets again, and the unload
// gives back what is still there without touching the code that went.
TEST_F(HookChain, ResetSwappedInFirstAndGivenBackIsFollowedAndItsGoneCodeIsLeftAlone) {
    MessageBoxCapture capture;
    StartLog("follow_first.log");
    OverlayReset overlay(resetEntry);
    const unsigned overlayCode = static_cast<unsigned>(reinterpret_cast<uintptr_t>(overlay.code()));
    {
        SwappedSlot swapped(resetSlot, overlay.code());
        StartHost();
        ASSERT_EQ(created, D3D_OK);
        EXPECT_EQ(JumpTarget(overlay.code()), Code(&ResetHook));
        D3DPRESENT_PARAMETERS parameters = Parameters();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK);
        EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));
        EXPECT_EQ(overlay.calls(), 1u);
    }
    overlay.Unload();
    EXPECT_EQ(Snapshot(resetEntry), resetBefore) << "the real Reset is not detoured while the overlay's stood";

    // Frames follow the slot, once.
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    void* const follow = JumpTarget(resetEntry);
    EXPECT_NE(follow, nullptr) << "the real Reset is not detoured";
    EXPECT_NE(follow, Code(&ResetHook)) << "a second placement must call its own trampoline";
    const Bytes followed = Snapshot(resetEntry);
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(Snapshot(resetEntry), followed);

    resetEvents.clear();
    D3DPRESENT_PARAMETERS parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));

    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
    EXPECT_EQ(Snapshot(resetEntry), resetBefore);
    EXPECT_TRUE(capture.boxes().empty());
    StopLog();
    const std::string log = ReadFileBytes("follow_first.log");
    char line[160];
    std::snprintf(line, sizeof line, "Reset: the devices' table of methods now holds 0x%08X, detoured as well.",
                  static_cast<unsigned>(reinterpret_cast<uintptr_t>(resetEntry)));
    EXPECT_EQ(Occurrences(log, line), 1u) << log;
    std::snprintf(line, sizeof line,
                  "Unloading: Reset at 0x%08X is no longer mapped as code (the module that held it was unloaded): "
                  "nothing to give back.",
                  overlayCode);
    EXPECT_EQ(Occurrences(log, line), 1u) << log;
    EXPECT_EQ(Occurrences(log, "Unloading: Reset"), 1u) << log;
}

// Overlays that swap Reset after the chain's detour, one over the other,
// each calling the function it replaced. Each new function gets a placement
// of its own, up to the chain's few; a Reset that passes several of them on
// one thread tells the panel once. The slot put back to a function that the
// chain detoured already gets nothing new. The unload gives every placement
// its bytes back.
TEST_F(HookChain, ResetSwappedInAfterTheDetourIsFollowedAndTheResetToldOnce) {
    MessageBoxCapture capture;
    StartLog("follow_after.log");
    StartHost();
    ASSERT_EQ(created, D3D_OK);
    // Two more than the chain has placements for, besides its first.
    constexpr int kOverlays = 5;
    constexpr int kFollows = 3;
    std::vector<std::unique_ptr<OverlayReset>> overlays;
    std::vector<std::unique_ptr<SwappedSlot>> swaps;
    void* below = resetEntry;
    for (int index = 0; index < kOverlays; ++index) {
        SCOPED_TRACE(index);
        overlays.push_back(std::make_unique<OverlayReset>(below));
        swaps.push_back(std::make_unique<SwappedSlot>(resetSlot, overlays.back()->code()));
        below = overlays.back()->code();
        CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
        CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
        const bool placed = index < kFollows;
        EXPECT_EQ(Snapshot(below) != overlays.back()->written(), placed);
        if (placed) {
            EXPECT_NE(JumpTarget(below), Code(&ResetHook)) << "a placement must call its own trampoline";
        }

        resetEvents.clear();
        D3DPRESENT_PARAMETERS parameters = Parameters();
        EXPECT_EQ(device->Reset(&parameters), D3D_OK);
        EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));
        // Every overlay ran once a Reset since it came.
        for (int older = 0; older <= index; ++older) EXPECT_EQ(overlays[older]->calls(), uint32_t(index - older + 1));
    }

    // The newest overlays unhook: the slot goes back to a placed one.
    swaps[4]->Unhook();
    swaps[3]->Unhook();
    const Bytes third = Snapshot(overlays[2]->code());
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(Snapshot(overlays[2]->code()), third);
    resetEvents.clear();
    D3DPRESENT_PARAMETERS parameters = Parameters();
    EXPECT_EQ(device->Reset(&parameters), D3D_OK);
    EXPECT_EQ(resetEvents, (std::vector<std::string>{"lost", "reset"}));

    EXPECT_EQ(RemoveHooks(), ChainResult::Done);
    for (const auto& overlay : overlays) EXPECT_EQ(Snapshot(overlay->code()), overlay->written());
    for (int index = 2; index >= 0; --index) swaps[index]->Unhook();
    EXPECT_TRUE(capture.boxes().empty());
    StopLog();
    const std::string log = ReadFileBytes("follow_after.log");
    EXPECT_EQ(Occurrences(log, "Reset: the devices' table of methods now holds 0x"), uint32_t(kFollows + 1)) << log;
    EXPECT_EQ(Occurrences(log, ", detoured as well."), uint32_t(kFollows)) << log;
    EXPECT_EQ(Occurrences(log, "the plugin has no detour left for it"), 1u) << log;
}

}  // namespace

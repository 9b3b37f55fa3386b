// The whole chain on Wine's own d3d9.dll: the create hook, the device hook
// and a host-style end-scene member function, with the procs' calls, the
// failure messages, and the entries given back at unload.
#include <windows.h>
#include <d3d9.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "fixtures.h"
#include "hook/chain.h"
#include "hook/detour.h"
#include "platform/result.h"
#include "wine/support/message_capture.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Snapshot(const void* code) {
    const uint8_t* bytes = static_cast<const uint8_t*>(code);
    return Bytes(bytes, bytes + 16);
}

void* JumpTarget(const void* entry) {
    const uint8_t* bytes = static_cast<const uint8_t*>(entry);
    if (bytes[0] != 0xE9) return nullptr;
    int32_t offset;
    std::memcpy(&offset, bytes + 1, 4);
    return const_cast<uint8_t*>(bytes) + 5 + offset;
}

template <typename Function>
void* Code(Function* function) {
    return reinterpret_cast<void*>(function);
}

// What the procs were given.
std::vector<void*> initDevices;
int32_t initResult = 0;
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

int32_t TestRenderProc(void* context) {
    renderCalls.push_back({context, ++callSequence});
    int32_t result = renderResult;
    renderResult = 0;  // fails at most once
    return result;
}

class HookChain : public testing::Test {
protected:
    static void SetUpTestSuite() {
        createEntry = reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("d3d9.dll"), "Direct3DCreate9"));
        ASSERT_NE(createEntry, nullptr);
        IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
        ASSERT_NE(direct3D, nullptr);
        deviceEntry = (*reinterpret_cast<void***>(direct3D))[16];
        direct3D->Release();
        createBefore = Snapshot(createEntry);
        deviceBefore = Snapshot(deviceEntry);
        endSceneBefore = Snapshot(Code(&TestEndScene));
        window = CreateWindowA("STATIC", "hook chain", WS_OVERLAPPEDWINDOW, 0, 0, 320, 240, nullptr, nullptr,
                               GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(window, nullptr);
    }

    static void TearDownTestSuite() { DestroyWindow(window); }

    void SetUp() override {
        initDevices.clear();
        renderCalls.clear();
        initResult = 0;
        renderResult = 0;
        callSequence = 0;
        endSceneSeen = {};
        SetEndSceneAddress(reinterpret_cast<uint32_t>(&TestEndScene));
        ASSERT_EQ(RegisterInitProc(TestInitProc), 0);
        ASSERT_EQ(RegisterRenderProc(TestRenderProc), 0);
    }

    // Whatever a test left detoured comes back at unload, complete or not.
    void TearDown() override {
        RemoveHooks();
        EXPECT_EQ(Snapshot(createEntry), createBefore);
        EXPECT_EQ(Snapshot(deviceEntry), deviceBefore);
        EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneBefore);
    }

    static HRESULT CreateDevice(IDirect3D9* direct3D, UINT adapter, IDirect3DDevice9** device) {
        D3DPRESENT_PARAMETERS parameters = {};
        parameters.Windowed = TRUE;
        parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
        parameters.BackBufferFormat = D3DFMT_UNKNOWN;
        parameters.hDeviceWindow = window;
        *device = nullptr;
        return direct3D->CreateDevice(adapter, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                      &parameters, device);
    }

    static void* createEntry;
    static void* deviceEntry;
    static Bytes createBefore;
    static Bytes deviceBefore;
    static Bytes endSceneBefore;
    static HWND window;
};

void* HookChain::createEntry = nullptr;
void* HookChain::deviceEntry = nullptr;
Bytes HookChain::createBefore;
Bytes HookChain::deviceBefore;
Bytes HookChain::endSceneBefore;
HWND HookChain::window = nullptr;

TEST_F(HookChain, FullChainRunsTheRenderProcBeforeEveryEndSceneAndComesOffWhole) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), 0);
    EXPECT_EQ(JumpTarget(createEntry), Code(&Direct3DCreate9Hook));

    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    EXPECT_EQ(JumpTarget(deviceEntry), Code(&CreateDeviceHook));

    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), D3D_OK);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{device}));
    EXPECT_NE(JumpTarget(Code(&TestEndScene)), nullptr);

    uint8_t hostObject[512] = {};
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

    EXPECT_EQ(RemoveHooks(), 0);
    EXPECT_EQ(Snapshot(createEntry), createBefore);
    EXPECT_EQ(Snapshot(deviceEntry), deviceBefore);
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneBefore);

    // Unhooked, the end scene runs alone.
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 3u);
    EXPECT_EQ(endSceneSeen.calls, 4u);
    EXPECT_TRUE(capture.boxes().empty());

    device->Release();
    direct3D->Release();
}

TEST_F(HookChain, SecondObjectAndDevicePassThroughTheSameDetours) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), 0);
    IDirect3D9* first = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(first, nullptr);
    IDirect3DDevice9* firstDevice = nullptr;
    ASSERT_EQ(CreateDevice(first, D3DADAPTER_DEFAULT, &firstDevice), D3D_OK);
    Bytes deviceDetour = Snapshot(deviceEntry);
    Bytes endSceneDetour = Snapshot(Code(&TestEndScene));

    IDirect3D9* second = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(second, nullptr);
    IDirect3DDevice9* secondDevice = nullptr;
    ASSERT_EQ(CreateDevice(second, D3DADAPTER_DEFAULT, &secondDevice), D3D_OK);
    EXPECT_EQ(initDevices, (std::vector<void*>{firstDevice, secondDevice}));
    EXPECT_EQ(Snapshot(deviceEntry), deviceDetour);
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneDetour);
    EXPECT_TRUE(capture.boxes().empty());

    uint8_t hostObject[512] = {};
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(RemoveHooks(), 0);

    secondDevice->Release();
    second->Release();
    firstDevice->Release();
    first->Release();
}

TEST_F(HookChain, RenderProcThatFailsOnceGivesOneBoxAndTheHostGoesOn) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), 0);
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    IDirect3DDevice9* device = nullptr;
    ASSERT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), D3D_OK);

    renderResult = -1;
    uint8_t hostObject[512] = {};
    for (uint32_t frame = 1; frame <= 3; ++frame) {
        EXPECT_EQ(CallEndScene(Code(&TestEndScene), hostObject, frame, 10), frame + 10);
        EXPECT_EQ(endSceneSeen.calls, frame);
        EXPECT_EQ(endSceneSeen.ecx, reinterpret_cast<uint32_t>(hostObject));
    }
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"RenderProc Failed.", "Error"}}));
    EXPECT_EQ(RemoveHooks(), 0);

    device->Release();
    direct3D->Release();
}

TEST_F(HookChain, FailedInitProcFailsTheDeviceButTheFramesStillCome) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), 0);
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    initResult = -1;
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), E_FAIL);
    ASSERT_NE(device, nullptr);  // left in the out-argument
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"InitProc Failed.", "Error"}}));

    uint8_t hostObject[512] = {};
    CallEndScene(Code(&TestEndScene), hostObject, 1, 2);
    EXPECT_EQ(renderCalls.size(), 1u);
    EXPECT_EQ(RemoveHooks(), 0);

    device->Release();
    direct3D->Release();
}

TEST_F(HookChain, FailedCreateDeviceReportsTheInitProcAndTheEndScene) {
    MessageBoxCapture capture;
    ASSERT_EQ(InstallCreateHook(), 0);
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(CreateDevice(direct3D, 99, &device), E_FAIL);  // no such adapter
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{nullptr}));
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"InitProc Failed.", "Error"},
                                                         {"Failed Detour TNWEndScene.", "Error"}}));
    EXPECT_EQ(Snapshot(Code(&TestEndScene)), endSceneBefore);

    // Incomplete at unload: reported, yet both entries are given back
    // (checked in TearDown).
    EXPECT_EQ(RemoveHooks(), E_FAIL);
    direct3D->Release();
}

TEST_F(HookChain, EndSceneThatCannotBeDetouredFailsTheDevice) {
    MessageBoxCapture capture;
    SetEndSceneAddress(reinterpret_cast<uint32_t>(&JumpFirstTarget));
    ASSERT_EQ(InstallCreateHook(), 0);
    IDirect3D9* direct3D = Direct3DCreate9(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    IDirect3DDevice9* device = nullptr;
    EXPECT_EQ(CreateDevice(direct3D, D3DADAPTER_DEFAULT, &device), E_FAIL);
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(initDevices, (std::vector<void*>{device}));
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"Failed Detour TNWEndScene.", "Error"}}));
    EXPECT_EQ(RemoveHooks(), E_FAIL);

    device->Release();
    direct3D->Release();
}

int passThroughCalls = 0;
void* createDeviceOriginal = nullptr;
HRESULT WINAPI PassThroughCreateDevice(IDirect3D9* self, UINT adapter, D3DDEVTYPE type, HWND focus, DWORD flags,
                                       D3DPRESENT_PARAMETERS* parameters, IDirect3DDevice9** device) {
    ++passThroughCalls;
    using Original = HRESULT(WINAPI*)(IDirect3D9*, UINT, D3DDEVTYPE, HWND, DWORD, D3DPRESENT_PARAMETERS*,
                                      IDirect3DDevice9**);
    return reinterpret_cast<Original>(createDeviceOriginal)(self, adapter, type, focus, flags, parameters, device);
}

TEST_F(HookChain, CreateDeviceThatCannotBeDetouredLeavesTheHostWithoutAnObject) {
    MessageBoxCapture capture;
    // Someone else's detour already sits on CreateDevice.
    createDeviceOriginal = Detour(deviceEntry, Code(&PassThroughCreateDevice), PatchNearJump, 0);
    ASSERT_NE(createDeviceOriginal, nullptr);
    Bytes foreign = Snapshot(deviceEntry);

    ASSERT_EQ(InstallCreateHook(), 0);
    EXPECT_EQ(Direct3DCreate9(D3D_SDK_VERSION), nullptr);
    EXPECT_EQ(capture.boxes(), (std::vector<CapturedBox>{{"Failed Detour CreateDevice.", "Error"}}));
    EXPECT_EQ(Snapshot(deviceEntry), foreign);

    EXPECT_EQ(RemoveHooks(), E_FAIL);
    EXPECT_EQ(RemoveDetour(createDeviceOriginal), 1);
}

TEST_F(HookChain, UnloadBeforeTheHostCreatedDirect3D) {
    ASSERT_EQ(InstallCreateHook(), 0);
    EXPECT_NE(Snapshot(createEntry), createBefore);
    EXPECT_EQ(RemoveHooks(), E_FAIL);
    EXPECT_EQ(Snapshot(createEntry), createBefore);
}

}  // namespace

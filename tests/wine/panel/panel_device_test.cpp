// The panel on a real Direct3D 9 device: the drawers and the font are made
// with the arguments the panel asks for, one frame draws its texts where the
// layout put them, and the host's device is left as it was found.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstring>

#include "config/settings.h"
#include "panel/drawing.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"
#include "unit/panel/default_settings.h"
#include "wine/support/message_capture.h"

namespace {

constexpr UINT kWidth = 640;
constexpr UINT kHeight = 480;

HWND window = nullptr;
IDirect3D9* direct3d = nullptr;
IDirect3DDevice9* device = nullptr;

// A game whose objects hold only zeros, so that the frame's sampling reads
// this program's own memory and never whatever happens to lie at the game's
// fixed addresses here.
alignas(4) uint8_t gameObject[0x800];
alignas(4) uint8_t stageObject[0x20];
alignas(4) uint8_t physicsObject[0x10600];
alignas(4) uint8_t carInfoObject[0x200];

uint32_t HostAddress(const void* object) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(object)); }

ID3DXLine* AsLine(GraphicsLine* line) { return reinterpret_cast<ID3DXLine*>(line); }
ID3DXFont* AsFont(GraphicsFont* font) { return reinterpret_cast<ID3DXFont*>(font); }

ULONG References(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

class PanelOnDevice : public testing::Test {
protected:
    static void SetUpTestSuite() {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = "MorvelPanelTest";
        RegisterClassA(&windowClass);
        window = CreateWindowExA(0, "MorvelPanelTest", "panel", WS_OVERLAPPEDWINDOW, 0, 0, kWidth, kHeight, nullptr,
                                 nullptr, windowClass.hInstance, nullptr);
        direct3d = Direct3DCreate9(D3D_SDK_VERSION);
        if (!window || !direct3d) return;
        D3DPRESENT_PARAMETERS present = {};
        present.BackBufferWidth = kWidth;
        present.BackBufferHeight = kHeight;
        present.BackBufferFormat = D3DFMT_X8R8G8B8;
        present.BackBufferCount = 1;
        present.SwapEffect = D3DSWAPEFFECT_DISCARD;
        present.hDeviceWindow = window;
        present.Windowed = TRUE;
        direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                               &present, &device);
    }

    static void TearDownTestSuite() {
        if (device) device->Release();
        if (direct3d) direct3d->Release();
        if (window) DestroyWindow(window);
    }

    void SetUp() override {
        ASSERT_NE(device, nullptr) << "no Direct3D 9 device";
        UseDefaultSettings();
        ResetTestMode();
        telemetry = {};
        hostPointers = {HostAddress(gameObject), HostAddress(stageObject), HostAddress(physicsObject),
                        HostAddress(carInfoObject)};
    }

    void TearDown() override {
        ReleasePanel();
        ResetTestMode();
        EXPECT_TRUE(boxes.boxes().empty());
    }

    MessageBoxCapture boxes;
};

TEST_F(PanelOnDevice, InitCreatesTheDrawersAndTheFontAsAsked) {
    ASSERT_EQ(InitProc(device), 0);
    ASSERT_NE(panel.PanelLine, nullptr);
    ASSERT_NE(panel.BarLine, nullptr);
    ASSERT_NE(panel.BackLine, nullptr);
    ASSERT_NE(panel.PanelFont, nullptr);
    EXPECT_EQ(AsLine(panel.PanelLine)->GetWidth(), 176.0f);
    EXPECT_EQ(AsLine(panel.BarLine)->GetWidth(), 16.0f);
    EXPECT_EQ(AsLine(panel.BackLine)->GetWidth(), 16.0f);

    D3DXFONT_DESCA font = {};
    ASSERT_EQ(AsFont(panel.PanelFont)->GetDescA(&font), D3D_OK);
    EXPECT_EQ(font.Height, 17);
    EXPECT_EQ(font.Width, 0u);
    EXPECT_EQ(font.Weight, static_cast<UINT>(FW_BOLD));
    EXPECT_EQ(font.Italic, FALSE);
    EXPECT_EQ(font.CharSet, DEFAULT_CHARSET);
    EXPECT_EQ(font.PitchAndFamily, FIXED_PITCH);
    EXPECT_STREQ(font.FaceName, "Arial");

    // A refused width fails the build and leaves the width as it was.
    settings.GaugeWidth = 0;
    EXPECT_LT(BuildPanel(), 0);
    EXPECT_EQ(AsLine(panel.BarLine)->GetWidth(), 16.0f);
}

// Whether any pixel of the box is lit.
bool AnyLit(const D3DLOCKED_RECT& pixels, const RECT& box) {
    for (LONG y = box.top; y < box.bottom; ++y) {
        const auto* bytes = static_cast<const uint8_t*>(pixels.pBits) + y * pixels.Pitch;
        const auto* row = reinterpret_cast<const uint32_t*>(bytes);
        for (LONG x = box.left; x < box.right; ++x) {
            if ((row[x] & 0x00FFFFFF) != 0) return true;
        }
    }
    return false;
}

TEST_F(PanelOnDevice, TestFrameDrawsTheTextsInTheirBoxes) {
    ASSERT_EQ(InitProc(device), 0);
    TestMode.on = 1;

    ASSERT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0), D3D_OK);
    ASSERT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(RenderProc(nullptr), 0);
    ASSERT_EQ(device->EndScene(), D3D_OK);

    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    ASSERT_EQ(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer), D3D_OK);
    ASSERT_EQ(device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM, &copy, nullptr),
              D3D_OK);
    ASSERT_EQ(device->GetRenderTargetData(backBuffer, copy), D3D_OK);
    D3DLOCKED_RECT pixels = {};
    ASSERT_EQ(copy->LockRect(&pixels, nullptr, D3DLOCK_READONLY), D3D_OK);

    // White texts on black: the Gear label, the Time readout across its
    // gauge, the Clutch readout; nothing right of and below the panel.
    EXPECT_TRUE(AnyLit(pixels, RECT{40, 139, 140, 157}));
    EXPECT_TRUE(AnyLit(pixels, RECT{220, 119, 390, 137}));
    EXPECT_TRUE(AnyLit(pixels, RECT{320, 259, 390, 277}));
    EXPECT_FALSE(AnyLit(pixels, RECT{420, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)}));
    EXPECT_FALSE(AnyLit(pixels, RECT{0, 300, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)}));
    EXPECT_STREQ(GaugeSlots[Time].readout.text, "Time  00:00.000");

    copy->UnlockRect();
    copy->Release();
    backBuffer->Release();
}

TEST_F(PanelOnDevice, TheHostsDeviceIsBorrowedNotKept) {
    const ULONG before = References(device);
    ASSERT_EQ(InitProc(device), 0);
    ASSERT_EQ(BuildPanel(), 0);
    ASSERT_EQ(InitProc(device), 0);  // as for a further device
    ReleasePanel();
    EXPECT_EQ(panel.PanelFont, nullptr);
    EXPECT_EQ(panel.PanelLine, nullptr);
    EXPECT_EQ(References(device), before);
}

}  // namespace

// The panel on a real Direct3D 9 device with Wine's own D3DX, whose line
// drawers cannot draw: the drawers and the font are made with the arguments
// the panel asks for, a frame draws the whole panel batched where the layout
// put it, and the host's device is left as it was found.
#include <windows.h>
#include <d3d9.h>
#include <d3dx9.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "config/settings.h"
#include "panel/device_loss.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"
#include "unit/panel/default_settings.h"
#include "wine/support/game_device.h"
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
        CreateGameDevice(direct3d, window, kWidth, kHeight, false, &device);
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
    ASSERT_NE(LineFor(LineRole::Panel), nullptr);
    ASSERT_NE(LineFor(LineRole::Bar), nullptr);
    ASSERT_NE(LineFor(LineRole::Back), nullptr);
    ASSERT_NE(panel.objects.font, nullptr);
    EXPECT_EQ(AsLine(LineFor(LineRole::Panel))->GetWidth(), 176.0f);
    EXPECT_EQ(AsLine(LineFor(LineRole::Bar))->GetWidth(), 16.0f);
    EXPECT_EQ(AsLine(LineFor(LineRole::Back))->GetWidth(), 16.0f);

    D3DXFONT_DESCA font = {};
    ASSERT_EQ(AsFont(panel.objects.font)->GetDescA(&font), D3D_OK);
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
    EXPECT_EQ(AsLine(LineFor(LineRole::Bar))->GetWidth(), 16.0f);
}

// D3DX holds a face name of 31 characters; the settings allow 127, and a
// longer name must neither hang nor end the game: it is cut.
TEST_F(PanelOnDevice, AFaceNameLongerThanD3DXHoldsIsCut) {
    const std::string longName = "Arial" + std::string(122, 'x');
    std::memcpy(settings.FontName, longName.c_str(), longName.size() + 1);
    ASSERT_EQ(InitProc(device), 0);
    ASSERT_NE(panel.objects.font, nullptr);
    D3DXFONT_DESCA font = {};
    ASSERT_EQ(AsFont(panel.objects.font)->GetDescA(&font), D3D_OK);
    EXPECT_EQ(std::string(font.FaceName), longName.substr(0, 31));
}

// Whether any pixel of the box is lit.
bool AnyLit(const BackBufferPixels& buffer, const RECT& box) {
    for (LONG y = box.top; y < box.bottom; ++y) {
        for (LONG x = box.left; x < box.right; ++x) {
            if (buffer.at(x, y) != 0) return true;
        }
    }
    return false;
}

// One frame of the test display over a back buffer cleared to the colour.
BackBufferPixels DrawTestFrame(D3DCOLOR clear) {
    BackBufferPixels buffer;
    EXPECT_EQ(device->Clear(0, nullptr, D3DCLEAR_TARGET, clear, 1.0f, 0), D3D_OK);
    EXPECT_EQ(device->BeginScene(), D3D_OK);
    EXPECT_EQ(RenderProc(nullptr), 0);
    EXPECT_EQ(device->EndScene(), D3D_OK);
    EXPECT_TRUE(ReadBackBuffer(device, buffer));
    return buffer;
}

bool Near(uint32_t pixel, uint32_t colour) {
    for (int shift = 0; shift < 24; shift += 8) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((colour >> shift) & 0xFF);
        if (a - b > 2 || b - a > 2) return false;
    }
    return true;
}

TEST_F(PanelOnDevice, TestFrameDrawsTheTextsInTheirBoxes) {
    ASSERT_EQ(InitProc(device), 0);
    TestMode.on = 1;
    const BackBufferPixels pixels = DrawTestFrame(D3DCOLOR_XRGB(0, 0, 0));
    ASSERT_FALSE(pixels.pixels.empty());

    // White texts on black: the Gear label, the Time readout across its
    // gauge, the Clutch readout; nothing right of and below the panel.
    EXPECT_TRUE(AnyLit(pixels, RECT{40, 139, 140, 157}));
    EXPECT_TRUE(AnyLit(pixels, RECT{220, 119, 390, 137}));
    EXPECT_TRUE(AnyLit(pixels, RECT{320, 259, 390, 277}));
    EXPECT_FALSE(AnyLit(pixels, RECT{420, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)}));
    EXPECT_FALSE(AnyLit(pixels, RECT{0, 300, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)}));
    EXPECT_STREQ(GaugeSlots[Time].readout.text, "Time  00:00.000");
}

// Wine's line drawers fail every Draw, so the panel draws its strokes
// itself: the background darkens the view by its alpha, the bars and the lit
// shift-up lights show in their colours.
TEST_F(PanelOnDevice, StrokesShowWhereTheLineDrawersCannotDraw) {
    ASSERT_EQ(InitProc(device), 0);
    TestMode.on = 1;
    const D3DCOLOR grey = D3DCOLOR_XRGB(200, 200, 200);
    const BackBufferPixels pixels = DrawTestFrame(grey);
    ASSERT_FALSE(pixels.pixels.empty());
    EXPECT_TRUE(panel.batched.active);

    const uint32_t darkened = 200 - 200 * 0x44 / 255;  // 0x44000000 over grey
    EXPECT_TRUE(Near(pixels.at(34, 200), darkened * 0x010101u)) << std::hex << pixels.at(34, 200);
    EXPECT_TRUE(Near(pixels.at(48, 128), 0xCC1133)) << std::hex << pixels.at(48, 128);    // a lit light
    EXPECT_TRUE(Near(pixels.at(132, 148), 0x11CC33)) << std::hex << pixels.at(132, 148);  // the gear bar
    EXPECT_EQ(pixels.at(20, 200), grey & 0xFFFFFFu) << "left of the panel";
    EXPECT_EQ(pixels.at(410, 200), grey & 0xFFFFFFu) << "right of the panel";
}

// A panel 130 times its size: the font is made as tall as this 640 x 480
// screen, which D3DX can make, and the frame draws the panel over the
// screen, clipped, instead of taking the game down with it.
TEST_F(PanelOnDevice, APanelLargerThanTheScreenIsDrawnClipped) {
    settings.MorvelScale = 130.0f;
    ASSERT_EQ(InitProc(device), 0);
    D3DXFONT_DESCA font = {};
    ASSERT_EQ(AsFont(panel.objects.font)->GetDescA(&font), D3D_OK);
    EXPECT_EQ(font.Height, 480);
    TestMode.on = 1;
    const D3DCOLOR grey = D3DCOLOR_XRGB(200, 200, 200);
    for (int frame = 0; frame < 2; ++frame) {
        const BackBufferPixels pixels = DrawTestFrame(grey);
        ASSERT_FALSE(pixels.pixels.empty());
        EXPECT_EQ(pixels.at(320, 50), grey & 0xFFFFFFu) << "above the panel";
        EXPECT_NE(pixels.at(320, 300), grey & 0xFFFFFFu) << "the panel reaches across the screen";
    }
}

// The batched frame saves the device state it changes and puts it back, so
// that the host's next draw sees its own.
TEST_F(PanelOnDevice, TheHostsStatesSurviveABatchedFrame) {
    ASSERT_EQ(InitProc(device), 0);
    TestMode.on = 1;
    DrawTestFrame(D3DCOLOR_XRGB(0, 0, 0));  // the frame that finds the drawers cannot draw
    ASSERT_TRUE(panel.batched.active);

    struct State {
        D3DRENDERSTATETYPE state;
        DWORD value;
    };
    const State host[] = {{D3DRS_ALPHABLENDENABLE, FALSE}, {D3DRS_ZENABLE, D3DZB_TRUE},
                          {D3DRS_CULLMODE, D3DCULL_CW},     {D3DRS_SRCBLEND, D3DBLEND_ONE},
                          {D3DRS_LIGHTING, TRUE},           {D3DRS_SCISSORTESTENABLE, TRUE}};
    for (const State& s : host) ASSERT_EQ(device->SetRenderState(s.state, s.value), D3D_OK);
    ASSERT_EQ(device->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL), D3D_OK);
    ASSERT_EQ(device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE2X), D3D_OK);
    const RECT scissor = {0, 0, static_cast<LONG>(kWidth), static_cast<LONG>(kHeight)};
    ASSERT_EQ(device->SetScissorRect(&scissor), D3D_OK);

    DrawTestFrame(D3DCOLOR_XRGB(0, 0, 0));
    for (const State& s : host) {
        DWORD value = 0;
        ASSERT_EQ(device->GetRenderState(s.state, &value), D3D_OK);
        EXPECT_EQ(value, s.value) << "render state " << s.state;
    }
    DWORD fvf = 0, colourOp = 0;
    device->GetFVF(&fvf);
    device->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    EXPECT_EQ(fvf, static_cast<DWORD>(D3DFVF_XYZ | D3DFVF_NORMAL));
    EXPECT_EQ(colourOp, static_cast<DWORD>(D3DTOP_MODULATE2X));
    IDirect3DBaseTexture9* texture = nullptr;
    device->GetTexture(0, &texture);
    EXPECT_EQ(texture, nullptr);
    if (texture) texture->Release();

    // Back to the device's defaults for the other tests.
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, FALSE);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_ONE);
    device->SetRenderState(D3DRS_LIGHTING, TRUE);
    device->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
}

// The device is reset as a game resets it when its window changes: the
// batched way's objects let go of it before and take it up again after, so
// that the Reset succeeds and the next frame draws the whole panel.
TEST_F(PanelOnDevice, ABatchedPanelSurvivesAResetOfTheDevice) {
    ASSERT_EQ(InitProc(device), 0);
    TestMode.on = 1;
    DrawTestFrame(D3DCOLOR_XRGB(200, 200, 200));
    ASSERT_TRUE(panel.batched.active);

    PanelDeviceLost();
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(window, kWidth, kHeight, false);
    ASSERT_EQ(device->Reset(&parameters), D3D_OK);
    PanelDeviceReset();

    const BackBufferPixels pixels = DrawTestFrame(D3DCOLOR_XRGB(200, 200, 200));
    ASSERT_FALSE(pixels.pixels.empty());
    EXPECT_TRUE(Near(pixels.at(48, 128), 0xCC1133)) << std::hex << pixels.at(48, 128);
    bool light = false;  // the Gear label, white over its green bar
    for (LONG x = 40; x < 140; ++x) {
        const uint32_t p = pixels.at(x, 148);
        light = light || ((p >> 16) > 0xC0 && ((p >> 8) & 0xFF) > 0xC0 && (p & 0xFF) > 0xC0);
    }
    EXPECT_TRUE(light);
}

TEST_F(PanelOnDevice, TheHostsDeviceIsBorrowedNotKept) {
    const ULONG before = References(device);
    ASSERT_EQ(InitProc(device), 0);
    ASSERT_EQ(BuildPanel(), 0);
    ASSERT_EQ(InitProc(device), 0);  // as for a further device
    ReleasePanel();
    EXPECT_EQ(panel.objects.font, nullptr);
    EXPECT_EQ(LineFor(LineRole::Panel), nullptr);
    EXPECT_EQ(References(device), before);
}

}  // namespace

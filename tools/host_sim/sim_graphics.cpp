/*
 * Owns the host's window, its Direct3D 9 device and its fonts, draws the simulated game's pictures
 * and reads the finished frame back. The window comes first, because the device is created on it
 * with the size stored there. A frame runs from BeginHostFrame through the drawing calls to
 * EndHostScene and PresentHostFrame. Shapes end up in DrawStrip, which sets the device states
 * afresh, and texts in DrawHostTextInBox, which draws nothing when a font is absent.
 */
#include "sim_graphics.h"

#include <windows.h>

#include <d3dx9.h>

#include <cmath>
#include <cstring>

#include "wine/support/game_device.h"

namespace {

// The member order has to match VertexFvf: position with rhw, then colour. Positions are already
// in screen pixels, so no transform is applied to them.
struct Vertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
};
constexpr DWORD VertexFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

using CreateFontProc = HRESULT(WINAPI*)(IDirect3DDevice9*, INT, UINT, UINT, UINT, WINBOOL, DWORD, DWORD, DWORD,
                                        DWORD, const char*, ID3DXFont**);

HWND window = nullptr;
int screenWidth = 1024;
int screenHeight = 768;
IDirect3D9* direct3D = nullptr;
IDirect3DDevice9* device = nullptr;
HRESULT deviceResult = E_FAIL;
// Indexed by the value of HostTextStyle; the entries stay null when no D3DX library was found.
ID3DXFont* fonts[5] = {};

LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam) {
    // Passing the message on would make DefWindowProcA destroy the window.
    if (message == WM_CLOSE) return 0;  // the script decides when the host ends
    return DefWindowProcA(handle, message, wParam, lParam);
}

// The host's own texts go through a D3DX that is not the one beside the
// executable, so that under the stand-in only the plugin's texts are traced.
CreateFontProc HostCreateFont() {
    // The first library that loads and has the export is used. It is not freed, because the
    // returned function and the fonts made with it need its code.
    const char* libraries[] = {"d3dx9_42.dll", "d3dx9_41.dll", "d3dx9_40.dll", "d3dx9_43.dll"};
    for (const char* name : libraries) {
        HMODULE module = LoadLibraryA(name);
        if (!module) continue;
        void* found = reinterpret_cast<void*>(GetProcAddress(module, "D3DXCreateFontA"));
        if (found) return reinterpret_cast<CreateFontProc>(found);
    }
    return nullptr;
}

void CreateHostFonts() {
    CreateFontProc create = HostCreateFont();
    if (!create) return;
    // The order must follow the values of HostTextStyle, since DrawHostTextInBox uses them as the
    // index.
    const struct {
        int height;
        UINT weight;
    } styles[5] = {{15, FW_NORMAL}, {19, FW_BOLD}, {44, FW_HEAVY}, {13, FW_NORMAL}, {17, FW_NORMAL}};
    for (int i = 0; i < 5; ++i) {
        create(device, styles[i].height, 0, styles[i].weight, 1, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
               ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS, "Arial", &fonts[i]);
    }
}

// Called for each strip, so that a shape does not depend on the states left by text or by the
// plugin drawing on the same device. The earlier states are not put back.
void SetQuadStates() {
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetFVF(VertexFvf);
    device->SetTexture(0, nullptr);
    device->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    device->SetRenderState(D3DRS_LIGHTING, FALSE);
    device->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    device->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    device->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    device->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    // Colour and alpha both come from the vertex alone, which lets one path serve solid, graded
    // and translucent shapes.
    device->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    device->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    device->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
}

void DrawStrip(const Vertex* vertices, int count) {
    SetQuadStates();
    // A strip of n vertices makes n - 2 triangles, so count must be at least 3. The vertices are
    // consumed during the call and may live on the caller's stack.
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, count - 2, vertices, sizeof(Vertex));
}

// Blends the four 8-bit channels separately, with t from 0 to 1; adding 0.5 rounds to the nearest
// value. Alpha 60 and alpha 10 at t = 0.5 give 35.
D3DCOLOR Mix(D3DCOLOR a, D3DCOLOR b, float t) {
    auto channel = [&](int shift) {
        float x = ((a >> shift) & 0xFF) * (1.0f - t) + ((b >> shift) & 0xFF) * t;
        return static_cast<D3DCOLOR>(x + 0.5f) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

}  // namespace

bool CreateHostWindow(int width, int height, const char* title) {
    screenWidth = width;
    screenHeight = height;
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = WindowProcedure;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    windowClass.lpszClassName = "TarnwickHostSimulator";
    RegisterClassA(&windowClass);
    RECT frame = {0, 0, width, height};
    // Grows the rectangle by borders and title bar so that the client area keeps the requested
    // size. Its left and top can turn negative, hence the subtractions when the window is created.
    AdjustWindowRect(&frame, WS_OVERLAPPEDWINDOW, FALSE);
    window = CreateWindowExA(0, windowClass.lpszClassName, title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                             frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                             windowClass.hInstance, nullptr);
    if (!window) return false;
    ShowWindow(window, SW_SHOW);
    UpdateWindow(window);
    PumpMessages();
    return true;
}

bool CreateHostDevice(void* direct3DCreate9) {
    using CreateProc = IDirect3D9*(WINAPI*)(UINT);
    if (!direct3DCreate9) return false;
    // Stays set when a later step fails, so ReleaseHostDevice is still needed after a false
    // return.
    direct3D = reinterpret_cast<CreateProc>(direct3DCreate9)(D3D_SDK_VERSION);
    if (!direct3D) return false;
    HRESULT result = CreateGameDevice(direct3D, window, screenWidth, screenHeight, true, &device);
    // Kept even when the host goes on with the device despite a failure code, so that
    // HostDeviceResult can report it.
    deviceResult = result;
    if (FAILED(result) && !device) return false;
    // The plugin's hook may report a failure of its own while the device was
    // made; the host goes on with the device it has.
    if (!device) return false;
    CreateHostFonts();
    return true;
}

HRESULT ResetHostDevice() {
    if (!device) return D3DERR_INVALIDCALL;
    // D3DX fonts hold resources that have to be let go before Reset, which fails while such
    // resources exist.
    for (ID3DXFont* font : fonts) {
        if (font) font->OnLostDevice();
    }
    // Reset may change what it is given (a back buffer size of 0 is filled
    // in), so each Reset gets the parameters of the creation afresh.
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(window, screenWidth, screenHeight, true);
    HRESULT result = device->Reset(&parameters);
    // After a failed Reset the fonts stay in their lost state until a later call succeeds.
    if (SUCCEEDED(result)) {
        for (ID3DXFont* font : fonts) {
            if (font) font->OnResetDevice();
        }
    }
    return result;
}

void ReleaseHostDevice() {
    // The loop variable is a reference to the pointer, so the null goes into the array and a
    // second call finds nothing to release. Fonts go before the device, and the device before the
    // Direct3D object that made it.
    for (ID3DXFont*& font : fonts) {
        if (font) font->Release();
        font = nullptr;
    }
    if (device) device->Release();
    device = nullptr;
    if (direct3D) direct3D->Release();
    direct3D = nullptr;
}

IDirect3DDevice9* HostDevice() { return device; }
HRESULT HostDeviceResult() { return deviceResult; }
IDirect3D9* HostDirect3D() { return direct3D; }
int ScreenWidth() { return screenWidth; }
int ScreenHeight() { return screenHeight; }

void PumpMessages() {
    MSG message;
    // Empties the queue and returns without waiting, so the frame loop is not held up when no
    // messages are pending.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

bool BeginHostFrame() {
    if (!device) return false;
    device->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(20, 24, 32), 1.0f, 0);
    // False means that no scene was opened, so there is none for EndHostScene to close.
    return SUCCEEDED(device->BeginScene());
}

void EndHostScene() {
    if (device) device->EndScene();
}

void PresentHostFrame() {
    if (device) device->Present(nullptr, nullptr, nullptr, nullptr);
}

void FillBox(float x, float y, float width, float height, D3DCOLOR colour) {
    FillGradient(x, y, width, height, colour, colour);
}

void FillGradient(float x, float y, float width, float height, D3DCOLOR top, D3DCOLOR bottom) {
    // Empty and negative sizes draw nothing, which also covers outlines too low to have side bars.
    if (!device || width <= 0 || height <= 0) return;
    Vertex quad[4] = {{x, y, 0, 1, top}, {x + width, y, 0, 1, top},
                      {x, y + height, 0, 1, bottom}, {x + width, y + height, 0, 1, bottom}};
    DrawStrip(quad, 4);
}

// The strip needs its corners row by row; going round the outline instead would make the two
// triangles overlap and leave a gap.
void FillQuad(const float c[8], D3DCOLOR colour) {
    if (!device) return;
    // Corners in the order top left, top right, bottom left, bottom right.
    Vertex quad[4] = {{c[0], c[1], 0, 1, colour}, {c[2], c[3], 0, 1, colour},
                      {c[4], c[5], 0, 1, colour}, {c[6], c[7], 0, 1, colour}};
    DrawStrip(quad, 4);
}

void DrawFrameOutline(float x, float y, float width, float height, float t, D3DCOLOR colour) {
    FillBox(x, y, width, t, colour);
    FillBox(x, y + height - t, width, t, colour);
    // The side bars start below the top bar and are shortened by both bars, so the corners are not
    // painted twice, which would show in a translucent colour.
    FillBox(x, y + t, t, height - 2 * t, colour);
    FillBox(x + width - t, y + t, t, height - 2 * t, colour);
}

void DrawHostText(float x, float y, const char* text, HostTextStyle style, D3DCOLOR colour) {
    // DT_NOCLIP lets the text run past the box, so only its left and top matter here.
    RECT box = {static_cast<LONG>(std::lround(x)), static_cast<LONG>(std::lround(y)), screenWidth, screenHeight};
    DrawHostTextInBox(box, text, style, colour, DT_LEFT | DT_TOP | DT_NOCLIP);
}

void DrawHostTextInBox(const RECT& box, const char* text, HostTextStyle style, D3DCOLOR colour, DWORD format) {
    ID3DXFont* font = fonts[static_cast<int>(style)];
    if (!font || !text) return;
    // DrawTextA takes a rectangle it may write to, for example with DT_CALCRECT, so it works on a
    // copy and the caller's box is unchanged.
    RECT copy = box;
    font->DrawTextA(nullptr, text, -1, &copy, format, colour);
}

void DrawRallyView(float distance, float curve, bool replay) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    const float horizon = h * 0.42f;
    FillGradient(0, 0, w, horizon, D3DCOLOR_XRGB(58, 104, 170), D3DCOLOR_XRGB(196, 214, 230));
    // Far hills, shifted a little with the bend of the road.
    float shift = -curve * w * 0.05f;
    // The hills start left of the screen and end right of it, so the sideways shift of at most a
    // twentieth of the width opens no gap. The remainder in the height depends on i alone, which
    // keeps the skyline the same from frame to frame.
    for (int i = -1; i < 7; ++i) {
        float left = i * w / 5.0f + shift;
        float peak = horizon - h * (0.06f + 0.05f * ((i * 37 + 11) % 5) / 4.0f);
        float hill[8] = {left + w * 0.1f, peak, left + w * 0.12f, peak, left - w * 0.05f, horizon,
                         left + w * 0.3f, horizon};
        FillQuad(hill, D3DCOLOR_XRGB(70, 96, 82));
    }
    FillGradient(0, horizon, w, h - horizon, D3DCOLOR_XRGB(86, 112, 60), D3DCOLOR_XRGB(60, 84, 38));
    // The road in bands from the horizon down; each band's depth gives its
    // width, the bend and the stripes that run past.
    const int bands = 90;
    for (int band = 0; band < bands; ++band) {
        float p0 = static_cast<float>(band) / bands;
        float p1 = static_cast<float>(band + 1) / bands;
        auto rowY = [&](float p) { return horizon + (h - horizon) * p; };
        // p runs from 0 at the horizon to 1 at the bottom. The bend moves the road by up to 0.35
        // of the width at the horizon and fades to nothing at the bottom, so the road always meets
        // the car in the middle.
        auto centre = [&](float p) { return w * 0.5f + curve * (1.0f - p) * (1.0f - p) * w * 0.35f; };
        auto half = [&](float p) { return w * (0.012f + 0.55f * p); };
        // Falls from about 32 in the first band to about 0.5 in the last. The small constant keeps
        // the value limited near the horizon.
        float depth = 1.0f / (p0 + p1 + 0.02f);
        // The pattern has a period of 2 and distance counts a quarter, so the stripes repeat after
        // 8 m of driving.
        bool stripe = std::fmod(depth * 6.0f + distance * 0.25f, 2.0f) < 1.0f;
        float y0 = rowY(p0), y1 = rowY(p1);
        float shoulder = 1.18f;
        // The verge is drawn wider than the road and before it, so only its outer edges remain
        // visible.
        float verge[8] = {centre(p0) - half(p0) * shoulder, y0, centre(p0) + half(p0) * shoulder, y0,
                          centre(p1) - half(p1) * shoulder, y1, centre(p1) + half(p1) * shoulder, y1};
        FillQuad(verge, stripe ? D3DCOLOR_XRGB(150, 132, 104) : D3DCOLOR_XRGB(124, 108, 86));
        float road[8] = {centre(p0) - half(p0), y0, centre(p0) + half(p0), y0,
                         centre(p1) - half(p1), y1, centre(p1) + half(p1), y1};
        FillQuad(road, stripe ? D3DCOLOR_XRGB(168, 150, 122) : D3DCOLOR_XRGB(160, 142, 114));
        if (stripe) {
            float mark = 0.03f;
            float line[8] = {centre(p0) - half(p0) * mark, y0, centre(p0) + half(p0) * mark, y0,
                             centre(p1) - half(p1) * mark, y1, centre(p1) + half(p1) * mark, y1};
            FillQuad(line, D3DCOLOR_XRGB(222, 214, 196));
        }
    }
    // Bonnet of the car at the bottom of the view.
    float bonnet[8] = {w * 0.18f, h * 0.9f, w * 0.82f, h * 0.9f, 0, h, w, h};
    FillQuad(bonnet, D3DCOLOR_XRGB(28, 52, 120));
    FillGradient(w * 0.3f, h * 0.905f, w * 0.4f, h * 0.02f, D3DCOLOR_ARGB(90, 255, 255, 255),
                 D3DCOLOR_ARGB(0, 255, 255, 255));
    if (replay) {
        DrawHostText(w - 150, 20, "REPLAY", HostTextStyle::Large, D3DCOLOR_XRGB(255, 64, 48));
    }
}

void DrawMenuBackdrop(const char* heading) {
    const float w = static_cast<float>(screenWidth);
    const float h = static_cast<float>(screenHeight);
    FillGradient(0, 0, w, h, D3DCOLOR_XRGB(16, 30, 58), D3DCOLOR_XRGB(6, 10, 22));
    for (int i = 0; i < 12; ++i) {
        // Twelve lines from 0.55 to 0.935 of the height, growing thicker from 1 to 4.3 pixels
        // while their alpha falls from 60 to 10.
        float y = h * (0.55f + 0.035f * i);
        FillBox(0, y, w, 1.0f + i * 0.3f, Mix(D3DCOLOR_ARGB(60, 90, 140, 220), D3DCOLOR_ARGB(10, 90, 140, 220),
                                              i / 11.0f));
    }
    DrawHostText(w - 330, h - 70, "TARNWICK", HostTextStyle::Title, D3DCOLOR_ARGB(120, 220, 230, 255));
    if (heading) DrawHostText(w - 330, h - 86, heading, HostTextStyle::Tiny, D3DCOLOR_ARGB(160, 220, 230, 255));
}

// Gives three bytes per pixel without padding, the layout WritePng takes. The outputs are left
// alone when there is no device or the read fails.
bool CaptureBackBuffer(std::vector<uint8_t>& rgb, int& width, int& height) {
    BackBufferPixels buffer;
    if (!device || !ReadBackBuffer(device, buffer)) return false;
    width = static_cast<int>(buffer.width);
    height = static_cast<int>(buffer.height);
    rgb.resize(buffer.pixels.size() * 3);
    for (size_t i = 0; i < buffer.pixels.size(); ++i) {
        const uint32_t pixel = buffer.pixels[i];
        // Red sits in bits 16 to 23 of the pixel, green and blue below it; the top byte is
        // dropped.
        rgb[i * 3 + 0] = static_cast<uint8_t>(pixel >> 16);
        rgb[i * 3 + 1] = static_cast<uint8_t>(pixel >> 8);
        rgb[i * 3 + 2] = static_cast<uint8_t>(pixel);
    }
    return true;
}

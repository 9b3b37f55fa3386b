#pragma once
// The host's window, its Direct3D 9 device, and its own drawing: the rally
// view, the menu backdrop, the host's texts, boxes and selection bar.
#include <d3d9.h>

#include <cstdint>
#include <vector>

bool CreateHostWindow(int width, int height, const char* title);
// Creates the Direct3D object through the given Direct3DCreate9 (the entry
// that the plugin may have detoured) and then the device.
bool CreateHostDevice(void* direct3DCreate9);
void ReleaseHostDevice();
// What a game does when it gets its device back after Alt+Tab from full
// screen: its own D3DX objects give the device up, Reset with the parameters
// the device was created with, and the objects take it again after a Reset
// that succeeded. Returns Reset's result.
HRESULT ResetHostDevice();
IDirect3DDevice9* HostDevice();
// What the host's CreateDevice call returned.
HRESULT HostDeviceResult();
IDirect3D9* HostDirect3D();
int ScreenWidth();
int ScreenHeight();
void PumpMessages();

bool BeginHostFrame();
void EndHostScene();
void PresentHostFrame();

// Screen-space boxes in pixels; colours 0xAARRGGBB, blended.
void FillBox(float x, float y, float width, float height, D3DCOLOR colour);
void FillGradient(float x, float y, float width, float height, D3DCOLOR top, D3DCOLOR bottom);
void FillQuad(const float corners[8], D3DCOLOR colour);
void DrawFrameOutline(float x, float y, float width, float height, float thickness, D3DCOLOR colour);

enum class HostTextStyle { Small = 0, Large = 1, Title = 2, Tiny = 3, Note = 4 };
void DrawHostText(float x, float y, const char* text, HostTextStyle style, D3DCOLOR colour);
void DrawHostTextInBox(const RECT& box, const char* text, HostTextStyle style, D3DCOLOR colour, DWORD format);

// The rally view from the driver's seat: distance in metres moves the road,
// curve (-1 to 1) bends it.
void DrawRallyView(float distance, float curve, bool replay);
void DrawMenuBackdrop(const char* heading);

// The back buffer as rows of RGB bytes, top row first.
bool CaptureBackBuffer(std::vector<uint8_t>& rgb, int& width, int& height);

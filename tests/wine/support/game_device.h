#pragma once
// The Direct3D 9 device as the game makes it, for the Wine tests, the hosted
// tests and the host simulator alike, and a look at its back buffer.
#include <windows.h>

#include <d3d9.h>

#include <cstdint>
#include <vector>

// A windowed device on the window: an X8R8G8B8 back buffer of the given
// size, discarded on Present, presented at once, software vertex processing;
// with a 24-bit depth and 8-bit stencil buffer when asked. The parameters
// are those a Reset of the device takes too.
D3DPRESENT_PARAMETERS GamePresentParameters(HWND window, UINT width, UINT height, bool depthStencil);
HRESULT CreateGameDevice(IDirect3D9* direct3d, HWND window, UINT width, UINT height, bool depthStencil,
                         IDirect3DDevice9** device);

// The back buffer: its pixels as 0x00RRGGBB words, top row first.
struct BackBufferPixels {
    UINT width = 0;
    UINT height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(UINT x, UINT y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};
bool ReadBackBuffer(IDirect3DDevice9* device, BackBufferPixels& out);

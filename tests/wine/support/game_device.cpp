/*
 * Builds a windowed Direct3D 9 device and copies its back buffer into plain memory, where a test
 * can look at single pixels. The presentation parameters come from one function, so a device can
 * be created and later Reset with the same settings. Read the buffer after drawing and before any
 * Present, because the discard swap effect leaves its content undefined afterwards.
 */
#include "game_device.h"

D3DPRESENT_PARAMETERS GamePresentParameters(HWND window, UINT width, UINT height, bool depthStencil) {
    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = width;
    parameters.BackBufferHeight = height;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = window;
    parameters.Windowed = TRUE;
    parameters.EnableAutoDepthStencil = depthStencil ? TRUE : FALSE;
    parameters.AutoDepthStencilFormat = depthStencil ? D3DFMT_D24S8 : D3DFMT_UNKNOWN;
    parameters.PresentationInterval = D3DPRESENT_INTERVAL_IMMEDIATE;
    return parameters;
}

HRESULT CreateGameDevice(IDirect3D9* direct3d, HWND window, UINT width, UINT height, bool depthStencil,
                         IDirect3DDevice9** device) {
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(window, width, height, depthStencil);
    return direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window, D3DCREATE_SOFTWARE_VERTEXPROCESSING,
                                  &parameters, device);
}

bool ReadBackBuffer(IDirect3DDevice9* device, BackBufferPixels& out) {
    IDirect3DSurface9* backBuffer = nullptr;
    if (FAILED(device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer))) return false;
    D3DSURFACE_DESC desc = {};
    backBuffer->GetDesc(&desc);
    IDirect3DSurface9* copy = nullptr;
    D3DLOCKED_RECT locked = {};
    // GetRenderTargetData needs a system-memory surface of the same size and format, hence the
    // values from desc. The chain stops at the first failure, so locked is filled in only when ok
    // is true.
    bool ok = SUCCEEDED(device->CreateOffscreenPlainSurface(desc.Width, desc.Height, desc.Format, D3DPOOL_SYSTEMMEM,
                                                            &copy, nullptr)) &&
              SUCCEEDED(device->GetRenderTargetData(backBuffer, copy)) &&
              SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY));
    if (ok) {
        out.width = desc.Width;
        out.height = desc.Height;
        out.pixels.resize(static_cast<size_t>(desc.Width) * desc.Height);
        for (UINT y = 0; y < desc.Height; ++y) {
            // Pitch counts bytes and may exceed the row's own 4 * width, 2560 for 640 pixels, so
            // rows are stepped by it and not by the width.
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                static_cast<size_t>(y) * locked.Pitch);
            uint32_t* to = &out.pixels[static_cast<size_t>(y) * desc.Width];
            // The top byte of X8R8G8B8 has no defined value; clearing it lets callers compare
            // whole words, with black as 0.
            for (UINT x = 0; x < desc.Width; ++x) to[x] = row[x] & 0x00FFFFFFu;
        }
        copy->UnlockRect();
    }
    // Runs on failure too, when copy may still be null. GetBackBuffer added a reference, and one
    // still held would make a later Reset fail.
    if (copy) copy->Release();
    backBuffer->Release();
    return ok;
}

#include "hosted/plugin/scene.h"

#include <cstdint>

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

}  // namespace

Scene CreateScene() {
    Scene scene;
    scene.window = CreateWindowExA(0, "STATIC", "hosted plugin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth,
                                   kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    scene.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!scene.window || !scene.direct3d) return scene;

    D3DPRESENT_PARAMETERS parameters = {};
    parameters.BackBufferWidth = kWidth;
    parameters.BackBufferHeight = kHeight;
    parameters.BackBufferFormat = D3DFMT_X8R8G8B8;
    parameters.BackBufferCount = 1;
    parameters.SwapEffect = D3DSWAPEFFECT_DISCARD;
    parameters.hDeviceWindow = scene.window;
    parameters.Windowed = TRUE;
    scene.created = scene.direct3d->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, scene.window,
                                                 D3DCREATE_SOFTWARE_VERTEXPROCESSING, &parameters, &scene.device);
    return scene;
}

void DestroyScene(Scene& scene) {
    if (scene.device) scene.device->Release();
    if (scene.direct3d) scene.direct3d->Release();
    if (scene.window) DestroyWindow(scene.window);
    scene = Scene();
}

void BeginFrame(Scene& scene) {
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    scene.device->BeginScene();
}

int EndFrameAndCountLitPixels(Scene& scene) {
    scene.device->EndScene();
    IDirect3DSurface9* backBuffer = nullptr;
    IDirect3DSurface9* copy = nullptr;
    int lit = -1;
    if (SUCCEEDED(scene.device->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer)) &&
        SUCCEEDED(scene.device->CreateOffscreenPlainSurface(kWidth, kHeight, D3DFMT_X8R8G8B8, D3DPOOL_SYSTEMMEM,
                                                            &copy, nullptr)) &&
        SUCCEEDED(scene.device->GetRenderTargetData(backBuffer, copy))) {
        D3DLOCKED_RECT locked;
        if (SUCCEEDED(copy->LockRect(&locked, nullptr, D3DLOCK_READONLY))) {
            lit = 0;
            for (UINT y = 0; y < kHeight; ++y) {
                const uint32_t* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(locked.pBits) +
                                                                        y * locked.Pitch);
                for (UINT x = 0; x < kWidth; ++x)
                    if (row[x] & 0x00FFFFFFu) ++lit;
            }
            copy->UnlockRect();
        }
    }
    if (copy) copy->Release();
    if (backBuffer) backBuffer->Release();
    return lit;
}

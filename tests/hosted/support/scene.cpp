#include "hosted/support/scene.h"

#include <cstdint>

#include "wine/support/game_device.h"

Scene CreateScene() {
    Scene scene;
    scene.window = CreateWindowExA(0, "STATIC", "game", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kSceneWidth,
                                   kSceneHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    scene.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    if (!scene.window || !scene.direct3d) return scene;

    scene.created = CreateGameDevice(scene.direct3d, scene.window, kSceneWidth, kSceneHeight, false, &scene.device);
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

// Every pixel of the back buffer, whatever size a Reset gave it.
constexpr LONG kAnyEdge = 0x7FFFFFFF;

int EndFrameAndCountLitPixels(Scene& scene) {
    const RECT everywhere = {0, 0, kAnyEdge, kAnyEdge};
    return EndFrameAndCountLitPixels(scene, everywhere);
}

int EndFrameAndCountLitPixels(Scene& scene, unsigned firstRow) {
    const RECT below = {0, static_cast<LONG>(firstRow), kAnyEdge, kAnyEdge};
    return EndFrameAndCountLitPixels(scene, below);
}

int EndFrameAndCountLitPixels(Scene& scene, const RECT& area) {
    scene.device->EndScene();
    BackBufferPixels buffer;
    if (!ReadBackBuffer(scene.device, buffer)) return -1;
    int lit = 0;
    for (LONG y = area.top; y < area.bottom && y < static_cast<LONG>(buffer.height); ++y)
        for (LONG x = area.left; x < area.right && x < static_cast<LONG>(buffer.width); ++x)
            lit += buffer.at(x, y) != 0 ? 1 : 0;
    return lit;
}

HRESULT ResetScene(Scene& scene, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(scene.window, width, height, false);
    return scene.device->Reset(&parameters);
}

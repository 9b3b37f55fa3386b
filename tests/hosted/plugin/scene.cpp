#include "hosted/plugin/scene.h"

#include <cstdint>

#include "wine/support/game_device.h"

namespace {

constexpr UINT kWidth = 1024;
constexpr UINT kHeight = 768;

}  // namespace

Scene CreateScene() {
    Scene scene;
    scene.window = CreateWindowExA(0, "STATIC", "hosted plugin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, kWidth,
                                   kHeight, nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
    scene.direct3d = Direct3DCreate9(D3D_SDK_VERSION);
    // On this path created keeps its initial E_FAIL, and DestroyScene can still clean up the half
    // that exists.
    if (!scene.window || !scene.direct3d) return scene;

    scene.created = CreateGameDevice(scene.direct3d, scene.window, kWidth, kHeight, false, &scene.device);
    return scene;
}

void DestroyScene(Scene& scene) {
    if (scene.device) scene.device->Release();
    if (scene.direct3d) scene.direct3d->Release();
    if (scene.window) DestroyWindow(scene.window);
    // Resetting the pointers makes a second call do nothing.
    scene = Scene();
}

void BeginFrame(Scene& scene) {
    scene.device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    scene.device->BeginScene();
}

int EndFrameAndCountLitPixels(Scene& scene, unsigned firstRow) {
    scene.device->EndScene();
    BackBufferPixels buffer;
    if (!ReadBackBuffer(scene.device, buffer)) return -1;
    int lit = 0;
    for (size_t at = static_cast<size_t>(firstRow) * buffer.width; at < buffer.pixels.size(); ++at)
        lit += buffer.pixels[at] != 0 ? 1 : 0;
    return lit;
}

HRESULT ResetScene(Scene& scene, UINT width, UINT height) {
    D3DPRESENT_PARAMETERS parameters = GamePresentParameters(scene.window, width, height, false);
    return scene.device->Reset(&parameters);
}

#include "hosted/support/game_frame.h"

#include "hosted/support/host_image.h"

void GameFrame(IDirect3DDevice9* device) {
    device->Clear(0, nullptr, D3DCLEAR_TARGET, D3DCOLOR_XRGB(0, 0, 0), 1.0f, 0);
    device->BeginScene();
    CallEndScene(frameObject);
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

int LitGameFrame(Scene& scene) {
    BeginFrame(scene);
    CallEndScene(frameObject);
    const int lit = EndFrameAndCountLitPixels(scene);
    scene.device->Present(nullptr, nullptr, nullptr, nullptr);
    return lit;
}

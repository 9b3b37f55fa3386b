#pragma once
// A window and a Direct3D 9 device made through d3d9.dll's ordinary calls, as
// the game makes them, and a look at what a frame left in the back buffer.
#include <d3d9.h>

// The size of the back buffer the game asks for.
constexpr UINT kSceneWidth = 1024;
constexpr UINT kSceneHeight = 768;

struct Scene {
    HWND window = nullptr;
    IDirect3D9* direct3d = nullptr;
    IDirect3DDevice9* device = nullptr;
    HRESULT created = E_FAIL;
};

// Direct3DCreate9, then IDirect3D9::CreateDevice with a kSceneWidth x
// kSceneHeight back buffer on a new window.
Scene CreateScene();
void DestroyScene(Scene& scene);

// Clears the back buffer to black and begins the scene.
void BeginFrame(Scene& scene);
// Ends the scene and counts the back buffer's pixels that are not black.
int EndFrameAndCountLitPixels(Scene& scene);
// The same within the area alone.
int EndFrameAndCountLitPixels(Scene& scene, const RECT& area);
// The same in the rows from firstRow down.
int EndFrameAndCountLitPixels(Scene& scene, unsigned firstRow);

// Resets the device as the game does at a change of screen mode, to a back
// buffer of the given size on the same window.
HRESULT ResetScene(Scene& scene, UINT width = kSceneWidth, UINT height = kSceneHeight);

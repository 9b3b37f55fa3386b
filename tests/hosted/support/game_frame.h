#pragma once
// One frame as the game draws it: the back buffer cleared, the scene begun,
// the game's end-of-scene routine on its frame object, the device's EndScene
// and Present.
#include "hosted/support/scene.h"

void GameFrame(IDirect3DDevice9* device);

// The same, with the back buffer's pixels that are not black counted before
// Present; -1 when they cannot be read.
int LitGameFrame(Scene& scene);

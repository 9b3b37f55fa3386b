#pragma once
#include <d3d9.h>
#include <d3dx9.h>

// Wraps a font made by another D3DX library, so that every DrawTextA passes
// through the trace, and gives it a hold on the device (device_hold.h).
// Takes over the reference to inner; the device is borrowed.
ID3DXFont* WrapFont(ID3DXFont* inner, IDirect3DDevice9* device);

#pragma once
#include <d3d9.h>
#include <d3dx9.h>

// Wraps a font made by another D3DX library, so that every DrawTextA passes
// through the trace. Takes over the reference to inner.
ID3DXFont* WrapFont(ID3DXFont* inner);

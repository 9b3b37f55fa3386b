#pragma once
#include <d3d9.h>
#include <d3dx9.h>

// A new line drawer on the device (which it holds a reference to until its
// last Release), or an error for a missing device or argument.
HRESULT CreateStandInLine(IDirect3DDevice9* device, ID3DXLine** line);

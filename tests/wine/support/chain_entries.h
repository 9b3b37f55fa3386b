#pragma once
// The entry of each row of the chain's table of detours, found as the chain
// finds it, for the Wine tests and the hosted tests alike.
#include <windows.h>

#include <d3d9.h>

#include "hook/chain_table.h"

// The row's entry: the export, a method of the Direct3D object or of the
// device (their code is shared by every object of their kind), or the given
// end-scene entry of the host. Null where the object it needs is null.
void* ChainEntryOf(const ChainDetourRow& row, IDirect3D9* direct3D, IDirect3DDevice9* device, void* endSceneEntry);

#include "wine/support/chain_entries.h"

namespace {

void* MethodOf(void* object, int slot) { return object ? (*static_cast<void***>(object))[slot] : nullptr; }

}  // namespace

// No default: a kind of entry without its case here does not compile, which
// also tells of the case it needs in the chain's own EntryOf.
void* ChainEntryOf(const ChainDetourRow& row, IDirect3D9* direct3D, IDirect3DDevice9* device, void* endSceneEntry) {
    switch (row.source) {
    case EntrySource::Export:
        return reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA(row.module), row.procedure));
    case EntrySource::Direct3DMethod:
        return MethodOf(direct3D, row.slot);
    case EntrySource::DeviceMethod:
        return MethodOf(device, row.slot);
    case EntrySource::HostAddress:
        return endSceneEntry;
    }
    return nullptr;
}

#include "device_hold.h"

namespace {
// Room for one quad of the line drawer's vertices.
constexpr UINT BufferBytes = 4 * 20;
}  // namespace

DeviceHold::DeviceHold(IDirect3DDevice9* device) : device_(device) { Restore(); }

DeviceHold::~DeviceHold() { Lose(); }

HRESULT DeviceHold::Lose() {
    if (buffer_) buffer_->Release();
    buffer_ = nullptr;
    return D3D_OK;
}

HRESULT DeviceHold::Restore() {
    if (buffer_ || !device_) return D3D_OK;
    return device_->CreateVertexBuffer(BufferBytes, D3DUSAGE_WRITEONLY | D3DUSAGE_DYNAMIC, 0, D3DPOOL_DEFAULT,
                                       &buffer_, nullptr);
}

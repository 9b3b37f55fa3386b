#pragma once
// What a real D3DX font or line holds of its device: a resource of the
// default pool, which the device's Reset cannot keep. While one lives, Reset
// fails with D3DERR_INVALIDCALL; OnLostDevice gives it up and OnResetDevice
// makes it again, as the real library's objects do.
#include <d3d9.h>

class DeviceHold {
public:
    // Takes the resource at once; the device is borrowed.
    explicit DeviceHold(IDirect3DDevice9* device);
    ~DeviceHold();
    DeviceHold(const DeviceHold&) = delete;
    DeviceHold& operator=(const DeviceHold&) = delete;

    // True while the resource is held: the object can draw.
    bool held() const { return buffer_ != nullptr; }
    HRESULT Lose();
    HRESULT Restore();

private:
    IDirect3DDevice9* device_;
    IDirect3DVertexBuffer9* buffer_ = nullptr;
};

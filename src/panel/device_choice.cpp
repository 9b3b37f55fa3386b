#include "panel/device_choice.h"

#include "hook/spin_lock.h"
#include "panel/panel_state.h"

namespace {

SpinLock deviceLock;

// The references on PanelDevice that are not the panel's objects'.
int64_t OthersHoldingPanelDevice() {
    return static_cast<int64_t>(DeviceReferences(panel.PanelDevice)) - panel.deviceShare;
}

// The references on the waiting device but the panel's own.
int64_t OthersHoldingWaitingDevice() {
    return static_cast<int64_t>(DeviceReferences(panel.waitingDevice)) - 1;
}

}  // namespace

PanelDeviceGuard::PanelDeviceGuard(Mode mode) : held_(true) {
    if (mode == Mode::Try) {
        held_ = deviceLock.try_lock();
    } else {
        deviceLock.lock();
    }
}

PanelDeviceGuard::~PanelDeviceGuard() {
    if (held_) deviceLock.unlock();
}

ShareMeter::ShareMeter()
    : device_(panel.PanelDevice), before_(panel.PanelDevice ? DeviceReferences(panel.PanelDevice) : 0) {}

ShareMeter::~ShareMeter() {
    // A meter that began before the panel changed device counts nothing.
    if (!device_ || device_ != panel.PanelDevice) return;
    panel.deviceShare += static_cast<int32_t>(DeviceReferences(device_) - before_);
}

NewDevice WeighNewDevice(GraphicsDevice* device) {
    // The first device, or the panel's own again: it is made anew there.
    if (!panel.PanelDevice || device == panel.PanelDevice) return NewDevice::TakesPanel;
    // The first device to wait is weighed first, at the next frame.
    if (panel.waitingDevice) return NewDevice::StaysAway;
    // Nobody but the panel holds its device any more.
    if (OthersHoldingPanelDevice() <= 0) return NewDevice::TakesPanel;
    if (panel.deviceConfirmed) return NewDevice::StaysAway;
    return NewDevice::Waits;
}

void WaitWith(GraphicsDevice* device) {
    HoldDevice(device);
    panel.waitingDevice = device;
}

WaitingDevice WeighWaitingDevice() {
    if (!panel.waitingDevice) return WaitingDevice::None;
    const int64_t waiting = OthersHoldingWaitingDevice();
    const int64_t current = OthersHoldingPanelDevice();
    if (waiting > current) return WaitingDevice::TakesPanel;
    if (current > waiting) return WaitingDevice::LetGo;
    return WaitingDevice::Undecided;
}

void LetGoOfWaitingDevice() {
    if (!panel.waitingDevice) return;
    LetGoOfDevice(panel.waitingDevice);
    panel.waitingDevice = nullptr;
}

void ConfirmPanelDevice() {
    if (panel.PanelDevice && !panel.waitingDevice) panel.deviceConfirmed = true;
}

bool IsPanelDevice(void* device) { return device && device == panel.PanelDevice; }

#pragma once
// Which device the panel lives on, when other tools make devices of their own.
//
// Overlays and other plugins in the game's process create devices too: a
// throw-away device on a hidden window, made only to read the device's table
// of methods, before the game's device or in the middle of a race on a thread
// of their own. Every device passes through the CreateDevice hook, so the
// panel must tell the game's device from theirs. The rule:
//
// - The panel lives on one device at a time, PanelDevice, the one its D3DX
//   objects were made on.
// - A new device takes the panel only when PanelDevice is held by nobody but
//   the panel's own objects: its reference count, less the references those
//   objects hold (deviceShare, counted across every call that makes or gives
//   up something on the device, a font's glyph textures too), is 0. That is a
//   throw-away released at once, or the game's own device that the game has
//   given up to make a new one.
// - Otherwise the new device takes nothing. Once a frame of the game has come
//   with the panel on PanelDevice, PanelDevice is the game's (frames come only
//   from the game's device), and the new device is left alone. Before that
//   first frame (a throw-away still alive when the game creates its device),
//   the new device waits, with a reference of the panel's own that keeps it
//   alive; only the first to wait does.
// - At each frame, on the game's render thread, a waiting device is weighed
//   against PanelDevice: the one held more by others than by the panel is the
//   game's (the game holds its device and every resource it made on it; a
//   throw-away is held by its maker alone, and not even by it once released).
//   The waiting device takes the panel, or is let go; on a tie the frame
//   draws nothing and the next one weighs again.
//
// The panel's objects are made and released only under the device lock, which
// every frame holds while it draws: InitProc on another thread waits for the
// frame to end, and a frame that finds the lock taken draws nothing. So no
// thread releases an object that another is drawing with.
#include <cstdint>

#include "platform/graphics.h"

// Holds the device lock for the rest of the scope: InitProc waits for it, a
// frame only tries it.
class PanelDeviceGuard {
public:
    enum class Mode { Wait, Try };
    explicit PanelDeviceGuard(Mode mode);
    ~PanelDeviceGuard();
    PanelDeviceGuard(const PanelDeviceGuard&) = delete;
    PanelDeviceGuard& operator=(const PanelDeviceGuard&) = delete;

    bool held() const { return held_; }

private:
    bool held_;
};

// Adds to deviceShare the references that the panel's objects took or gave
// back on PanelDevice from its construction to its end. Not nested: one
// meter per call from outside the panel.
class ShareMeter {
public:
    ShareMeter();
    ~ShareMeter();
    ShareMeter(const ShareMeter&) = delete;
    ShareMeter& operator=(const ShareMeter&) = delete;

private:
    GraphicsDevice* device_;
    uint32_t before_;
};

// What a device that has just been created does, by the rule above.
enum class NewDevice {
    TakesPanel,   // the panel is made on it, the old device's objects go
    Waits,        // it waits for a frame to weigh it
    StaysAway,    // the panel stays where it is
};
NewDevice WeighNewDevice(GraphicsDevice* device);
// Holds the device as the waiting one.
void WaitWith(GraphicsDevice* device);

// At a frame, what the waiting device does.
enum class WaitingDevice {
    None,         // none waits
    TakesPanel,   // it is the game's: the panel moves to it
    LetGo,        // PanelDevice is the game's: the wait ends
    Undecided,    // held alike: the next frame weighs again
};
WaitingDevice WeighWaitingDevice();
// Ends the wait, giving back the panel's reference.
void LetGoOfWaitingDevice();
// Marks PanelDevice as the game's once a frame came with no device waiting.
void ConfirmPanelDevice();

// Whether the device is the one the panel draws on: the hook chain tells the
// panel of that device's Reset, and of no other's.
bool IsPanelDevice(void* device);

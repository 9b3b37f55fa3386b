#pragma once
// The panel's state for the run: its device objects (device_objects.h), the
// two records that stand outside the slots, and how this device draws. All
// empty when the plugin is loaded; InitProc creates the line drawers, every
// BuildPanel the font and the geometry, ReleasePanel ends them.
#include "panel/device_objects.h"
#include "panel/gauge_records.h"
#include "platform/graphics.h"

// The batched way of drawing, taken for the rest of a device's life once its
// line drawers cannot draw, or fail to draw frame after frame.
struct BatchedDrawing {
    bool active;                     // the frames are drawn batched
    bool unavailable;                // its objects could not be made: the line drawers stay
    bool drawFailedThisFrame;        // a line Draw failed in the frame being drawn
    int32_t framesOfFailedDraws;     // the frames in a row before it with a failed Draw
    bool stateSaved;                 // this frame's state is in the saved state, to be put back
};

struct PanelState {
    GraphicsDevice* PanelDevice;  // the device the objects below were made on; borrowed, never released
    PanelDeviceObjects objects;   // the font, the line drawers, the batched way's sprite and saved state
    // Through the middle of the panel rectangle.
    Stroke PanelBackground;
    // "L", "C" or "R" beside the steering value.
    TextItem SteeringIndicator;
    // Between a lost device and its reset nothing is drawn.
    bool deviceLost;
    // The last layout went through to its end. A layout that fails half-way
    // (a width the line drawers refuse) leaves geometry that must not be
    // drawn; the panel stays off until a later layout succeeds.
    bool laidOut;
    // Positions that may have changed still wait for a layout to tell of the
    // gauges that share a cell: one that failed before it got so far leaves
    // the boxes to the next.
    bool sharedCellsDue;
    BatchedDrawing batched;
    // Which device the panel lives on (device_choice.h). The references on
    // PanelDevice that the panel's own objects hold, counted across every
    // call that makes or gives up something on it.
    int32_t deviceShare;
    // A frame of the game has come while the panel stood on PanelDevice and
    // no other device waited: PanelDevice is the game's.
    bool deviceConfirmed;
    // A device made while PanelDevice was still held by someone else and not
    // yet the game's for certain. The panel holds a reference on it until a
    // frame settles which of the two the game draws with.
    GraphicsDevice* waitingDevice;
};

extern PanelState panel;

// Back to the state at load: no objects (forgotten, not released), empty
// records and slots.
void ResetPanelState();

// The line drawer for the role, and the width it accepted last.
inline GraphicsLine* LineFor(LineRole role) { return panel.objects.lines[static_cast<int32_t>(role)]; }
inline float WidthFor(LineRole role) { return panel.objects.lineWidths[static_cast<int32_t>(role)]; }

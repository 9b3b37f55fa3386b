#pragma once
// The panel's state for the run: its drawing objects, the two records that
// stand outside the slots, and how this device draws. All empty when the
// plugin is loaded; InitProc creates the line drawers, every BuildPanel the
// font and the geometry, ReleasePanel ends them.
#include "panel/gauge_records.h"
#include "platform/batched_graphics.h"
#include "platform/graphics.h"

// The batched way of drawing, taken for the rest of a device's life once one
// of its line drawers fails to draw.
struct BatchedDrawing {
    bool active;                     // the frames are drawn batched
    bool unavailable;                // its objects could not be made: the line drawers stay
    GraphicsSprite* sprite;          // every text of the frame
    GraphicsStateBlock* savedState;  // the device's state, saved and restored around the frame
    bool stateSaved;                 // this frame's state is in savedState, to be put back
};

struct PanelState {
    GraphicsDevice* PanelDevice;  // the device the objects below were made on; borrowed, never released
    GraphicsFont* PanelFont;      // every text
    GraphicsLine* PanelLine;      // the background, as wide as the panel is high
    GraphicsLine* BarLine;        // every bar and the lit shift-up lights
    GraphicsLine* BackLine;       // every gauge background and the unlit shift-up lights
    // The widths the drawers accepted last, 0 before any: a refused width
    // leaves a drawer at the one it had.
    float panelLineWidth;
    float barLineWidth;
    float backLineWidth;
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

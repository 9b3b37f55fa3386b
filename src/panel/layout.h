#pragma once
// The panel's drawing objects and the layout of the sixteen gauges.
#include <cstdint>

#include "platform/graphics.h"

// The hook chain calls this once the host's device exists, with the device;
// it is called again for every further device created in the process, by the
// game or another tool. Whether that device takes the panel is the rule of
// device_choice.h; one that does not is answered with 0 all the same.
int32_t InitProc(void* device);

// Whether a layout tells the player of shown gauges that share a cell. Only
// one whose positions may have changed does: the first on a device, and the
// one after "Load Settings". A step of the scale or the placement moves no
// gauge to another cell and tells nothing again.
enum class PositionWarnings : int32_t {
    Quiet,  // no boxes (the boxes still due from an earlier layout excepted)
    Shown,  // the boxes, from this layout or the first later one that gets as far
};

// At a frame, on the render thread, under the device lock: a device that
// waits is weighed against the panel's, and the panel moves to it or lets it
// go (device_choice.h).
void MovePanelToWaitingDevice();

// Lays the panel out again from the settings: a new font, every slot's
// geometry, the line widths. The menu calls it after each change that moves or
// scales the panel. The new geometry is made aside: while its boxes are open,
// the panel goes on drawing the geometry it had. A failure leaves the panel
// as it was (no new font) or off until a later layout succeeds (lines the
// drawers refuse), which is all the plugin could do about it: the menu and a
// change of screen do not act on the result; the settings editor shows it.
int32_t BuildPanel(PositionWarnings warnings = PositionWarnings::Quiet);

// At unload, after the detours are gone: releases the font, the line drawers
// and the batched drawing's sprite and saved state, and gives back the
// reference on a device that waits. The host's device is borrowed and stays
// as it is.
void ReleasePanel();

// Where a gauge at the cell stands, as the layout places it: the middle of
// its left end. The settings editor finds the cell under the pointer by it.
Point2 CellOrigin(int32_t cell);

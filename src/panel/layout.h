#pragma once
// The panel's drawing objects and the layout of the sixteen gauges.
#include <cstdint>

#include "panel/rounding.h"

// The hook chain calls this once the host's device exists, with the device;
// it is called again for every further device created in the process, by the
// game or another tool. Whether that device takes the panel is the rule of
// device_choice.h; one that does not is answered with 0 all the same.
int32_t InitProc(void* device);

// At a frame, on the render thread, under the device lock: a device that
// waits is weighed against the panel's, and the panel moves to it or lets it
// go (device_choice.h).
void MovePanelToWaitingDevice();

// Lays the panel out again from the settings: a new font, every slot's
// geometry, the line widths. The menu calls it after each change that moves or
// scales the panel.
int32_t BuildPanel();

// At unload, after the detours are gone: releases the font, the line drawers
// and the batched drawing's sprite and saved state, and gives back the
// reference on a device that waits. The host's device is borrowed and stays
// as it is.
void ReleasePanel();

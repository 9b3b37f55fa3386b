/*
 * Holds the panel's zero-initialised shared records; after a reset, ReleasePanel finds no objects
 * to release.
 */
#include "panel/panel_state.h"

#include <cstring>

PanelState panel = {};

GaugeSlot GaugeSlots[GaugeCount] = {};

void ResetPanelState() {
    panel = {};
    std::memset(GaugeSlots, 0, sizeof GaugeSlots);
}

#pragma once
// Everything the panel makes on its device, in one record, and the four
// things that happen to all of it: made, given up at a lost device, taken up
// again at its reset, released. The layout and the drawing only use them.
// A new object is a field here and a line in each of the four.
#include <cstdint>

#include "platform/batched_graphics.h"
#include "platform/graphics.h"

// What each line drawer draws; its width is the one its strokes need.
enum class LineRole : int32_t {
    Panel,  // the background, as wide as the panel is high
    Bar,    // every bar and the lit shift-up lights
    Back,   // every gauge background and the unlit shift-up lights
};
constexpr int32_t LineRoles = 3;  // one drawer of each role

struct PanelDeviceObjects {
    GraphicsFont* font;                // every text; made anew by every layout
    GraphicsLine* lines[LineRoles];    // by LineRole; made once for the device
    // The widths the drawers accepted last, 0 before any: a refused width
    // leaves a drawer at the one it had.
    float lineWidths[LineRoles];
    GraphicsSprite* sprite;            // every text of a batched frame
    GraphicsStateBlock* savedState;    // the device's state, saved and restored around a batched frame
};

// Making them on the device. Each answers a failure with the result that
// failed. The batched objects are made both or neither; line drawers made
// before one that failed stay in the record, for ReleaseDeviceObjects, as a
// device without all of its drawers draws no panel.
int32_t CreateLineDrawers(GraphicsDevice* device, PanelDeviceObjects& objects);
// The new font takes the old one's place only once it is made; one made while
// the device is lost gives up its device objects at once.
int32_t ReplaceFont(GraphicsDevice* device, const FontDescription& description, bool deviceLost,
                    PanelDeviceObjects& objects);
// Each drawer at its width; a missing drawer counts as a refused width.
int32_t SizeLineDrawers(const float (&widths)[LineRoles], PanelDeviceObjects& objects);
// The batched way's sprite and saved state, both or neither.
int32_t CreateBatchedObjects(GraphicsDevice* device, PanelDeviceObjects& objects);

// The device is lost: each object lets go of what lives on the device, and
// the saved state goes.
void InvalidateDeviceObjects(PanelDeviceObjects& objects);
// The device is reset: each object takes the device up again, and a device
// that draws batched gets its saved state anew.
void RestoreDeviceObjects(GraphicsDevice* device, bool batched, PanelDeviceObjects& objects);
// Every object released and forgotten.
void ReleaseDeviceObjects(PanelDeviceObjects& objects);

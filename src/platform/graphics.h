#pragma once
// The graphics services the panel draws with: one font and line drawers
// created on the host's Direct3D 9 device. The records below are laid out like
// D3DXVECTOR2 and RECT; the Win32 layer hands them over as they are.
//
// Results are those of D3DX, passed on: negative for failure. The device is
// handed to the two creation functions, and asked only how many hold it and
// its back buffer's size, never drawn on here; the batched way of drawing
// (batched_graphics.h) is the one that draws on it.
#include <cstdint>

struct GraphicsDevice;  // the host's IDirect3DDevice9, borrowed
struct GraphicsFont;    // an ID3DXFont
struct GraphicsLine;    // an ID3DXLine

struct Point2 {
    float x;
    float y;
};

struct PixelBox {
    int32_t left;
    int32_t top;
    int32_t right;
    int32_t bottom;
};

// The arguments of D3DXCreateFontA, in its order.
struct FontDescription {
    int32_t height;
    uint32_t width;
    uint32_t weight;
    uint32_t mipLevels;
    int32_t italic;
    uint32_t charSet;
    uint32_t outputPrecision;
    uint32_t quality;
    uint32_t pitchAndFamily;
    const char* faceName;  // cut to the 31 characters that D3DX holds
};

// The font values the panel asks for.
constexpr uint32_t FontWeightBold = 700;    // FW_BOLD
constexpr uint32_t FontDefaultCharSet = 1;   // DEFAULT_CHARSET
constexpr uint32_t FontFixedPitch = 1;       // FIXED_PITCH

struct PixelSize {
    uint32_t width;
    uint32_t height;
};

// The size of the device's back buffer, what the panel is drawn on; size is
// left as it was on failure.
int32_t BackBufferSize(GraphicsDevice* device, PixelSize* size);

// On failure *line or *font is set to null.
int32_t CreateLineDrawer(GraphicsDevice* device, GraphicsLine** line);
int32_t CreatePanelFont(GraphicsDevice* device, const FontDescription& description, GraphicsFont** font);

// D3DX refuses a width of 0 or less and keeps the width it had.
int32_t SetLineWidth(GraphicsLine* line, float width);
int32_t BeginLine(GraphicsLine* line);
// A band of the drawer's width centred on the polyline, blended over the frame.
// LineDrawNotImplemented (E_NOTIMPL) says the drawer cannot draw at all, as
// Wine's D3DX answers every Draw.
constexpr int32_t LineDrawNotImplemented = static_cast<int32_t>(0x80004001u);
int32_t DrawLine(GraphicsLine* line, const Point2* points, uint32_t count, uint32_t colour);
int32_t EndLine(GraphicsLine* line);

// Draws without a sprite; count -1 draws up to the terminating zero. Returns
// the height of the drawn text, 0 when nothing was drawn.
int32_t DrawFontText(GraphicsFont* font, const char* text, int32_t count, const PixelBox& box, uint32_t format,
                     uint32_t colour);

// Each takes null as nothing to release.
void ReleaseFont(GraphicsFont* font);
void ReleaseLine(GraphicsLine* line);

// The device's reference count, as an AddRef and the Release after it give
// it: its creator's references, those of every object made on it (the
// panel's D3DX objects and what they make inside, such as a font's glyph
// textures) and any the panel holds itself.
uint32_t DeviceReferences(GraphicsDevice* device);
// A reference of the panel's own, so that a device it means to move to stays
// alive, and its release.
void HoldDevice(GraphicsDevice* device);
void LetGoOfDevice(GraphicsDevice* device);

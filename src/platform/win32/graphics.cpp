// The panel's graphics services over Direct3D 9 and D3DX9.
#include <d3d9.h>
#include <d3dx9.h>

#include <cstddef>

#include "platform/graphics.h"

// The panel's records are handed to D3DX as they are.
static_assert(sizeof(Point2) == sizeof(D3DXVECTOR2), "Point2 must match D3DXVECTOR2");
// Equal sizes would not catch swapped members, so the offset is checked too: DrawLine passes the
// panel's points on by a bare cast.
static_assert(offsetof(Point2, y) == offsetof(D3DXVECTOR2, y), "Point2 must match D3DXVECTOR2");
static_assert(sizeof(PixelBox) == sizeof(RECT), "PixelBox must match RECT");
static_assert(offsetof(PixelBox, top) == offsetof(RECT, top), "PixelBox must match RECT");
static_assert(offsetof(PixelBox, right) == offsetof(RECT, right), "PixelBox must match RECT");
static_assert(offsetof(PixelBox, bottom) == offsetof(RECT, bottom), "PixelBox must match RECT");
// CreatePanelFont passes weight, character set and pitch to D3DX untranslated, so the panel's
// constants must equal the Win32 ones.
static_assert(FontWeightBold == FW_BOLD, "the panel's font is bold");
static_assert(FontDefaultCharSet == DEFAULT_CHARSET, "the panel's font takes the default character set");
static_assert(FontFixedPitch == FIXED_PITCH, "the panel's font asks for fixed pitch");
// DrawLine returns D3DX's result unchanged, so a caller can compare it with this constant
// directly.
static_assert(LineDrawNotImplemented == E_NOTIMPL, "a drawer that cannot draw answers E_NOTIMPL");

namespace {
// The panel's handles are the COM pointers themselves under another type; a cast neither takes nor
// drops a reference.
IDirect3DDevice9* AsDevice(GraphicsDevice* device) { return reinterpret_cast<IDirect3DDevice9*>(device); }
ID3DXFont* AsFont(GraphicsFont* font) { return reinterpret_cast<ID3DXFont*>(font); }
ID3DXLine* AsLine(GraphicsLine* line) { return reinterpret_cast<ID3DXLine*>(line); }
}  // namespace

int32_t BackBufferSize(GraphicsDevice* device, PixelSize* size) {
    IDirect3DSurface9* backBuffer = nullptr;
    HRESULT result = AsDevice(device)->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &backBuffer);
    if (FAILED(result)) return result;
    D3DSURFACE_DESC description = {};
    result = backBuffer->GetDesc(&description);
    // GetBackBuffer took a reference for us. It is dropped before the result is tested, so the
    // failure path gives it back too; a back buffer still referenced would make a later device
    // Reset fail.
    backBuffer->Release();
    if (FAILED(result)) return result;
    *size = {description.Width, description.Height};
    return D3D_OK;
}

// On failure the handle is stored as null, which ReleaseLine accepts.
int32_t CreateLineDrawer(GraphicsDevice* device, GraphicsLine** line) {
    ID3DXLine* created = nullptr;
    HRESULT result = D3DXCreateLine(AsDevice(device), &created);
    *line = FAILED(result) ? nullptr : reinterpret_cast<GraphicsLine*>(created);
    return result;
}

int32_t CreatePanelFont(GraphicsDevice* device, const FontDescription& d, GraphicsFont** font) {
    // D3DX copies the face name into a LOGFONT's 32 bytes unchecked: a longer
    // name hangs or ends the game, so it is cut to the 31 characters that fit.
    char faceName[LF_FACESIZE] = {};
    // Copies at most 31 characters and always terminates: a name of 40 keeps its first 31. A null
    // name leaves the zeroed buffer as it is.
    if (d.faceName != nullptr) lstrcpynA(faceName, d.faceName, sizeof faceName);
    ID3DXFont* created = nullptr;
    HRESULT result = D3DXCreateFontA(AsDevice(device), d.height, d.width, d.weight, d.mipLevels, d.italic,
                                     d.charSet, d.outputPrecision, d.quality, d.pitchAndFamily, faceName,
                                     &created);
    *font = FAILED(result) ? nullptr : reinterpret_cast<GraphicsFont*>(created);
    return result;
}

int32_t SetLineWidth(GraphicsLine* line, float width) { return AsLine(line)->SetWidth(width); }

int32_t BeginLine(GraphicsLine* line) { return AsLine(line)->Begin(); }

// The points form one connected strip: count points give count - 1 segments.
int32_t DrawLine(GraphicsLine* line, const Point2* points, uint32_t count, uint32_t colour) {
    return AsLine(line)->Draw(reinterpret_cast<const D3DXVECTOR2*>(points), count, colour);
}

int32_t EndLine(GraphicsLine* line) { return AsLine(line)->End(); }

// Returns the text's height, or 0 on failure, not a result code: Failed() would never see an error
// here. A count of -1 draws up to the terminator.
int32_t DrawFontText(GraphicsFont* font, const char* text, int32_t count, const PixelBox& box, uint32_t format,
                     uint32_t colour) {
    // DrawTextA takes the box as writable for DT_CALCRECT, which the panel
    // never asks for; a copy keeps the panel's own box out of its reach.
    RECT rect = {box.left, box.top, box.right, box.bottom};
    return AsFont(font)->DrawTextA(nullptr, text, count, &rect, format, colour);
}

// The caller's pointer is not cleared and must not be used again.
void ReleaseFont(GraphicsFont* font) {
    if (font) AsFont(font)->Release();
}

void ReleaseLine(GraphicsLine* line) {
    if (line) AsLine(line)->Release();
}

// Release returns the count left after it, so the pair reads the count without changing it: 3 goes
// to 4 and back, and 3 is returned.
uint32_t DeviceReferences(GraphicsDevice* device) {
    AsDevice(device)->AddRef();
    return AsDevice(device)->Release();
}

// Each hold needs one LetGoOfDevice.
void HoldDevice(GraphicsDevice* device) { AsDevice(device)->AddRef(); }

void LetGoOfDevice(GraphicsDevice* device) { AsDevice(device)->Release(); }


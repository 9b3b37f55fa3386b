// The batched way of drawing the panel over Direct3D 9 and D3DX9.
#include <d3d9.h>
#include <d3dx9.h>

#include <cstddef>

#include "platform/batched_graphics.h"
#include "platform/win32/band_states.h"

// DrawBands steps through the vertices by this size, and kBandFvf makes Direct3D read 16 bytes of
// position, then the colour; padding or a reordered field would garble every band.
static_assert(sizeof(BandVertex) == 20, "a band vertex is four floats and a colour");
static_assert(offsetof(BandVertex, colour) == 16, "the colour follows the position");

namespace {

// The Graphics types are only opaque names for the COM interfaces, so these casts convert nothing:
// each pointer must have come from the matching interface.
IDirect3DDevice9* AsDevice(GraphicsDevice* device) { return reinterpret_cast<IDirect3DDevice9*>(device); }
ID3DXFont* AsFont(GraphicsFont* font) { return reinterpret_cast<ID3DXFont*>(font); }
ID3DXLine* AsLine(GraphicsLine* line) { return reinterpret_cast<ID3DXLine*>(line); }
ID3DXSprite* AsSprite(GraphicsSprite* sprite) { return reinterpret_cast<ID3DXSprite*>(sprite); }
IDirect3DStateBlock9* AsState(GraphicsStateBlock* state) { return reinterpret_cast<IDirect3DStateBlock9*>(state); }

}  // namespace

// The caller owns the one reference handed out and gives it back through ReleaseSprite.
int32_t CreateTextSprite(GraphicsDevice* device, GraphicsSprite** sprite) {
    ID3DXSprite* created = nullptr;
    HRESULT result = D3DXCreateSprite(AsDevice(device), &created);
    *sprite = FAILED(result) ? nullptr : reinterpret_cast<GraphicsSprite*>(created);
    return result;
}

// The block has no lost and reset pair below: Direct3D refuses to reset a device while a state
// block exists, so it must be released first and created again afterwards.
int32_t CreateSavedState(GraphicsDevice* device, GraphicsStateBlock** state) {
    IDirect3DStateBlock9* created = nullptr;
    HRESULT result = AsDevice(device)->CreateStateBlock(D3DSBT_ALL, &created);
    *state = FAILED(result) ? nullptr : reinterpret_cast<GraphicsStateBlock*>(created);
    return result;
}

// Must come before DrawBands and the sprite batch, since both leave their own states on the
// device.
int32_t CaptureSavedState(GraphicsStateBlock* state) { return AsState(state)->Capture(); }

int32_t RestoreSavedState(GraphicsStateBlock* state) { return AsState(state)->Apply(); }

int32_t DrawBands(GraphicsDevice* device, const BandVertex* vertices, uint32_t count) {
    // Less than one triangle is success with nothing drawn, and the device's states stay
    // untouched.
    if (count < 3) return D3D_OK;
    IDirect3DDevice9* d = AsDevice(device);
    SetBandStates(d);
    // The division drops an incomplete last triangle: 8 vertices draw 2 triangles. The vertices
    // are read during the call, so the caller may reuse the array afterwards.
    return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count / 3, vertices, sizeof(BandVertex));
}

int32_t BeginSpriteBatch(GraphicsSprite* sprite) {
    return AsSprite(sprite)->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_DONOTSAVESTATE);
}

int32_t EndSpriteBatch(GraphicsSprite* sprite) { return AsSprite(sprite)->End(); }

// Call between BeginSpriteBatch and EndSpriteBatch: the sprite collects the glyphs and may not
// draw them before the batch ends.
int32_t DrawSpriteText(GraphicsFont* font, GraphicsSprite* sprite, const char* text, int32_t count,
                       const PixelBox& box, uint32_t format, uint32_t colour) {
    RECT rect = {box.left, box.top, box.right, box.bottom};
    return AsFont(font)->DrawTextA(AsSprite(sprite), text, count, &rect, format, colour);
}

// For all three kinds of object, the Lost call belongs before the device's Reset and the Reset
// call after it succeeded.
int32_t FontDeviceLost(GraphicsFont* font) { return font ? AsFont(font)->OnLostDevice() : D3D_OK; }
int32_t FontDeviceReset(GraphicsFont* font) { return font ? AsFont(font)->OnResetDevice() : D3D_OK; }
int32_t LineDeviceLost(GraphicsLine* line) { return line ? AsLine(line)->OnLostDevice() : D3D_OK; }
int32_t LineDeviceReset(GraphicsLine* line) { return line ? AsLine(line)->OnResetDevice() : D3D_OK; }
int32_t SpriteDeviceLost(GraphicsSprite* sprite) { return sprite ? AsSprite(sprite)->OnLostDevice() : D3D_OK; }
int32_t SpriteDeviceReset(GraphicsSprite* sprite) { return sprite ? AsSprite(sprite)->OnResetDevice() : D3D_OK; }

void ReleaseSprite(GraphicsSprite* sprite) {
    if (sprite) AsSprite(sprite)->Release();
}

void ReleaseSavedState(GraphicsStateBlock* state) {
    if (state) AsState(state)->Release();
}

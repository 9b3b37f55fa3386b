// The batched way of drawing the panel over Direct3D 9 and D3DX9.
#include <d3d9.h>
#include <d3dx9.h>

#include <cstddef>

#include "platform/batched_graphics.h"

static_assert(sizeof(BandVertex) == 20, "a band vertex is four floats and a colour");
static_assert(offsetof(BandVertex, colour) == 16, "the colour follows the position");

namespace {

constexpr DWORD kBandFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

IDirect3DDevice9* AsDevice(GraphicsDevice* device) { return reinterpret_cast<IDirect3DDevice9*>(device); }
ID3DXFont* AsFont(GraphicsFont* font) { return reinterpret_cast<ID3DXFont*>(font); }
ID3DXLine* AsLine(GraphicsLine* line) { return reinterpret_cast<ID3DXLine*>(line); }
ID3DXSprite* AsSprite(GraphicsSprite* sprite) { return reinterpret_cast<ID3DXSprite*>(sprite); }
IDirect3DStateBlock9* AsState(GraphicsStateBlock* state) { return reinterpret_cast<IDirect3DStateBlock9*>(state); }

// The states a D3DX line drawer draws with: flat colour from the vertices,
// blended by its alpha over the frame, nothing of the host's pipeline in the
// way. The saved state block puts the host's own back after the frame.
void SetBandStates(IDirect3DDevice9* d) {
    d->SetVertexShader(nullptr);
    d->SetPixelShader(nullptr);
    d->SetFVF(kBandFvf);
    d->SetTexture(0, nullptr);
    d->SetRenderState(D3DRS_ZENABLE, D3DZB_FALSE);
    d->SetRenderState(D3DRS_ZWRITEENABLE, FALSE);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, TRUE);
    d->SetRenderState(D3DRS_SEPARATEALPHABLENDENABLE, FALSE);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_BLENDOP, D3DBLENDOP_ADD);
    d->SetRenderState(D3DRS_ALPHATESTENABLE, FALSE);
    d->SetRenderState(D3DRS_LIGHTING, FALSE);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_FILLMODE, D3DFILL_SOLID);
    d->SetRenderState(D3DRS_SHADEMODE, D3DSHADE_GOURAUD);
    d->SetRenderState(D3DRS_FOGENABLE, FALSE);
    d->SetRenderState(D3DRS_STENCILENABLE, FALSE);
    d->SetRenderState(D3DRS_SCISSORTESTENABLE, FALSE);
    d->SetRenderState(D3DRS_COLORWRITEENABLE, 0xF);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE);
    d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
}

}  // namespace

int32_t CreateTextSprite(GraphicsDevice* device, GraphicsSprite** sprite) {
    ID3DXSprite* created = nullptr;
    HRESULT result = D3DXCreateSprite(AsDevice(device), &created);
    *sprite = FAILED(result) ? nullptr : reinterpret_cast<GraphicsSprite*>(created);
    return result;
}

int32_t CreateSavedState(GraphicsDevice* device, GraphicsStateBlock** state) {
    IDirect3DStateBlock9* created = nullptr;
    HRESULT result = AsDevice(device)->CreateStateBlock(D3DSBT_ALL, &created);
    *state = FAILED(result) ? nullptr : reinterpret_cast<GraphicsStateBlock*>(created);
    return result;
}

int32_t CaptureSavedState(GraphicsStateBlock* state) { return AsState(state)->Capture(); }

int32_t RestoreSavedState(GraphicsStateBlock* state) { return AsState(state)->Apply(); }

int32_t DrawBands(GraphicsDevice* device, const BandVertex* vertices, uint32_t count) {
    if (count < 3) return D3D_OK;
    IDirect3DDevice9* d = AsDevice(device);
    SetBandStates(d);
    return d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, count / 3, vertices, sizeof(BandVertex));
}

int32_t BeginSpriteBatch(GraphicsSprite* sprite) {
    return AsSprite(sprite)->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_DONOTSAVESTATE);
}

int32_t EndSpriteBatch(GraphicsSprite* sprite) { return AsSprite(sprite)->End(); }

int32_t DrawSpriteText(GraphicsFont* font, GraphicsSprite* sprite, const char* text, int32_t count,
                       const PixelBox& box, uint32_t format, uint32_t colour) {
    RECT rect = {box.left, box.top, box.right, box.bottom};
    return AsFont(font)->DrawTextA(AsSprite(sprite), text, count, &rect, format, colour);
}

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

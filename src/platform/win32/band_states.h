#pragma once
// The device states that a D3DX line drawer draws with: a flat colour from
// the vertices, blended by its alpha over the frame, nothing of the host's
// pipeline in the way. The panel's batched frames and the stand-in D3DX's
// line drawer set the same states, so that both draw the same pixels.
#include <d3d9.h>

struct RenderStateValue {
    D3DRENDERSTATETYPE state;
    DWORD value;
};

// Screen positions with a colour: the bands are laid out in pixels and need
// neither the host's transforms nor a texture.
constexpr DWORD BandFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

// Each row undoes a state of the host's scene that would change a band's
// pixels; the rest of the device's states have no effect on a plain
// coloured triangle.
constexpr RenderStateValue BandRenderStates[] = {
    // The panel lies over the whole scene: no depth test hides it...
    {D3DRS_ZENABLE, D3DZB_FALSE},
    // ...and it leaves no depth behind for the host's later drawing.
    {D3DRS_ZWRITEENABLE, FALSE},
    // The settings' colours carry an alpha: the scene shows through.
    {D3DRS_ALPHABLENDENABLE, TRUE},
    // The frame's alpha is blended like its colour, not by a second rule.
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    // Source over: colour * alpha + frame * (1 - alpha).
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    // A faint colour is blended, not dropped by an alpha test.
    {D3DRS_ALPHATESTENABLE, FALSE},
    // The vertex colour is the colour: no light changes it.
    {D3DRS_LIGHTING, FALSE},
    // A band's triangles face either way, as its ends fall.
    {D3DRS_CULLMODE, D3DCULL_NONE},
    // Filled, whatever fill the host last used.
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    // The colour as the vertices give it; one colour per band makes it flat.
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    // The host's fog would tint the panel by its depth, which it has none of.
    {D3DRS_FOGENABLE, FALSE},
    // No stencil or scissor of the host's clips a band.
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    // Every channel written, alpha included.
    {D3DRS_COLORWRITEENABLE,
     D3DCOLORWRITEENABLE_RED | D3DCOLORWRITEENABLE_GREEN | D3DCOLORWRITEENABLE_BLUE | D3DCOLORWRITEENABLE_ALPHA},
};

struct StageStateValue {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

// No texture stands behind a band: stage 0 passes the vertex colour and alpha
// through, and stage 1 ends the cascade so that none of the host's later
// stages still blends.
constexpr StageStateValue BandStageStates[] = {
    {0, D3DTSS_COLOROP, D3DTOP_SELECTARG1},
    {0, D3DTSS_COLORARG1, D3DTA_DIFFUSE},
    {0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1},
    {0, D3DTSS_ALPHAARG1, D3DTA_DIFFUSE},
    {1, D3DTSS_COLOROP, D3DTOP_DISABLE},
    {1, D3DTSS_ALPHAOP, D3DTOP_DISABLE},
};

// Sets every band state on the device. A device that refuses one still draws
// with the rest: the caller's saved state block puts the host's own back.
inline void SetBandStates(IDirect3DDevice9* device) {
    // The fixed pipeline, which the states above steer; no shader of the host's.
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetFVF(BandFvf);
    device->SetTexture(0, nullptr);
    for (const RenderStateValue& render : BandRenderStates) device->SetRenderState(render.state, render.value);
    for (const StageStateValue& stage : BandStageStates)
        device->SetTextureStageState(stage.stage, stage.state, stage.value);
}

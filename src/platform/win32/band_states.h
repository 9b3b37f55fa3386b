// The device states that a D3DX line drawer draws with: a flat colour from
// the vertices, blended by its alpha over the frame, nothing of the host's
// pipeline in the way. The panel's batched frames and the simulator's line
// drawer set the same states, so that both draw the same pixels.
#pragma once

#include <d3d9.h>

struct DeviceState {
    DWORD state;
    DWORD value;
};

constexpr DWORD kBandFvf = D3DFVF_XYZRHW | D3DFVF_DIFFUSE;

constexpr DeviceState kBandRenderStates[] = {
    {D3DRS_ZENABLE, D3DZB_FALSE},
    {D3DRS_ZWRITEENABLE, FALSE},
    {D3DRS_ALPHABLENDENABLE, TRUE},
    {D3DRS_SEPARATEALPHABLENDENABLE, FALSE},
    {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
    {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
    {D3DRS_BLENDOP, D3DBLENDOP_ADD},
    {D3DRS_ALPHATESTENABLE, FALSE},
    {D3DRS_LIGHTING, FALSE},
    {D3DRS_CULLMODE, D3DCULL_NONE},
    {D3DRS_FILLMODE, D3DFILL_SOLID},
    {D3DRS_SHADEMODE, D3DSHADE_GOURAUD},
    {D3DRS_FOGENABLE, FALSE},
    {D3DRS_STENCILENABLE, FALSE},
    {D3DRS_SCISSORTESTENABLE, FALSE},
    {D3DRS_COLORWRITEENABLE, 0xF},
};

// Stage 0 passes the vertex colour and alpha through; stage 1 ends the cascade.
struct StageState {
    DWORD stage;
    D3DTEXTURESTAGESTATETYPE state;
    DWORD value;
};

constexpr StageState kBandStageStates[] = {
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
    device->SetVertexShader(nullptr);
    device->SetPixelShader(nullptr);
    device->SetFVF(kBandFvf);
    device->SetTexture(0, nullptr);
    for (const DeviceState& render : kBandRenderStates)
        device->SetRenderState(static_cast<D3DRENDERSTATETYPE>(render.state), render.value);
    for (const StageState& stage : kBandStageStates) device->SetTextureStageState(stage.stage, stage.state, stage.value);
}

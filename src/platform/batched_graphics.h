#pragma once
// The graphics services of the batched way of drawing the panel, for a D3DX
// whose line drawers cannot draw: bands of two triangles each drawn straight
// on the host's device, texts through one sprite, and one block of device
// state saved before the panel's drawing and put back after it. Also how the
// panel's D3DX objects are told that the device was lost and reset.
//
// Results are those of Direct3D and D3DX, passed on: negative for failure.
#include <cstdint>

#include "platform/graphics.h"

struct GraphicsSprite;      // an ID3DXSprite
struct GraphicsStateBlock;  // an IDirect3DStateBlock9 of the whole device state

// A vertex already in screen pixels (D3DFVF_XYZRHW | D3DFVF_DIFFUSE).
struct BandVertex {
    float x;
    float y;
    float z;
    float rhw;
    uint32_t colour;
};

// On failure *sprite or *state is set to null.
int32_t CreateTextSprite(GraphicsDevice* device, GraphicsSprite** sprite);
int32_t CreateSavedState(GraphicsDevice* device, GraphicsStateBlock** state);

// Takes the device's state into the block, and puts it back.
int32_t CaptureSavedState(GraphicsStateBlock* state);
int32_t RestoreSavedState(GraphicsStateBlock* state);

// Sets the states the bands are drawn with (no shaders, no texture, no depth,
// blended by their alpha as the line drawers blend) and draws the triangle
// list of count vertices, three per triangle, in one call.
int32_t DrawBands(GraphicsDevice* device, const BandVertex* vertices, uint32_t count);

// Begin and End of the sprite's batch; the sprite blends by alpha and leaves
// saving the device state to the caller.
int32_t BeginSpriteBatch(GraphicsSprite* sprite);
int32_t EndSpriteBatch(GraphicsSprite* sprite);
// DrawTextA through the sprite; count -1 draws up to the terminating zero.
int32_t DrawSpriteText(GraphicsFont* font, GraphicsSprite* sprite, const char* text, int32_t count,
                       const PixelBox& box, uint32_t format, uint32_t colour);

// OnLostDevice and OnResetDevice of each D3DX object; null is nothing to tell.
int32_t FontDeviceLost(GraphicsFont* font);
int32_t FontDeviceReset(GraphicsFont* font);
int32_t LineDeviceLost(GraphicsLine* line);
int32_t LineDeviceReset(GraphicsLine* line);
int32_t SpriteDeviceLost(GraphicsSprite* sprite);
int32_t SpriteDeviceReset(GraphicsSprite* sprite);

// Each takes null as nothing to release.
void ReleaseSprite(GraphicsSprite* sprite);
void ReleaseSavedState(GraphicsStateBlock* state);

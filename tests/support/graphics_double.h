#pragma once
// The test double of the graphics services: every call is recorded in order,
// with its arguments and the object it was made on, and any call can be told
// to fail. Objects are numbered 1, 2, ... in the order they are created, of
// every kind alike; their handles are those numbers and are never
// dereferenced.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/batched_graphics.h"
#include "platform/graphics.h"
#include "platform/result.h"

namespace graphics_double {

enum class Call {
    CreateLine,
    CreateFont,
    SetWidth,
    Begin,
    Draw,
    End,
    DrawText,
    Release,
    // The batched drawing's calls, and the device's loss and reset.
    CreateSprite,
    CreateState,
    Capture,
    Restore,
    DrawBands,
    SpriteBegin,
    SpriteEnd,
    SpriteText,
    Lost,
    Reset,
    Count
};

enum class Kind { Font, Line, Sprite, State };

struct Record {
    Call call = Call::Count;
    int32_t object = 0;  // the object created or called; 0 for a failed creation
    int32_t result = 0;
    GraphicsDevice* device = nullptr;  // the creations, DrawBands
    FontDescription font = {};         // CreateFont; its faceName is copied below
    std::string faceName;
    float width = 0;            // SetWidth
    uint32_t count = 0;         // Draw: the point count
    Point2 points[2] = {};      // Draw: the first two points
    uint32_t colour = 0;        // Draw, DrawText, SpriteText
    std::string text;           // DrawText, SpriteText
    int32_t textCount = 0;      // DrawText, SpriteText
    PixelBox box = {};          // DrawText, SpriteText
    uint32_t format = 0;        // DrawText, SpriteText
    int32_t sprite = 0;         // SpriteText: the sprite's number
    std::vector<BandVertex> vertices;  // DrawBands
};

struct Object {
    Kind kind;
    GraphicsDevice* device;
    float width;  // the last width a line accepted, 0 before any
    bool released;
    bool drewText;  // a font that has drawn: it holds glyph textures on its device
};

// What D3DX answers a call it refuses (D3DERR_INVALIDCALL).
constexpr int32_t InvalidCall = static_cast<int32_t>(0x8876086Cu);

// Every call since the last Reset or ClearCalls, in order.
extern std::vector<Record> calls;
// By number - 1.
extern std::vector<Object> objects;
// Calls made on an object that was released, never made, or of the other
// kind; double releases.
extern std::vector<std::string> misuses;
// When false, calls are counted but neither recorded nor checked for misuse:
// nothing is allocated per call, for the benchmarks and allocation counts.
// Creations, widths and releases are kept in objects either way.
extern bool recordCalls;
extern uint64_t callCount;
// SetWidth of 0 or less fails with InvalidCall and keeps the width, as D3DX
// does; on by default.
extern bool refuseNonPositiveWidth;
// What BackBufferSize answers for every device, 1024 x 768 unless set; a
// size of 0 x 0 fails the call. The call is not recorded.
extern PixelSize backBuffer;

// A device's references, as DeviceReferences counts them: those its creator
// and everyone else hold (set here; none by default), one for each live
// object made on it, one more for each live font that has drawn a text (its
// glyph textures, which D3DX makes at the first text), and the panel's own
// holds.
void SetHeldByOthers(const void* device, int32_t references);
int32_t PanelHolds(const void* device);

// The nth call of this kind counted from the last Reset (1 is the first)
// fails with result (E_FAIL unless given); a failed creation hands back
// null. FailEveryCall fails them all, as Wine's D3DX fails every line Draw
// with E_NOTIMPL.
void FailCall(Call call, int32_t nth, int32_t result = E_FAIL);
void FailEveryCall(Call call, int32_t result);

// Back to a fresh process: no calls, no objects, no failures, recording on.
void Reset();
// Forgets the recorded calls but keeps the objects and the failures.
void ClearCalls();

// The number of an object's handle, 0 for null.
int32_t NumberOf(const void* handle);
int32_t LiveObjects();

// One line per call, for instance
//   CreateFont 17 0 700 0 0 1 0 0 1 "Arial" -> 4
//   1 SetWidth 176
//   4 DrawText "Gear" -1 (40,139,140,157) 5 0xFFFFFFFF
//   DrawBands 6 vertices: (30,110)-(400,110)-(30,286) 0x44000000 ...
//   4 SpriteText 7 "Gear" -1 (40,139,140,157) 5 0xFFFFFFFF
std::string Describe(const Record& record);
// The drawing calls since the last Reset or ClearCalls, one line each, with
// every Begin, Draw, End on one line collapsed to
//   2 (40,128)-(140,128) 0xFF1133CC
// and a line "broken stroke ..." where a Draw does not stand alone between a
// Begin and an End on its own line. The batched calls are described as they
// are.
std::string DrawingLog();

}  // namespace graphics_double

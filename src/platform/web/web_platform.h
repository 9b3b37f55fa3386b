#pragma once
// The platform of the settings editor, where the plugin's own code runs in a
// page (or in a native program that checks the page's model): no window, no
// device, no game. Message boxes are collected with the line of the file
// being read, the panel's strokes and texts are recorded for a canvas to
// draw, as the native test double records them, and the host's screen height
// is whatever the editor picked. The game's memory reads as nothing, so
// sampling always finds the game absent and leaves the telemetry as the
// editor set it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/graphics.h"

namespace web_platform {

struct Message {
    int32_t line;  // of the file being read when the box came up; 0 for none
    std::string title;
    std::string text;
};

// One Begin, Draw, End of a line drawer, with the drawer's width then.
struct DrawnStroke {
    Point2 from;
    Point2 to;
    float width;
    uint32_t colour;
};

constexpr int DrawnTextSize = 64;

struct DrawnText {
    char text[DrawnTextSize];  // cut to DrawnTextSize - 1 characters
    PixelBox box;
    uint32_t format;
    uint32_t colour;
};

// The font a frame's texts are drawn with, as the panel asked for it.
struct FontRecord {
    bool made;
    int32_t height;
    uint32_t weight;
    uint32_t pitchAndFamily;
    std::string faceName;  // cut to the 31 characters D3DX holds
};

// A width a line drawer refused, as D3DX refuses 0 or less.
struct RefusedWidth {
    bool any;
    GraphicsLine* line;
    float width;
};

struct Records {
    std::vector<Message> messages;
    std::vector<DrawnStroke> strokes;  // of the frame since ClearFrame
    std::vector<DrawnText> texts;
    FontRecord font;        // the font made last
    RefusedWidth refused;   // the last refusal since Reset
};

extern Records records;

// The device the editor hands to the panel; never dereferenced.
void* Device();

// A fresh process: no messages, no drawing objects, nothing recorded.
void Reset();
// The graphics' part of it: no objects, no frame, no font, no refusal.
void ResetGraphics();
// Forgets the frame's strokes and texts, keeping the room they took.
void ClearFrame();

// The screen height that the host's Tarnwick.ini gives (its YRes), which is
// also the height of the back buffer the panel is laid out for.
void SetScreenHeight(int32_t yRes);
int32_t ScreenHeight();

// Where the number of the line being read stands; each box takes it. Null:
// boxes have no line.
void SetLineSource(const int32_t* line);

}  // namespace web_platform

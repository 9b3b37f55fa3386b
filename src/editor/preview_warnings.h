#pragma once
// What the layout preview and the editor tell a player beyond the plugin's
// own boxes: what the plugin passes over in silence about the loaded file
// and the panel it lays out of it.
#include <cstdint>
#include <string>
#include <vector>

struct PreviewWarning {
    int32_t line;  // of the file, from 1; 0 when it is about no one line
    std::string text;
};

// The warnings for the session's file and settings as they are now, on a
// screen of the given size in pixels. Draws a test-mode frame to see the
// panel as the plugin draws it.
std::vector<PreviewWarning> PreviewWarnings(int32_t screenWidth, int32_t screenHeight);

/*
 * Turns calls made through the host interface into text that can be compared. The overrides hand a
 * format and their arguments to Record, which appends the finished line to calls; nothing is drawn
 * and nothing goes back to the caller. Lines pile up in call order until a test clears calls, so a
 * test clears it before the step it checks. TextsAt reads the same lines back by their prefix, so
 * its pattern and the format in DrawTextAt must change together.
 */
#pragma once
// A HostGame that records every call as one line of text, operation and
// arguments, so that a test can hold a page's calls against the expected
// sequence. Floats are written with %g, texts in double quotes.
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

#include "plugin/host_interfaces.h"

class RecordingHost final : public HostGame {
public:
    std::vector<std::string> calls;

    void BeginStage(int32_t mapId, int32_t carSlot, int32_t weather, int32_t tyre, int32_t zero) override {
        Record("BeginStage(%d, %d, %d, %d, %d)", mapId, carSlot, weather, tyre, zero);
    }
    void ShowNotice(const char* text, float a, float b, float c) override {
        Record("ShowNotice(\"%s\", %g, %g, %g)", text, a, b, c);
    }
    void DrawTextAt(float x, float y, const char* text) override { Record("DrawTextAt(%g, %g, \"%s\")", x, y, text); }
    void DrawHostItem(int32_t element, float x, float y) override {
        Record("DrawHostItem(%d, %g, %g)", element, x, y);
    }
    void FillBox(float x, float y, float w, float h) override { Record("FillBox(%g, %g, %g, %g)", x, y, w, h); }
    void SetPageArea(float x, float y, float w, float h) override {
        Record("SetPageArea(%g, %g, %g, %g)", x, y, w, h);
    }
    void DrawSelectionBar(float x, float y, float w, float h) override {
        Record("DrawSelectionBar(%g, %g, %g, %g)", x, y, w, h);
    }
    void Reserved7() override { Record("Reserved7()"); }
    void Reserved8() override { Record("Reserved8()"); }
    void Reserved9() override { Record("Reserved9()"); }
    void SetTextStyle(int32_t style) override { Record("SetTextStyle(%d)", style); }
    void SetMenuColour(int32_t colour) override { Record("SetMenuColour(%d)", colour); }
    void SetColour(float r, float g, float b, float a) override { Record("SetColour(%g, %g, %g, %g)", r, g, b, a); }

    // The texts drawn at (x, y), in order.
    std::vector<std::string> TextsAt(float x, float y) const {
        char prefix[64];
        // %g writes 130.0f as 130 both here and in DrawTextAt, so positions are matched as text.
        std::snprintf(prefix, sizeof prefix, "DrawTextAt(%g, %g, \"", x, y);
        std::vector<std::string> texts;
        // Behind the prefix, the last two characters are the closing quote and parenthesis, which
        // are dropped: a call ending in ": 03:05:00") gives : 03:05:00.
        for (const std::string& call : calls)
            if (call.compare(0, std::string(prefix).size(), prefix) == 0)
                texts.push_back(call.substr(std::string(prefix).size(), call.size() - std::string(prefix).size() - 2));
        return texts;
    }

private:
    // The implicit this is argument 1, so the format is argument 2 and its values start at 3.
    __attribute__((format(printf, 2, 3))) void Record(const char* format, ...) {
        // vsnprintf cuts a longer line to 1023 characters and a terminator.
        char line[1024];
        va_list arguments;
        va_start(arguments, format);
        std::vsnprintf(line, sizeof line, format, arguments);
        va_end(arguments);
        calls.push_back(line);
    }
};

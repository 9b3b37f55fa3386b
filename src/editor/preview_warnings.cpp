// Each warning names the line it comes from and what to do about it. They
// look at the plugin's own state after its start-up (the settings, the
// store's lines, the panel it laid out and drew), never at a second reading
// of the file.
#include "editor/preview_warnings.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/config_text.h"
#include "config/settings.h"
#include "editor/editor_model.h"
#include "editor/setting_names.h"
#include "panel/panel_state.h"
#include "platform/web/web_platform.h"

namespace {

// The attribute has the compiler check the arguments against the format. It stands on a separate
// declaration because GCC does not take it there on a definition.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    // A longer text is cut at 1023 characters, since vsnprintf stops at the buffer's size.
    char text[1024];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(text, sizeof text, format, arguments);
    va_end(arguments);
    return text;
}

std::string KeyOf(const ParamEntry& row) {
    char key[FieldSize];
    TrimBlanks(key, sizeof key, row.name);
    return key;
}

// "GaugeWidth = 0.0 (line 12)", or "GaugeWidth (not in the file)".
std::string Where(const char* name) {
    const ParamEntry* entry = SettingRow(name);
    if (entry == nullptr) return name;
    // Two entries are in play: the plugin's table row gives the key, the file's line gives the
    // value and number. With no file loaded no line is looked up, as its number would point into a
    // file the player does not have.
    const ParamEntry* line = editorSession.hasFile ? LineOfSetting(entry->setting) : nullptr;
    const std::string key = KeyOf(*entry);
    if (line == nullptr) return key + " (not in the file)";
    char value[FieldSize];
    TrimBlanks(value, sizeof value, line->value);
    return Format("%s = %s (line %d)", key.c_str(), value, static_cast<int>(LineNumberOf(line)));
}

int32_t LineOf(const void* setting) {
    return editorSession.hasFile ? LineNumberOf(LineOfSetting(setting)) : 0;
}

void ByteOrderMark(std::vector<PreviewWarning>& said) {
    // With fewer than three bytes compare looks at what is there and finds it unequal, so an empty
    // file gives no warning.
    if (editorSession.fileBytes.compare(0, 3, "\xEF\xBB\xBF") != 0) return;
    said.push_back({1, "the file begins with a UTF-8 byte-order mark: the plugin takes its three bytes as text of the "
                       "first line, so a parameter there matches nothing; save the file without it"});
}

void TooFewPerColumn(std::vector<PreviewWarning>& said) {
    if (settings.GaugesPerColumn >= 1) return;
    said.push_back({LineOf(&settings.GaugesPerColumn),
                    Format("GaugesPerColumn is %d; it must be 1 or more", static_cast<int>(settings.GaugesPerColumn))});
}

// The frame's first stroke is the background, a line as wide as the panel is
// high.
void OffTheScreen(std::vector<PreviewWarning>& said, int32_t width, int32_t height) {
    // Fills the records read below. They stay empty when the layout failed, and LayoutFailure then
    // does the talking.
    DrawTestModeFrame();
    const std::vector<web_platform::DrawnStroke>& strokes = web_platform::records.strokes;
    if (strokes.empty()) return;
    const web_platform::DrawnStroke& panelStroke = strokes.front();
    // The stroke runs level through the panel's middle, so half its width lies above and half
    // below. From (10, 100) to (210, 100) with width 80 it covers x 10 to 210 and y 60 to 140.
    const double half = static_cast<double>(panelStroke.width) / 2;
    const double top = static_cast<double>(panelStroke.from.y) - half;
    const double bottom = static_cast<double>(panelStroke.from.y) + half;
    const double x0 = panelStroke.from.x;
    const double x1 = panelStroke.to.x;
    const double left = x0 < x1 ? x0 : x1;
    const double right = x0 < x1 ? x1 : x0;
    // An edge exactly on the border still fits: a right edge of 1024 on a screen 1024 wide gives
    // no warning.
    if (left < 0 || top < 0 || right > width || bottom > height)
        said.push_back({0, Format("the panel runs off the %dx%d screen: it covers x %g to %g and y %g to %g",
                                  static_cast<int>(width), static_cast<int>(height), left, right, top, bottom)});
}

// Which value made the layout fail: a line width that D3DX refused.
void LayoutFailure(std::vector<PreviewWarning>& said) {
    if (!editorSession.layoutFailed) return;
    const web_platform::RefusedWidth& refused = editorSession.layoutRefusal;
    const std::string scale = Where("MorvelScale");
    // No width was refused, so the failure cannot be traced to a setting and none is named.
    if (!refused.any) {
        said.push_back({0, "InitProc Failed.: a drawing object could not be made on the device"});
    } else if (refused.line == LineFor(LineRole::Panel)) {
        // The panel's background is a line as wide as the panel is high, so the width refused here
        // is a height.
        said.push_back({0, Format("InitProc Failed.: the panel's height comes to %g, which is not above 0; it follows "
                                  "from %s, the margins, GaugeWidth, GaugeSkip and %s",
                                  static_cast<double>(refused.width), scale.c_str(), Where("GaugesPerColumn").c_str())});
    } else {
        // Every line but the panel's ends up here. A GaugeWidth of 0.0 comes to 0 at any scale,
        // which is why both values are quoted.
        said.push_back({0, Format("InitProc Failed.: the gauges' width comes to %g, which is not above 0: %s times %s",
                                  static_cast<double>(refused.width), Where("GaugeWidth").c_str(), scale.c_str())});
    }
}

}  // namespace

// The order matters: OffTheScreen draws a frame, which brings the layout up to date, and only then
// does LayoutFailure read whether it failed. Swapped, it could report on settings that have
// changed since.
std::vector<PreviewWarning> PreviewWarnings(int32_t screenWidth, int32_t screenHeight) {
    std::vector<PreviewWarning> said;
    ByteOrderMark(said);
    TooFewPerColumn(said);
    OffTheScreen(said, screenWidth, screenHeight);
    LayoutFailure(said);
    return said;
}

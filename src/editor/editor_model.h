#pragma once
// The settings editor's model: the plugin's own start-up, settings, layout,
// drawing and save, run on the editor's platform for one settings file at a
// time. The page calls it through the WebAssembly build; a native program
// calls the same functions to check that build.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/web/web_platform.h"

// The screen heights the plugin lays itself out for when none is given.
constexpr int32_t DefaultScreenHeight = 768;

struct EditorSession {
    bool hasFile;           // false: the plugin found no file and wrote the template
    std::string fileBytes;  // the file as loaded
    int32_t screenHeight;
    bool started;  // the start-up went through (a load that fails shows its box and starts nothing)
    std::vector<web_platform::Message> startupMessages;
    // The last layout failed: its line widths were refused, so the panel
    // draws nothing.
    bool layoutFailed;
    web_platform::RefusedWidth layoutRefusal;
};

extern EditorSession editorSession;

// A fresh start of the game with this settings file (bytes, or none) on a
// screen yRes pixels high: the plugin's start-up, then the device arriving
// and the panel laid out on it. The messages of both are kept, in order.
void LoadSettingsFile(const char* bytes, size_t length, bool hasFile, int32_t yRes);

// The value text the plugin's own table gives the setting ("" for none).
const char* DefaultTextOf(const char* name);

// The setting's value as the writer writes it, "" for a line of the file with
// nothing after its '=' (which the writer keeps so); false for no such setting.
bool GetSettingText(const char* name, std::string* text);

enum class SetOutcome {
    Applied,
    Refused,          // the reader's message is in refusal
    UnknownSetting,
};

// Applies a value as the reader applies one it read, to the line of the file
// that sets the setting; a setting the file has no line for gets one, as the
// menu's settings get one when saved. A refused value changes nothing.
SetOutcome SetSettingText(const char* name, const char* text, std::string* refusal);

// The gauge (named by its key in [Position]) takes the cell; every gauge
// that stood there takes the one it left. False for no such gauge.
bool MoveGauge(const char* name, int32_t cell);

// The cell whose place on the panel holds the point (screen pixels): from
// the gauge's left end across its digit field, half a gauge and half a skip
// above and below its middle. -1 for none among the first MostCells.
constexpr int32_t MostCells = 256;
struct CellPlace {
    int32_t cell;
    float left, top, right, bottom;
};
CellPlace CellAt(float x, float y);

// The gauge names of the panel, in the order the panel draws them.
std::vector<std::string> GaugeNames();

// A frame as the plugin draws it, into web_platform::records: in test mode
// (every gauge at its maximum, in any game state), or in a race with the
// telemetry set by SetTelemetryField before it. The layout is brought up to
// date first.
void DrawTestModeFrame();
void DrawRaceFrame();
// Back to the telemetry of a fresh start, for the next race frame.
void ClearTelemetry();
// A field of the telemetry record by its name; false for no such field.
bool SetTelemetryField(const char* name, double value);

// The file as the menu's "Save Settings" writes it on Windows, CR LF line
// ends. False when the save fails (its box is among the messages then).
bool SaveSettingsText(std::string* bytes);

// A scale step of the menu: up or down by the step (1, 10 or 100 thousandths);
// false when the menu would not take it.
bool StepPanelScale(bool up, int32_t stepIndex);

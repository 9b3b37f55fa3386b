#pragma once
// The editor's model as C functions whose answers are JSON texts, for the
// page (the WebAssembly build exports them) and for the native program that
// checks that build: both print the same texts for the same calls. A text
// stays valid until the next call. Texts in are 8-bit strings, the file's
// own bytes.
#include <cstdint>

extern "C" {

// [{"line": 3 or null, "title", "text"}]: the boxes of the start-up with
// this file (length bytes; hasFile 0 for no file) on a screen yRes high.
const char* morvel_load(const char* bytes, int32_t length, int32_t hasFile, int32_t yRes);
// The boxes of the last load again.
const char* morvel_messages();
// "value" as the writer writes it, or null for no such setting.
const char* morvel_get(const char* name);
// The value the plugin holds, whatever the line's text: a number (FLOAT,
// INTEGER, DWORD), true or false (BOOLEAN), "text" (STRING); null for no
// such setting.
const char* morvel_value(const char* name);
// null when applied; "message" when refused; false for no such setting.
const char* morvel_set(const char* name, const char* text);
// true, or false for no such gauge.
const char* morvel_move_gauge(const char* name, int32_t cell);
// [{"name", "label", "cell", "visible"}] in the order of drawing.
const char* morvel_gauges();
// {"cell", "box": [l, t, r, b]} of the cell under the point, or null.
const char* morvel_cell_at(double x, double y);
// The telemetry of a fresh start in a race; then fields by name (1 when the
// field exists, else 0).
void morvel_clear_telemetry();
int32_t morvel_set_telemetry(const char* name, double value);
// {"strokes": [{"from": [x, y], "to": [x, y], "width", "colour"}],
//  "texts": [{"text", "box": [l, t, r, b], "format", "colour"}],
//  "font": {"face", "height", "weight"} or null} of a test-mode frame
// (race 0) or of a race frame with the telemetry set.
const char* morvel_frame(int32_t race);
// "bytes" of the menu's save, CR LF line ends; null when it fails.
const char* morvel_save_text();
// [{"line": n or null, "text"}] on a screen of the given size.
const char* morvel_warnings(int32_t screenWidth, int32_t screenHeight);
// The settings by section, see setting_guide.h.
const char* morvel_settings();
// true when the menu took the scale step.
const char* morvel_step_scale(int32_t up, int32_t stepIndex);
// [1, 10, 100]: the menu's steps, in thousandths of the scale.
const char* morvel_scale_steps();
}

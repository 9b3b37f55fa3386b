/*
 * Turns plain C calls into calls of the editor's model and writes what comes back as JSON. Most
 * functions fill a JsonWriter of their own and pass it to Answer, which copies the text into one
 * shared string; a few store a finished text there directly. The settings, the session and the
 * telemetry live on in the model between calls, so what one call loads, sets or moves is what the
 * later ones report and draw.
 */
#include "editor/model_api.h"

#include <string>

#include "editor/answer_json.h"
#include "editor/editor_model.h"
#include "editor/json_writer.h"
#include "editor/preview_warnings.h"
#include "editor/setting_guide.h"
#include "editor/setting_names.h"
#include "panel/gauge_records.h"
#include "panel/gauge_table.h"
#include "panel/panel_state.h"
#include "platform/web/web_platform.h"
#include "plugin/menu.h"

namespace {

// Keeps a text alive after the function that wrote it has returned and its writer is gone. All
// answers share it, so calls must not overlap.
std::string answer;

const char* Answer(const JsonWriter& json) {
    answer = json.Text();
    return answer.c_str();
}

}  // namespace

extern "C" {

const char* morvel_load(const char* bytes, int32_t length, int32_t hasFile, int32_t yRes) {
    // A negative length counts as 0 before the cast, which would make a huge size of -1. A null
    // pointer means no file whatever hasFile says, while a real pointer with length 0 is still a
    // file, an empty one.
    LoadSettingsFile(bytes, length > 0 ? static_cast<size_t>(length) : 0, hasFile != 0 && bytes != nullptr, yRes);
    return morvel_messages();
}

const char* morvel_messages() {
    answer = MessagesJson(editorSession.startupMessages);
    return answer.c_str();
}

const char* morvel_get(const char* name) {
    JsonWriter json;
    std::string text;
    // A setting with an empty value answers "", so it stays apart from an unknown name, which
    // answers null.
    if (GetSettingText(name, &text))
        json.Bytes(text.data(), text.size());
    else
        json.Null();
    return Answer(json);
}

const char* morvel_value(const char* name) {
    JsonWriter json;
    const ParamEntry* row = SettingRow(name);
    if (row == nullptr) {
        json.Null();
        return Answer(json);
    }
    // The row's pointer has no type of its own; the kind says what to read it as. A BOOLEAN is
    // held as a 32-bit integer, and anything but 0 is true.
    switch (row->kind) {
        case ParamKind::BOOLEAN: json.Bool(*static_cast<const int32_t*>(row->setting) != 0); break;
        case ParamKind::DWORD: json.Integer(*static_cast<const uint32_t*>(row->setting)); break;
        case ParamKind::FLOAT: json.Float(*static_cast<const float*>(row->setting)); break;
        case ParamKind::INTEGER: json.Integer(*static_cast<const int32_t*>(row->setting)); break;
        case ParamKind::STRING: json.String(static_cast<const char*>(row->setting)); break;
        default: json.Null(); break;
    }
    return Answer(json);
}

const char* morvel_set(const char* name, const char* text) {
    JsonWriter json;
    std::string refusal;
    // Each outcome has its own JSON type, so the page can tell them apart without looking into the
    // message.
    switch (SetSettingText(name, text, &refusal)) {
        case SetOutcome::Applied: json.Null(); break;
        case SetOutcome::Refused: json.Bytes(refusal.data(), refusal.size()); break;
        case SetOutcome::UnknownSetting: json.Bool(false); break;
    }
    return Answer(json);
}

const char* morvel_move_gauge(const char* name, int32_t cell) {
    JsonWriter json;
    json.Bool(MoveGauge(name, cell));
    return Answer(json);
}

const char* morvel_gauges() {
    JsonWriter json;
    json.BeginArray();
    const std::vector<std::string> names = GaugeNames();
    // The id indexes the names and both gauge tables alike, so all three must keep the same order
    // and names must reach GaugeCount entries.
    for (int32_t id = 0; id < GaugeCount; ++id) {
        json.BeginObject();
        json.Key("name").String(names[id].c_str());
        json.Key("label").String(GaugeTable[id].label);
        json.Key("cell").Integer(*GaugeTable[id].position);
        json.Key("visible").Bool(GaugeSlots[id].visible != 0);
        json.EndObject();
    }
    json.EndArray();
    return Answer(json);
}

const char* morvel_cell_at(double x, double y) {
    JsonWriter json;
    const CellPlace place = CellAt(static_cast<float>(x), static_cast<float>(y));
    if (place.cell < 0) {
        json.Null();
        return Answer(json);
    }
    json.BeginObject().Key("cell").Integer(place.cell).Key("box").BeginArray();
    json.Float(place.left).Float(place.top).Float(place.right).Float(place.bottom).EndArray().EndObject();
    return Answer(json);
}

// Neither telemetry call writes to the shared answer, so a text handed out before them still
// stands.
void morvel_clear_telemetry() { ClearTelemetry(); }

int32_t morvel_set_telemetry(const char* name, double value) { return SetTelemetryField(name, value) ? 1 : 0; }

const char* morvel_frame(int32_t race) {
    if (race != 0)
        DrawRaceFrame();
    else
        DrawTestModeFrame();
    // The drawing above has to come first: the answer is read from what it left in these shared
    // records.
    const web_platform::Records& records = web_platform::records;
    answer = FrameJson(records.strokes, records.texts, records.font);
    return answer.c_str();
}

const char* morvel_save_text() {
    JsonWriter json;
    std::string bytes;
    if (SaveSettingsText(&bytes))
        json.Bytes(bytes.data(), bytes.size());
    else
        json.Null();
    return Answer(json);
}

const char* morvel_warnings(int32_t screenWidth, int32_t screenHeight) {
    JsonWriter json;
    json.BeginArray();
    // This draws a test-mode frame of its own, so the records no longer hold the frame of an
    // earlier morvel_frame.
    for (const PreviewWarning& warning : PreviewWarnings(screenWidth, screenHeight)) {
        json.BeginObject();
        json.Key("line").LineNumber(warning.line);
        json.Key("text").Bytes(warning.text.data(), warning.text.size());
        json.EndObject();
    }
    json.EndArray();
    return Answer(json);
}

const char* morvel_settings() {
    answer = SettingGuideJson();
    return answer.c_str();
}

const char* morvel_step_scale(int32_t up, int32_t stepIndex) {
    JsonWriter json;
    json.Bool(StepPanelScale(up != 0, stepIndex));
    return Answer(json);
}

const char* morvel_scale_steps() {
    JsonWriter json;
    json.BeginArray();
    // The steps are read from the menu's own table, so the page needs no second list to keep in
    // step.
    for (float step : stepSizes) json.Float(step);
    json.EndArray();
    return Answer(json);
}
}

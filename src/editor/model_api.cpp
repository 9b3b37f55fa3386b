#include "editor/model_api.h"

#include <string>

#include "editor/editor_model.h"
#include "editor/json_writer.h"
#include "editor/preview_warnings.h"
#include "editor/setting_guide.h"
#include "panel/gauge_records.h"
#include "panel/gauge_table.h"
#include "panel/panel_state.h"
#include "platform/web/web_platform.h"
#include "plugin/menu.h"

namespace {

std::string answer;

const char* Answer(const JsonWriter& json) {
    answer = json.Text();
    return answer.c_str();
}

void Line(JsonWriter& json, int32_t line) {
    json.Key("line");
    if (line > 0)
        json.Integer(line);
    else
        json.Null();
}

void Box(JsonWriter& json, const PixelBox& box) {
    json.BeginArray().Integer(box.left).Integer(box.top).Integer(box.right).Integer(box.bottom).EndArray();
}

void Point(JsonWriter& json, const Point2& point) { json.BeginArray().Float(point.x).Float(point.y).EndArray(); }

}  // namespace

extern "C" {

const char* morvel_load(const char* bytes, int32_t length, int32_t hasFile, int32_t yRes) {
    LoadSettingsFile(bytes, length > 0 ? static_cast<size_t>(length) : 0, hasFile != 0 && bytes != nullptr, yRes);
    return morvel_messages();
}

const char* morvel_messages() {
    JsonWriter json;
    json.BeginArray();
    for (const web_platform::Message& message : editorSession.startupMessages) {
        json.BeginObject();
        Line(json, message.line);
        json.Key("title").Bytes(message.title.data(), message.title.size());
        json.Key("text").Bytes(message.text.data(), message.text.size());
        json.EndObject();
    }
    json.EndArray();
    return Answer(json);
}

const char* morvel_get(const char* name) {
    JsonWriter json;
    std::string text;
    if (GetSettingText(name, &text))
        json.Bytes(text.data(), text.size());
    else
        json.Null();
    return Answer(json);
}

const char* morvel_set(const char* name, const char* text) {
    JsonWriter json;
    std::string refusal;
    switch (SetSettingText(name, text, &refusal)) {
        case SetOutcome::kApplied: json.Null(); break;
        case SetOutcome::kRefused: json.Bytes(refusal.data(), refusal.size()); break;
        case SetOutcome::kUnknownSetting: json.Bool(false); break;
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

void morvel_clear_telemetry() { ClearTelemetry(); }

int32_t morvel_set_telemetry(const char* name, double value) { return SetTelemetryField(name, value) ? 1 : 0; }

const char* morvel_frame(int32_t race) {
    if (race != 0)
        DrawRaceFrame();
    else
        DrawTestModeFrame();
    const web_platform::Records& records = web_platform::records;
    JsonWriter json;
    json.BeginObject().Key("strokes").BeginArray();
    for (const web_platform::DrawnStroke& stroke : records.strokes) {
        json.BeginObject();
        json.Key("from");
        Point(json, stroke.from);
        json.Key("to");
        Point(json, stroke.to);
        json.Key("width").Float(stroke.width);
        json.Key("colour").Integer(stroke.colour);
        json.EndObject();
    }
    json.EndArray().Key("texts").BeginArray();
    for (const web_platform::DrawnText& text : records.texts) {
        json.BeginObject();
        json.Key("text").String(text.text);
        json.Key("box");
        Box(json, text.box);
        json.Key("format").Integer(text.format);
        json.Key("colour").Integer(text.colour);
        json.EndObject();
    }
    json.EndArray().Key("font");
    if (records.font.made) {
        json.BeginObject();
        json.Key("face").Bytes(records.font.faceName.data(), records.font.faceName.size());
        json.Key("height").Integer(records.font.height);
        json.Key("weight").Integer(records.font.weight);
        json.EndObject();
    } else {
        json.Null();
    }
    json.EndObject();
    return Answer(json);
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
    for (const PreviewWarning& warning : PreviewWarnings(screenWidth, screenHeight)) {
        json.BeginObject();
        Line(json, warning.line);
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
    for (float step : stepSizes) json.Float(step);
    json.EndArray();
    return Answer(json);
}
}

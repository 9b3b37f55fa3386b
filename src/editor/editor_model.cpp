// The editor's model runs the plugin's start-up as the game would, on the
// editor's platform: the settings file is put where the plugin reads it,
// LoadOrCreateConfig reads it (or writes the template), the device arrives
// and InitProc lays the panel out. Every later step is the plugin's own code
// too: the reader's ApplyValue for a changed value, BuildPanel, RenderProc,
// and the menu's save.
#include "editor/editor_model.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "config/config_text.h"
#include "config/line_store.h"
#include "config/line_writer.h"
#include "config/menu_settings.h"
#include "config/param_table.h"
#include "config/reader_state.h"
#include "config/settings.h"
#include "config/value_parser.h"
#include "editor/setting_names.h"
#include "panel/gauge_table.h"
#include "panel/layout.h"
#include "panel/panel_state.h"
#include "panel/render_proc.h"
#include "platform/result.h"
#include "platform/system.h"
#include "plugin/menu.h"
#include "telemetry/host_variant.h"
#include "telemetry/sampling.h"
#include "telemetry/test_mode.h"

EditorSession editorSession = {};

namespace {

// The table as the plugin carries it, before any file changed its texts.
const std::vector<ParamEntry>& PristineTable() {
    static const std::vector<ParamEntry> pristine(ParamTable, ParamTable + ParamTableRows);
    return pristine;
}

// Everything the plugin keeps for the run, as a fresh process has it.
void StartAfresh() {
    const std::vector<ParamEntry>& pristine = PristineTable();
    ReleasePanel();
    ResetPanelState();
    FreeLineStore(lineStore);
    std::memcpy(ParamTable, pristine.data(), ParamTableRows * sizeof(ParamEntry));
    ResetReaderState();
    settings = Settings{};
    ResetTestMode();
    ResetMenuState();
    ResetHostPointers();
    telemetry = {};
    web_platform::Reset();
    web_platform::SetLineSource(&readerState.line);
}

// The settings file where the plugin looks for it, or no file at all.
bool PutSettingsFile(const char* bytes, size_t length, bool hasFile) {
    mkdir("Plugins", 0755);
    std::remove(ConfigPath);
    if (!hasFile) return true;
    FILE* file = std::fopen(ConfigPath, "wb");
    if (file == nullptr) return false;
    const bool written = std::fwrite(bytes, 1, length, file) == length;
    return std::fclose(file) == 0 && written;
}

// BuildPanel, as the menu runs it after a change; its boxes belong to the
// change, not to the start-up.
void LayOutAgain() {
    editorSession.layoutRefusal = {};
    web_platform::records.refused = {};
    const size_t shown = web_platform::records.messages.size();
    editorSession.layoutFailed = Failed(BuildPanel());
    editorSession.layoutRefusal = web_platform::records.refused;
    web_platform::records.messages.resize(shown);
}

bool HoldsBreak(const char* text) { return std::strpbrk(text, ";\r\n") != nullptr; }

std::string WithoutBlanksAround(const char* text) {
    std::string value = text;
    const size_t first = value.find_first_not_of(" \t");
    if (first == std::string::npos) return "";
    const size_t last = value.find_last_not_of(" \t");
    return value.substr(first, last - first + 1);
}

// The table row of a gauge's cell.
const ParamEntry* PositionRow(int32_t id) {
    const ParamEntry* found = nullptr;
    for (const ParamEntry* row = ParamTable; row->kind != ParamKind::END; ++row)
        if (row->setting == GaugeTable[id].position) found = row;
    return found;
}

}  // namespace

void LoadSettingsFile(const char* bytes, size_t length, bool hasFile, int32_t yRes) {
    StartAfresh();
    editorSession = {};
    editorSession.hasFile = hasFile;
    editorSession.fileBytes.assign(hasFile ? bytes : "", hasFile ? length : 0);
    editorSession.screenHeight = yRes;
    web_platform::SetScreenHeight(yRes);

    // The plugin's start-up: the settings, then the resets of the host's
    // pointers and the telemetry.
    editorSession.started = PutSettingsFile(bytes, length, hasFile) && !Failed(LoadOrCreateConfig());
    ResetHostPointers();
    ResetTelemetry();

    // The host's device arrives, and the hook chain hands it to InitProc; the
    // chain says so when the panel cannot be made on it.
    if (editorSession.started) {
        web_platform::records.refused = {};
        if (Failed(InitProc(web_platform::Device()))) {
            ShowMessageBox("InitProc Failed.", "Error");
            editorSession.layoutFailed = true;
        }
        editorSession.layoutRefusal = web_platform::records.refused;
    }
    editorSession.startupMessages = web_platform::records.messages;
    web_platform::records.messages.clear();
}

const char* DefaultTextOf(const char* name) {
    const ParamEntry* entry = SettingRow(name);
    if (entry == nullptr) return "";
    return PristineTable()[static_cast<size_t>(entry - ParamTable)].value;
}

bool GetSettingText(const char* name, std::string* text) {
    const ParamEntry* entry = SettingRow(name);
    if (entry == nullptr) return false;
    // The file's own line writes the value in its own form (an exponent, an
    // empty value); without one the table's row does.
    const ParamEntry* line = LineOfSetting(entry->setting);
    const ParamEntry& row = line != nullptr ? *line : *entry;
    char value[FieldSize] = {};
    if (row.value[0] == '\0' && line != nullptr && line->wholeLine == nullptr) {
        text->clear();
        return true;
    }
    if (!FormatSettingText(row, value, sizeof value)) TrimBlanks(value, sizeof value, row.value);
    *text = value;
    return true;
}

SetOutcome SetSettingText(const char* name, const char* text, std::string* refusal) {
    ParamEntry* entry = SettingRow(name);
    if (entry == nullptr) return SetOutcome::UnknownSetting;

    // What a line of the file can hold: no ';', no line break, and blanks
    // around the value belong to the line, not to the value.
    const std::string value = WithoutBlanksAround(text);
    if (HoldsBreak(value.c_str()) || value.size() >= static_cast<size_t>(FieldSize)) {
        *refusal = "A value of a settings file cannot hold a ';' or a line break, nor more than 127 characters.";
        return SetOutcome::Refused;
    }

    // The line that sets it; a setting the file lacks gets its template line.
    ParamEntry* line = LineOfSetting(entry->setting);
    if (line == nullptr) {
        const void* setting = entry->setting;
        if (Failed(AddSettingLine(lineStore, ParamTable, setting))) {
            *refusal = "There is no memory left for the setting's line.";
            return SetOutcome::Refused;
        }
        line = LineOfSetting(setting);
    }
    if (line == nullptr) line = entry;

    // The reader's own application of the value; a refused one leaves the
    // line as it was.
    char previous[FieldSize];
    CopyText(previous, sizeof previous, line->value);
    CopyText(line->value, sizeof line->value, value.c_str());
    const size_t shown = web_platform::records.messages.size();
    BeginReadingPass();
    const int32_t applied = ApplyValue(entry, line);
    std::vector<web_platform::Message>& messages = web_platform::records.messages;
    if (Failed(applied)) {
        CopyText(line->value, sizeof line->value, previous);
        *refusal = messages.size() > shown ? messages[shown].text : "The value cannot be applied.";
        messages.resize(shown);
        return SetOutcome::Refused;
    }
    messages.resize(shown);
    LayOutAgain();
    return SetOutcome::Applied;
}

std::vector<std::string> GaugeNames() {
    std::vector<std::string> names;
    for (int32_t id = 0; id < GaugeCount; ++id) {
        char key[FieldSize] = {};
        if (const ParamEntry* row = PositionRow(id)) TrimBlanks(key, sizeof key, row->name);
        names.push_back(key);
    }
    return names;
}

bool MoveGauge(const char* name, int32_t cell) {
    const std::vector<std::string> names = GaugeNames();
    int32_t mover = -1;
    for (int32_t id = 0; id < GaugeCount; ++id)
        if (names[id] == name) mover = id;
    if (mover < 0) return false;
    const int32_t left = *GaugeTable[mover].position;
    if (left == cell) return true;

    // Those on the cell first take the one left, then the mover takes the cell.
    std::vector<int32_t> moved;
    for (int32_t id = 0; id < GaugeCount; ++id)
        if (id != mover && *GaugeTable[id].position == cell) moved.push_back(id);
    moved.push_back(mover);
    std::string refusal;
    for (int32_t id : moved) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", static_cast<int>(id == mover ? cell : left));
        SetSettingText(SettingName(*PositionRow(id)).c_str(), text, &refusal);
    }
    return true;
}

CellPlace CellAt(float x, float y) {
    const float s = settings.MorvelScale;
    const float halfRow = (settings.GaugeWidth + settings.GaugeSkip) * s / 2;
    const float across = (settings.GaugeLength + settings.DigitWidth) * s;
    for (int32_t cell = 0; cell < MostCells; ++cell) {
        const Point2 origin = CellOrigin(cell);
        const CellPlace place = {cell, origin.x, origin.y - halfRow, origin.x + across, origin.y + halfRow};
        if (x >= place.left && x < place.right && y >= place.top && y < place.bottom) return place;
    }
    return {-1, 0, 0, 0, 0};
}

void DrawTestModeFrame() {
    web_platform::ClearFrame();
    TestMode.on = 1;
    telemetry.gameState = 0;
    const size_t shown = web_platform::records.messages.size();
    RenderProc(nullptr);  // always 0
    web_platform::records.messages.resize(shown);
}

void DrawRaceFrame() {
    web_platform::ClearFrame();
    TestMode.on = 0;
    const size_t shown = web_platform::records.messages.size();
    RenderProc(nullptr);  // always 0
    web_platform::records.messages.resize(shown);
}

void ClearTelemetry() {
    telemetry = {};
    telemetry.gameState = GameRace;
}

namespace {

// The telemetry record's fields by name, as the sampling fills them.
struct TelemetryField {
    const char* name;
    float* number;
    int32_t* whole;
};

const TelemetryField TelemetryFields[] = {
    {"gameState", nullptr, &telemetry.gameState},
    {"stageTime", &telemetry.stageTime, nullptr},
    {"previousStageTime", &telemetry.previousStageTime, nullptr},
    {"speed", &telemetry.speed, nullptr},
    {"revolutions", &telemetry.revolutions, nullptr},
    {"gear", nullptr, &telemetry.gear},
    {"waterTemperature", &telemetry.waterTemperature, nullptr},
    {"boostPressure", &telemetry.boostPressure, nullptr},
    {"fromStartRaw", &telemetry.fromStartRaw, nullptr},
    {"startOffset", &telemetry.startOffset, nullptr},
    {"toFinish", &telemetry.toFinish, nullptr},
    {"totalTrip", &telemetry.totalTrip, nullptr},
    {"steering", &telemetry.steering, nullptr},
    {"throttle", &telemetry.throttle, nullptr},
    {"brake", &telemetry.brake, nullptr},
    {"handBrake", &telemetry.handBrake, nullptr},
    {"clutch", &telemetry.clutch, nullptr},
    {"lockSlipRaw", &telemetry.lockSlipRaw, nullptr},
};

}  // namespace

bool SetTelemetryField(const char* name, double value) {
    for (const TelemetryField& field : TelemetryFields) {
        if (std::strcmp(field.name, name) != 0) continue;
        if (field.number != nullptr) *field.number = static_cast<float>(value);
        if (field.whole != nullptr) {
            const bool inRange = value >= -2147483648.0 && value <= 2147483647.0;
            *field.whole = inRange ? static_cast<int32_t>(value) : 0;
        }
        return true;
    }
    return false;
}

bool SaveSettingsText(std::string* bytes) {
    bytes->clear();
    const size_t shown = web_platform::records.messages.size();
    const bool saved = !Failed(SaveConfigFile(ConfigPath, ParamTable));
    web_platform::records.messages.resize(shown);
    if (!saved) return false;

    // Read back, with the line ends Windows' text mode writes.
    FILE* file = std::fopen(ConfigPath, "rb");
    if (file == nullptr) return false;
    for (int c; (c = std::fgetc(file)) != EOF;) {
        if (c == '\n') bytes->push_back('\r');
        bytes->push_back(static_cast<char>(c));
    }
    return std::fclose(file) == 0;
}

bool StepPanelScale(bool up, int32_t stepIndex) {
    if (stepIndex < 0 || stepIndex >= StepCount) return false;
    if (!StepScale(!up, stepSizes[stepIndex])) return false;
    LayOutAgain();
    return true;
}

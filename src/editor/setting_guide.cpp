/*
 * Writes the plugin's parameter table as a JSON array of sections, each holding its settings. It
 * goes through the table once: a section row closes the section before it and opens the next, and
 * the setting rows after it fill that one's list. Kind, range, unit and help come from the row and
 * the fixed texts here, but the value is asked of the editor's model, so the answer changes as
 * settings are edited.
 */
#include "editor/setting_guide.h"

#include <cstring>

#include "config/config_text.h"
#include "config/param_table.h"
#include "editor/editor_model.h"
#include "editor/json_writer.h"
#include "editor/setting_names.h"

namespace {

// The unit each setting is read in by the code that uses it; the template's
// comments say kPa for the boost limits, which the gauge takes in pascals,
// and the water limit does not follow a change of unit.
struct SettingUnit {
    // Compared whole, case included, with what SettingName gives, so an entry must be spelled that
    // way, with its dot in the case of Window.Background.
    const char* name;
    const char* unit;
};

// A GaugeWidth of 10 with a MorvelScale of 1.5, for example, is 15 pixels on the screen.
constexpr const char* UnscaledPixels = "pixels at scale 1.0 (times MorvelScale on the screen)";

// clang-format off
const SettingUnit SettingUnits[] = {
    {"FontHeight",          UnscaledPixels},
    {"NumVisibleGauges",    "cells; negative shows every gauge"},
    {"GaugesPerColumn",     "gauges"},
    {"NumberShiftUpLights", "lights"},
    {"ShiftUpLightSkip",    UnscaledPixels},
    {"MinRevShiftUpLight",  "rpm"},
    {"MaxRevShiftUpLight",  "rpm"},
    {"MaxRevolutions",      "rpm"},
    {"MaxSpeed",            "km/h, or mph with UseMilePerHour"},
    {"MinBoostPressure",    "Pa (not kPa), relative to the air, or absolute with UseAbsolutePressure"},
    {"MaxBoostPressure",    "Pa (not kPa), relative to the air, or absolute with UseAbsolutePressure"},
    {"MaxWaterTemperature", "degrees C, or F with UseDegreeFahrenheit; it does not follow a change of unit"},
    {"MorvelScale",         "times the panel's size at scale 1.0"},
    {"MorvelLayoutX",       "pixels of the screen, from its left edge"},
    {"MorvelLayoutY",       "pixels of the screen, from its top edge"},
    {"MarginTop",           UnscaledPixels},
    {"MarginBottom",        UnscaledPixels},
    {"MarginLeft",          UnscaledPixels},
    {"MarginRight",         UnscaledPixels},
    {"GaugeWidth",          UnscaledPixels},
    {"GaugeLength",         UnscaledPixels},
    {"GaugeSkip",           UnscaledPixels},
    {"DigitWidth",          UnscaledPixels},
    {"IndicatorOffset",     UnscaledPixels},
    {"InterveningSpace",    UnscaledPixels},
    {"WindowLayoutX",       "pixels; not used by the plugin"},
    {"WindowLayoutY",       "pixels; not used by the plugin"},
    {"WindowWidth",         "pixels; not used by the plugin"},
    {"WindowHeight",        "pixels; not used by the plugin"},
    {"Window.Background",   "0xAARRGGBB; not used by the plugin"},
};
// clang-format on

const char* UnitOf(const ParamEntry& row, const std::string& name) {
    // The list is searched first, so its entries win over the general rules below:
    // Window.Background is a colour, but gets the text saying that the plugin does not use it.
    for (const SettingUnit& unit : SettingUnits)
        if (name == unit.name) return unit.unit;
    if (row.kind == ParamKind::DWORD) return "0xAARRGGBB";
    if (std::strcmp(row.section, "Position") == 0) return "cell: 0 at the top left, counted down each column; negative hides";
    return "";
}

// The page gets words rather than the enum's numbers, so reordering the enum does not change the
// answer.
const char* KindName(ParamKind kind) {
    switch (kind) {
        case ParamKind::BOOLEAN: return "BOOLEAN";
        case ParamKind::DWORD: return "DWORD";
        case ParamKind::FLOAT: return "FLOAT";
        case ParamKind::INTEGER: return "INTEGER";
        case ParamKind::STRING: return "STRING";
        default: return "";
    }
}

// What the reader accepts for the kind.
const char* RangeOf(ParamKind kind) {
    // These texts are written by hand and not taken from the reader's checks, so a change there
    // has to be made here too. The INTEGER range leaves out the lowest and the highest 32-bit
    // value.
    switch (kind) {
        case ParamKind::BOOLEAN: return "true, yes or 1; false, no or 0";
        case ParamKind::DWORD: return "0x00000000 to 0xFFFFFFFF, hexadecimal";
        case ParamKind::FLOAT: return "0, or a magnitude from 1.1754944e-38 to 3.4028235e+38";
        case ParamKind::INTEGER: return "-2147483647 to 2147483646, no decimal point";
        case ParamKind::STRING: return "1 to 127 characters";
        default: return "";
    }
}

// The comment without the blanks and the ';' before it.
std::string HelpOf(const ParamEntry& row) {
    // Only the pointer moves, so the table's text is left as it is: " ; Width of a gauge" gives
    // "Width of a gauge". One ';' is skipped, and a second would stay in the help. The comment
    // must not be null.
    const char* help = row.comment;
    while (*help == ' ' || *help == '\t') ++help;
    if (*help == ';') ++help;
    while (*help == ' ') ++help;
    return help;
}

}  // namespace

std::string SettingGuideJson() {
    JsonWriter json;
    json.BeginArray();
    bool open = false;
    // The table carries no count; its END row stops the walk, so that row must stay last.
    for (const ParamEntry* row = ParamTable; row->kind != ParamKind::END; ++row) {
        if (row->kind == ParamKind::SECTION) {
            // Sections do not nest, so the one before is closed here. For the first there is
            // nothing to close.
            if (open) json.EndArray().EndObject();
            json.BeginObject().Key("section").String(row->section).Key("settings").BeginArray();
            open = true;
            continue;
        }
        // A row with no variable behind it has no value to show, and a row ahead of the first
        // section would have no list to go into.
        if (row->setting == nullptr || !open) continue;
        // The name is what the model's functions look a setting up by; the key below is just the
        // row's own name without its blanks.
        const std::string name = SettingName(*row);
        char key[FieldSize];
        TrimBlanks(key, sizeof key, row->name);
        std::string value;
        GetSettingText(name.c_str(), &value);
        json.BeginObject();
        json.Key("name").String(name.c_str()).Key("key").String(key);
        json.Key("kind").String(KindName(row->kind));
        json.Key("value").Bytes(value.data(), value.size());
        json.Key("default").String(DefaultTextOf(name.c_str()));
        json.Key("help").String(HelpOf(*row).c_str());
        json.Key("unit").String(UnitOf(*row, name));
        json.Key("range").String(RangeOf(row->kind));
        json.EndObject();
    }
    // No section row follows the last section, so it is closed here. A table without sections
    // gives "[]".
    if (open) json.EndArray().EndObject();
    json.EndArray();
    return json.Text();
}

// The parameter table as data, one row per line of the default file. Each
// parameter row holds its line's pieces exactly: the name padded to twenty
// characters, "= ", the default value text and the comment with the blanks
// that put its ';' in the fortieth column. Rows run past the usual width so
// that each still reads as the line it writes.
#include "config/param_table.h"

#include "config/settings.h"

namespace {

// The setting's type is checked against the row's kind here, so a row can
// bind no setting of the wrong type.
constexpr void* BindBOOLEAN(int32_t* setting) { return setting; }
// Takes only the address of a uint32_t: C++ converts no int32_t* or float* to it, so a DWORD row
// naming such a setting stops the build. The returned void* has lost the type, and from then on
// the row's kind alone tells FormatSettingText which cast to use. For DWORD it reads the word
// unsigned and prints it with 0x%08X, so 0 becomes "0x00000000". Each value is thus ten characters
// wide, and a changed colour leaves the comment behind it in its column.
constexpr void* BindDWORD(uint32_t* setting) { return setting; }
// A setting bound under the wrong kind would be read by its bits and not its value: the int32_t 17
// read through a float pointer comes out near 2.4e-44. Taking float* rules that out, and it also
// rejects a double, which would not fit the 32-bit word that menu_settings.cpp keeps for each menu
// setting. For a FLOAT row, FormatSettingText hands FormatFloatValue the number together with the
// row's value text, so the setting bound here and the text in the same row are used as a pair.
constexpr void* BindFLOAT(float* setting) { return setting; }
// Has the same parameter type as BindBOOLEAN, so the compiler cannot tell an INTEGER row from a
// BOOLEAN one, and the kind must be chosen with care. The writer treats them differently: INTEGER
// prints any int32_t with %d, so the default -1 of NumVisibleGauges is written as "-1", while
// BOOLEAN takes just 0 and 1. Were that row BOOLEAN, FormatSettingText would return false for -1,
// FormatParamLine would return E_FAIL, and WriteConfigLines would stop there with WriteFailed,
// leaving the later rows unwritten.
constexpr void* BindINTEGER(int32_t* setting) { return setting; }
// Takes a pointer to the whole array, which makes the array's size part of the type: a char* or an
// array of another length does not compile. It also lets a row pass &settings.FontName in the same
// form as the address of a number. An array and its first character share one address, so
// FormatSettingText can cast the void* back to const char* and copy from there. That copy is told
// the size of its target but not of its source, so the setting's text must end in a NUL.
constexpr void* BindSTRING(char (*setting)[StringSettingSize]) { return setting; }

}  // namespace

// The settings stand beside the table whose rows point into them.
Settings settings;

// The initializers go by position, so they must follow the field order of ParamEntry; a field
// added or moved there means changing all four row macros. The text lands in the comment field and
// has to bring its own ';', because FormatParamLine appends it as it is: COMMENT_ROW("") comes out
// as a blank line. The empty name and value make ApplyDefaults pass the row by. A text of more
// than 511 characters does not fit the field with its NUL and fails to compile.
#define COMMENT_ROW(text) {nullptr, ParamKind::COMMENT, "", "", "", "", "", text, nullptr, 0, 0, 0}
// The header's name goes into the section field without brackets, which FormatParamLine adds:
// "Misc" is written as "[Misc]", six characters, so 33 blanks bring the ';' to column 40. The name
// field stays empty, which keeps ApplyDefaults away from the row. TableHeader finds this row by
// comparing the section text byte for byte with that of a parameter row. A spelling that differs
// between the two would make PlaceRow add the setting's line at the end of the store with no
// header above it.
#define SECTION_ROW(name, comment) {nullptr, ParamKind::SECTION, "", name, "", "", "", comment, nullptr, 0, 0, 0}
// The kind is used twice, to choose the Bind function and to fill the kind field, so the type
// check and the stored kind cannot drift apart: FLOAT with MaxSpeed gives
// BindFLOAT(&settings.MaxSpeed) and ParamKind::FLOAT. The setting may be a path such as
// Color.ShiftUpLight, which keeps it apart from Position.ShiftUpLight though both lines have the
// same name. The value must not be empty, or ApplyDefaults skips the row. For PluginEnable, 4
// characters of indent, 20 of name, 2 of delimiter, 4 of value and 9 blanks put the ';' in column
// 40.
#define PARAM_ROW(section, kind, setting, name, value, comment) \
    {Bind##kind(&settings.setting), ParamKind::kind, "    ", section, name, "= ", value, comment, nullptr, 0, 0, 0}
// Has to be the table's last row. ApplyDefaults, TableRow, TableHeader and WriteConfigLines take
// no row count and stop only at this kind, so without it they would read past the array, and a row
// placed behind it would never be reached by them. A zeroed row cannot stand in for it, since kind
// 0 is COMMENT. When the table itself serves as the line store, capacity is 0 and this row alone
// marks the end. ParamTableRows comes from sizeof and therefore counts it too.
#define END_ROW {nullptr, ParamKind::END, "", "", "", "", "", "", nullptr, 0, 0, 0}

// clang-format off
ParamEntry ParamTable[] = {
    COMMENT_ROW("; -------- NOTE ----------"),
    COMMENT_ROW("; In Rally School, this Morvel will indicates irresponsible values."),
    COMMENT_ROW("; If a parameter is deleted or not defined, the default value will be used."),
    COMMENT_ROW("; After \";\" is comment like this line."),
    COMMENT_ROW("; All comments, spaces and tab spaces are ignored, except the part of values."),
    COMMENT_ROW(""),
    COMMENT_ROW("; *1 : \"yes\"/\"no\", \"true\"/\"false\" or \"1\"/\"0\" can be used."),
    COMMENT_ROW("; *2 : For decimal integer, you should not use decimal point."),
    COMMENT_ROW("; *3 : For decimal fraction, the Floating-Point Format (e.g. 1.6000000e+1 ) can be used."),
    COMMENT_ROW(";      e.g.)100.0 = 1.000e+2 = 1.0e2 = 100.0e+0, 1000.0= 1.000e+3 = 1.0e3 = 10000.0e-1"),
    COMMENT_ROW(""),
    SECTION_ROW("Misc", "                                 ; In this section, each value is treated as truth-value, decimal integer or character strings."),
    PARAM_ROW("Misc",     BOOLEAN, PluginEnable,          "PluginEnable        ", "true",       "         ; Morvel is enabled/disabled. (*1) But this value and the following two will be ignored in \"Window Version\"."),
    PARAM_ROW("Misc",     BOOLEAN, VisibleInRaces,        "VisibleInRaces      ", "true",       "         ; Morvel is (in)visible in Races and Rally School. (*1)"),
    PARAM_ROW("Misc",     BOOLEAN, VisibleInReplays,      "VisibleInReplays    ", "true",       "         ; Morvel is (in)visible in Replays. (*1)"),
    PARAM_ROW("Misc",     STRING,  FontName,              "FontName            ", "Arial",      "        ; If it was installed, Arial, Courier New, Times New Roman, etc. can be used. If it was NOT installed, MS Gothic etc. will be used."),
    PARAM_ROW("Misc",     INTEGER, FontHeight,            "FontHeight          ", "17",         "           ; It is considered that preferable \"FontHeight\" is around [14, 21] (14 <= FontHeight <= 21). (*2)"),
    COMMENT_ROW(""),
    SECTION_ROW("Gauge", "                                ; In this section, each value is treated as truth-value, decimal integer or decimal fraction."),
    PARAM_ROW("Gauge",    BOOLEAN, UseMilePerHour,        "UseMilePerHour      ", "false",      "        ; Change the unit of speed \"km/h\" to \"mph\". (*1)"),
    PARAM_ROW("Gauge",    BOOLEAN, UseDegreeFahrenheit,   "UseDegreeFahrenheit ", "false",      "        ; Change the unit of temperature \"C\" to \"F (raw data)\". (*1)"),
    PARAM_ROW("Gauge",    BOOLEAN, UseAbsolutePressure,   "UseAbsolutePressure ", "false",      "        ; Change boost pressure \"Relative\" to \"Absolute (raw data)\". (*1)"),
    PARAM_ROW("Gauge",    INTEGER, NumVisibleGauges,      "NumVisibleGauges    ", "-1",         "           ; \"NumVisibleGauges\" is the number of visible gauges. Negative value (e.g. \"-1\") means visible all gauges. (*2)"),
    PARAM_ROW("Gauge",    INTEGER, GaugesPerColumn,       "GaugesPerColumn     ", "8",          "            ; \"GaugesPerColumn\" is the number of gauges in each column. (*2)"),
    PARAM_ROW("Gauge",    INTEGER, NumberShiftUpLights,   "NumberShiftUpLights ", "5",          "            ; \"NumberShiftUpLights\" is the Number of Shift Up Lights. (*2)"),
    PARAM_ROW("Gauge",    FLOAT,   ShiftUpLightSkip,      "ShiftUpLightSkip    ", "4.0",        "          ; \"ShiftUpLightSkip\" is a space between Shift Up Lights. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MinRevShiftUpLight,    "MinRevShiftUpLight  ", "4000.0",     "       ; All Shift Up Lights are off (the color is \"ShiftUpLightBack\") less than \"MinimumShiftUpRev\" (rpm), but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MaxRevShiftUpLight,    "MaxRevShiftUpLight  ", "6000.0",     "       ; All Shift Up Lights are on (the color is \"ShiftUpLight\") more than \"MaximumShiftUpRev\" (rpm), but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MaxRevolutions,        "MaxRevolutions      ", "8000.0",     "       ; Revolutions gauge (rpm) is limited to \"MaximumRevolutions\" or less, but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MaxSpeed,              "MaxSpeed            ", "200.0",      "        ; Speed gauge (km/h or mph) is limited to \"MaximumSpeed\" or less, but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MinBoostPressure,      "MinBoostPressure    ", "0.0",        "          ; Boost gauge (kPa) is limited to \"MinBoostPressure\" or more, but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MaxBoostPressure,      "MaxBoostPressure    ", "150.0e3",    "      ; Boost gauge (kPa) is limited to \"MaxBoostPressure\" or less, but the value can be displayed beyond it. (*3)"),
    PARAM_ROW("Gauge",    FLOAT,   MaxWaterTemperature,   "MaxWaterTemperature ", "50.0",       "         ; Water Temperature gauge (C or F) is limited to \"MaxWaterTemperature\" or less, but the value can be displayed beyond it. (*3)"),
    COMMENT_ROW(""),
    SECTION_ROW("Position", "                             ; In this section, each value is treated as decimal integer. (*2)"),
    PARAM_ROW("Position", INTEGER, Position.ShiftUpLight, "ShiftUpLight        ", "0",          "            ; If this value is over \"NumVisibleGauges\", the gauge will be invisible."),
    PARAM_ROW("Position", INTEGER, Gear,                  "Gear                ", "1",          "            ; If exist the repetition, the message will be shown."),
    PARAM_ROW("Position", INTEGER, LockSlip,              "LockSlip            ", "2",          "            ; Negative value (e.g. \"-1\") means invisible."),
    PARAM_ROW("Position", INTEGER, BoostPressure,         "BoostPressure       ", "3",          "            ; \"0\" means the top left position, \"1\" is the next position below \"0\"."),
    PARAM_ROW("Position", INTEGER, WaterTemperature,      "WaterTemperature    ", "4",          "            ; "),
    PARAM_ROW("Position", INTEGER, Position.TotalTrip,    "TotalTrip           ", "5",          "            ; "),
    PARAM_ROW("Position", INTEGER, Position.FromStart,    "FromStart           ", "6",          "            ; "),
    PARAM_ROW("Position", INTEGER, Position.ToFinish,     "ToFinish            ", "7",          "            ; "),
    PARAM_ROW("Position", INTEGER, Position.Time,         "Time                ", "8",          "            ; "),
    PARAM_ROW("Position", INTEGER, Speed,                 "Speed               ", "9",          "            ; "),
    PARAM_ROW("Position", INTEGER, Revolutions,           "Revolutions         ", "10",         "           ; "),
    PARAM_ROW("Position", INTEGER, Steering,              "Steering            ", "11",         "           ; "),
    PARAM_ROW("Position", INTEGER, Throttle,              "Throttle            ", "12",         "           ; "),
    PARAM_ROW("Position", INTEGER, Brake,                 "Brake               ", "13",         "           ; "),
    PARAM_ROW("Position", INTEGER, HandBrake,             "HandBrake           ", "14",         "           ; "),
    PARAM_ROW("Position", INTEGER, Clutch,                "Clutch              ", "15",         "           ; "),
    COMMENT_ROW(""),
    SECTION_ROW("Dimension", "                            ; In this section, each value is treated as decimal fraction. (*3)"),
    PARAM_ROW("Dimension", FLOAT,   MorvelScale,           "MorvelScale         ", "1.0",        "          ; Morvel is scaled by \"MorvelScale\"."),
    PARAM_ROW("Dimension", FLOAT,   MorvelLayoutX,         "MorvelLayoutX       ", "30.0",       "         ; Morvel is placed at (\"MorvelLayoutX\", \"MorvelLayoutY\") on the TNW window."),
    PARAM_ROW("Dimension", FLOAT,   MorvelLayoutY,         "MorvelLayoutY       ", "110.0",      "        ; If \"Window Version\", Morvel is placed at (\"MorvelLayoutX\", \"MorvelLayoutY\") on another window."),
    PARAM_ROW("Dimension", FLOAT,   MarginTop,             "MarginTop           ", "10.0",       "         ; "),
    PARAM_ROW("Dimension", FLOAT,   MarginBottom,          "MarginBottom        ", "10.0",       "         ; For more details on these parameters, please refer to \"Morvel.png\"."),
    PARAM_ROW("Dimension", FLOAT,   MarginLeft,            "MarginLeft          ", "10.0",       "         ; "),
    PARAM_ROW("Dimension", FLOAT,   MarginRight,           "MarginRight         ", "10.0",       "         ; "),
    PARAM_ROW("Dimension", FLOAT,   GaugeWidth,            "GaugeWidth          ", "16.0",       "         ; "),
    PARAM_ROW("Dimension", FLOAT,   GaugeLength,           "GaugeLength         ", "100.0",      "        ; "),
    PARAM_ROW("Dimension", FLOAT,   GaugeSkip,             "GaugeSkip           ", "4.0",        "          ; "),
    PARAM_ROW("Dimension", FLOAT,   DigitWidth,            "DigitWidth          ", "70.0",       "         ; Almost all the values are rendered flush right in \"DigitWidth\", but Gear is in the center."),
    PARAM_ROW("Dimension", FLOAT,   IndicatorOffset,       "IndicatorOffset     ", "55.0",       "         ; Steering Indicator is flush left in \"IndicatorOffset\", the other strings are in the center of Gauges (\"GaugeLength\")."),
    PARAM_ROW("Dimension", FLOAT,   InterveningSpace,      "InterveningSpace    ", "10.0",       "         ; \"InterveningSpace\" is a space between columns."),
    COMMENT_ROW(""),
    SECTION_ROW("Color", "                                ; In this section, each value is treated as positive hexadecimal numbers."),
    PARAM_ROW("Color",    DWORD,   Color.Background,      "Background          ", "0x44000000", "   ; This \"Background\" is the background color of Morvel."),
    PARAM_ROW("Color",    DWORD,   Font,                  "Font                ", "0xFFFFFFFF", "   ; Please configure these colors (values) as you like in the following format."),
    PARAM_ROW("Color",    DWORD,   GaugeBackground,       "GaugeBackground     ", "0x33FFFFFF", "   ; The value format is \"0xAARRGGBB\" or \"AARRGGBB\" etc."),
    PARAM_ROW("Color",    DWORD,   ShiftUpLightBack,      "ShiftUpLightBack    ", "0xFF1133CC", "   ; \"AA\" = (0x00, 0xFF) (0x00 < \"AA\" < 0xFF) means semi-transparent color, but \"AA\" = 0x00 means invisible."),
    PARAM_ROW("Color",    DWORD,   Color.ShiftUpLight,    "ShiftUpLight        ", "0xFFCC1133", "   ; \"RR\" means red level, \"GG\" means green level, \"BB\" means blue level."),
    PARAM_ROW("Color",    DWORD,   GearGauge,             "GearGauge           ", "0xFF11CC33", "   ; e.g.)"),
    PARAM_ROW("Color",    DWORD,   LockSlipGauge,         "LockSlipGauge       ", "0xFFCC1133", "   ; \"0xFFFFFFFF\" is white,"),
    PARAM_ROW("Color",    DWORD,   BoostGauge,            "BoostGauge          ", "0xFF11CC33", "   ; \"0xFF000000\" is black,"),
    PARAM_ROW("Color",    DWORD,   WaterGauge,            "WaterGauge          ", "0xFF1133CC", "   ; \"0x66000000\" is semi-transparent black,"),
    PARAM_ROW("Color",    DWORD,   Color.TotalTrip,       "TotalTrip           ", "0x00000000", "   ; \"0xFFFF0000\" is red,"),
    PARAM_ROW("Color",    DWORD,   Color.FromStart,       "FromStart           ", "0x00000000", "   ; \"0xFF00FF00\" is green,"),
    PARAM_ROW("Color",    DWORD,   Color.ToFinish,        "ToFinish            ", "0x00000000", "   ; \"0xFF0000FF\" is blue,"),
    PARAM_ROW("Color",    DWORD,   Color.Time,            "Time                ", "0x00000000", "   ; \"0xFFFFFF00\" is yellow,"),
    PARAM_ROW("Color",    DWORD,   SpeedGauge,            "SpeedGauge          ", "0xFF1133CC", "   ; \"0xFF00FFFF\" is light blue,"),
    PARAM_ROW("Color",    DWORD,   RevolutionGauge,       "RevolutionGauge     ", "0xFF11CC33", "   ; \"0xFFFF00FF\" is purple."),
    PARAM_ROW("Color",    DWORD,   SteeringGauge,         "SteeringGauge       ", "0xFF1133CC", "   ; "),
    PARAM_ROW("Color",    DWORD,   ThrottleGauge,         "ThrottleGauge       ", "0xFF11CC33", "   ; "),
    PARAM_ROW("Color",    DWORD,   BrakeGauge,            "BrakeGauge          ", "0xFFCC1133", "   ; "),
    PARAM_ROW("Color",    DWORD,   HandBrakeGauge,        "HandBrakeGauge      ", "0xFFCC1133", "   ; "),
    PARAM_ROW("Color",    DWORD,   ClutchGauge,           "ClutchGauge         ", "0xFF11CC33", "   ; "),
    COMMENT_ROW(""),
    COMMENT_ROW("; When \"Plugin Version\", this section is ignored."),
    SECTION_ROW("Window", "                               ; In this section, each value is treated as decimal integer or positive hexadecimal numbers."),
    PARAM_ROW("Window",   INTEGER, WindowLayoutX,         "WindowLayoutX       ", "44",         "           ; When \"Window Version\", the Morvel's window is always shown at (\"WindowLayoutX\", \"WindowLayoutY\") on your display. (*2)"),
    PARAM_ROW("Window",   INTEGER, WindowLayoutY,         "WindowLayoutY       ", "66",         "           ; (\"PluginEnable\", \"VisibleInRaces\" and \"VisibleInReplays\" are ignored). (*2)"),
    PARAM_ROW("Window",   INTEGER, WindowWidth,           "WindowWidth         ", "420",        "          ; The Morvel's window width and height are \"WindowWidth\" and \"WindowHeight\", respectively. (*2)"),
    PARAM_ROW("Window",   INTEGER, WindowHeight,          "WindowHeight        ", "240",        "          ; This configuration file will NOT be saved even if the Morvel's window was moved. (*2)"),
    PARAM_ROW("Window",   DWORD,   Window.Background,     "Background          ", "0x6688AAEE", "   ; This \"Background\" is the background color of Morvel's window."),
    END_ROW,
};
// clang-format on
const int ParamTableRows = sizeof ParamTable / sizeof ParamTable[0];

#undef COMMENT_ROW
#undef SECTION_ROW
#undef PARAM_ROW
#undef END_ROW

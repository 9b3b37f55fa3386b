#!/usr/bin/env python3
"""The naming check on small trees: each name it must refuse, and the names,
texts and comments it must let through."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import naming_style  # noqa: E402


def tree(files):
    """A temporary source tree; files maps a path to its text."""
    root = tempfile.TemporaryDirectory()
    for path, text in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as file:
            file.write(text)
    return root


# Each case: what it shows, the tree, and a part of each line the check must
# print (none: the tree keeps the style).
CASES = [
    ("constants, tables and enumerators in the style, and what only looks like them",
     {"src/config/limits.h": """
#pragma once
constexpr int FieldSize = 128;                 // kFieldSize in a comment is no declaration
inline constexpr std::array<uint8_t, 256> RuleIndexes = [] { return std::array<uint8_t, 256>{}; }();
extern const char* const Usage;
const char* const StageTitles[] = {"kStage", "ALL_CAPS"};
void* const HostTable[2] = {nullptr, nullptr};
enum class LineRead { Line, LastLine, End };
enum ParamKind : int32_t { COMMENT = 0, SECTION = 1, END = 8 };
enum GaugeId : int32_t { ShiftUpLight, Gear, GaugeCount };
constexpr int32_t E_FAIL = -2147467259;        // the platform's own spelling
struct Row { const char* name; const char* const label; int32_t kind; };
""",
      "src/config/reader.cpp": """
#include "config/limits.h"
int Count(const char* text, const int limit = 3) {
    const int length = Measure(text);          // a value computed, not a constant
    const Row& row = Rows[0];
    static const char* const TrueWords[] = {"true"};
    constexpr uint32_t Window = 32768, HashSize = 1 << 15;
    return length + limit + row.kind;
}
""",
      "tools/host_sim/session.h": """
class Guard {
public:
    explicit Guard(Lock& lock) : lock_(lock) { lock_.Take(); }
    Guard& operator=(const Guard&) = delete;
    bool held() const { return held_; }
private:
    Lock& lock_;
    bool held_;
};
struct Settings { float MorvelScale; int32_t PluginEnable; };
"""},
     []),
    ("k prefixes on constants of every scope and on enumerators",
     {"src/plugin/menu.cpp": """
constexpr int kStepCount = 3;
const float kOne = 1.0f;
void* const kHostGameTable[13] = {};
struct Menu { static constexpr int kItems = 10; int32_t cursor; };
enum SettingsItem : int32_t { kTestItem, EnableItem };
enum class ConfigResult { kOk = 0, NoArgument };
int Step() {
    constexpr float kStep = 10.0f;
    static const char* const kFalse[] = {"false"};
    return 0;
}
"""},
     ["src/plugin/menu.cpp:2: constant kStepCount has a k prefix",
      "src/plugin/menu.cpp:3: constant kOne has a k prefix",
      "src/plugin/menu.cpp:4: constant kHostGameTable has a k prefix",
      "src/plugin/menu.cpp:5: constant kItems has a k prefix",
      "src/plugin/menu.cpp:6: enumerator kTestItem of SettingsItem has a k prefix",
      "src/plugin/menu.cpp:7: enumerator kOk of ConfigResult has a k prefix",
      "src/plugin/menu.cpp:9: constant kStep has a k prefix",
      "src/plugin/menu.cpp:10: constant kFalse has a k prefix"]),
    ("capitals outside the file format's kinds, a scoped enum's name repeated, and constants in lower case",
     {"tools/host_sim/trace.cpp": """
enum class Mode { WAIT, Try };
enum class ResultColumn { ResultColumnTimes, Sectors };
enum GameState : int32_t { GameRace = 1, GameReplay = 8 };
constexpr int MAX_EVENTS = 64;
static const char* const known[] = {"state"};
int Events() {
    static constexpr int forms[] = {1, 2};
    return forms[0];
}
"""},
     ["tools/host_sim/trace.cpp:2: enumerator WAIT of Mode is in capitals",
      "tools/host_sim/trace.cpp:3: enumerator ResultColumnTimes of the scoped ResultColumn repeats its name",
      "tools/host_sim/trace.cpp:5: constant MAX_EVENTS is in capitals",
      "tools/host_sim/trace.cpp:6: constant known is not in upper camel case",
      "tools/host_sim/trace.cpp:8: constant forms is not in upper camel case"]),
    ("a struct whose fields mix styles; the documented records beside lower camel case pass",
     {"src/panel/panel_state.h": """
struct PanelState {
    GraphicsDevice* PanelDevice;
    Stroke PanelBackground;
    bool deviceLost;
    bool laidOut;
};
struct Telemetry {
    int32_t gameState;
    float stageTime;
    float StartOffset;
    float total_trip, speed;
};
"""},
     ["src/panel/panel_state.h:11: field StartOffset of Telemetry is not in lower camel case",
      "src/panel/panel_state.h:12: field total_trip of Telemetry is not in lower camel case"]),
]


class NamingStyle(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tree(files) as root:
                out = io.StringIO()
                with contextlib.redirect_stdout(out):
                    status = naming_style.main(["naming_style.py", root])
                lines = out.getvalue().splitlines()
                self.assertEqual(len(lines), len(expected), "\n".join(lines))
                for line, part in zip(sorted(lines), sorted(expected)):
                    self.assertIn(part, line)
                self.assertEqual(status, 1 if expected else 0)


if __name__ == "__main__":
    unittest.main()

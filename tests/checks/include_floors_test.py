#!/usr/bin/env python3
"""The include check on small trees: each fault it must find, the includes it
must let through, and the table that DEVELOPERS.md must show."""
import contextlib
import io
import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True  # nothing written into the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_floors  # noqa: E402


def tree(files):
    """A temporary source tree; files maps a path to the lines it holds."""
    root = tempfile.TemporaryDirectory()
    for path, lines in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as file:
            file.write("".join(line + "\n" for line in lines))
    return root


def document(table_lines):
    """A DEVELOPERS.md whose floors section shows these table lines."""
    return ["# Developers", "", include_floors.SECTION, "", "Prose before.", ""] + table_lines + \
        ["", "Prose after.", "", "## Next section", "| not | the table |"]


# Each case: what it shows, the tree, and a part of each line the check must
# print (none: the tree keeps the order).
CASES = [
    ("downward, within a group and to the records below telemetry",
     {"src/plugin/export.cpp": ['#include "plugin/export.h"', '#include "config/settings.h"'],
      "src/plugin/export.h": [], "src/config/settings.h": ['#include <cstdint>'],
      "src/telemetry/sampling.cpp": ['#include "panel/gauge_records.h"', '#include "telemetry/host_variant.h"'],
      "src/panel/gauge_records.h": [], "src/telemetry/host_variant.h": []},
     []),
    ("each platform side implements the seam and is seen by its own program",
     {"src/platform/graphics.h": [], "src/platform/win32/band_states.h": [],
      "src/platform/win32/graphics.cpp": ['#include <d3d9.h>', '#include "platform/graphics.h"',
                                          '#include "platform/win32/band_states.h"'],
      "src/platform/web/web_platform.h": ['#include "platform/graphics.h"'],
      "src/plugin/dll_main_x86.cpp": ['#include "platform/win32/band_states.h"'],
      "src/editor/model.cpp": ['#include "platform/web/web_platform.h"']},
     []),
    ("portable code reaching a platform side, and the two sides each other",
     {"src/platform/win32/band_states.h": [], "src/platform/web/web_platform.h": [],
      "src/platform/log_line.cpp": ['#include "platform/win32/band_states.h"'],
      "src/panel/render_proc.cpp": ['#include "platform/win32/band_states.h"'],
      "src/plugin/menu.cpp": ['#include "platform/web/web_platform.h"'],
      "src/platform/web/web_system.cpp": ['#include "platform/win32/band_states.h"']},
     ["src/panel/render_proc.cpp:1: includes platform/win32/band_states.h: only library entry and d3dx stand-in may include win32",
      "src/platform/log_line.cpp:1: includes platform/win32/band_states.h: only library entry and d3dx stand-in",
      "src/platform/web/web_system.cpp:1: includes platform/win32/band_states.h: only library entry",
      "src/plugin/menu.cpp:1: includes platform/web/web_platform.h: only editor may include web"]),
    ("the entry point in the platform reaching the plugin",
     {"src/platform/win32/dll_main.cpp": ['#include <windows.h>', '#include "plugin/export.h"'],
      "src/plugin/export.h": []},
     ["src/platform/win32/dll_main.cpp:2: includes plugin/export.h: floor 2 (win32) may not include floor 9"]),
    ("a loop between two modules, one of them on a lower floor",
     {"src/telemetry/host_variant.cpp": ['#include "telemetry/sampling.h"'], "src/telemetry/host_variant.h": [],
      "src/telemetry/sampling.cpp": ['#include "telemetry/host_variant.h"'], "src/telemetry/sampling.h": []},
     ["src/telemetry/host_variant.cpp:1: includes telemetry/sampling.h: floor 4 (host memory map) may not include floor 6",
      "loop: src/telemetry/host_variant -> src/telemetry/sampling -> src/telemetry/host_variant"]),
    ("a loop within one group",
     {"src/panel/layout.cpp": ['#include "panel/render_proc.h"'], "src/panel/layout.h": [],
      "src/panel/render_proc.cpp": ['#include "panel/layout.h"'], "src/panel/render_proc.h": []},
     ["loop: src/panel/layout -> src/panel/render_proc -> src/panel/layout"]),
    ("the chain reading telemetry that stands below it",
     {"src/hook/chain.cpp": ['#include "hook/detour.h"', '#include "telemetry/host_variant.h"'],
      "src/hook/detour.h": [], "src/telemetry/host_variant.h": []},
     ["src/hook/chain.cpp:2: includes telemetry/host_variant.h: floor 8 (hook chain) keeps apart from host memory map"]),
    ("another group on the same floor",
     {"src/hook/detour.cpp": ['#include "telemetry/host_offsets.h"'], "src/telemetry/host_offsets.h": []},
     ["src/hook/detour.cpp:1: includes telemetry/host_offsets.h: floor 4 (hook bytes) may not include host memory map"]),
    ("system headers outside the Windows side, unknown files, a folder with no row",
     {"src/panel/render_proc.cpp": ['#include <d3dx9.h>', '#include "panel/missing.h"'], "tools/new_tool/x.cpp": []},
     ["src/panel/render_proc.cpp:1: includes d3dx9.h: panel may not see the system's headers",
      "src/panel/render_proc.cpp:2: includes panel/missing.h: not a file under src",
      "tools/new_tool/x.cpp: stands on no floor"]),
    ("tools: their own files, src of any floor, test support, system headers where allowed",
     {"tools/host_sim/host_game.cpp": ['#include <windows.h>', '#include "host_game.h"',
                                       '#include "plugin/export.h"', '#include "wine/support/game_device.h"'],
      "tools/host_sim/host_game.h": [], "src/plugin/export.h": [],
      "tests/wine/support/game_device.h": [],
      "tools/d3dx_stand_in/line_drawer.cpp": ['#include <d3dx9.h>', '#include "platform/win32/band_states.h"'],
      "src/platform/win32/band_states.h": [],
      "tools/preview/preview.cpp": ['#include "editor/model.h"'], "src/editor/model.h": []},
     []),
    ("tools: a tool reaching another, one that may not see the system, src reaching a tool",
     {"tools/host_sim/host_game.h": [],
      "tools/preview/preview.cpp": ['#include <windows.h>', '#include "../host_sim/host_game.h"',
                                    '#include "platform/win32/band_states.h"'],
      "src/platform/win32/band_states.h": [],
      "src/plugin/export.cpp": ['#include "host_game.h"', '#include "../tools/host_sim/host_game.h"']},
     ["src/plugin/export.cpp:1: includes host_game.h: not a file under src",
      "src/plugin/export.cpp:2: includes ../tools/host_sim/host_game.h: not a file under src",
      "tools/preview/preview.cpp:1: includes windows.h: preview may not see the system's headers",
      "tools/preview/preview.cpp:2: includes ../host_sim/host_game.h: floor 11 (preview) may not include host simulator",
      "tools/preview/preview.cpp:3: includes platform/win32/band_states.h: only library entry and d3dx stand-in"]),
]


class IncludeFloors(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tree(files) as root:
                problems = include_floors.check(root)
                self.assertEqual(len(problems), len(expected), "\n".join(problems))
                for problem, part in zip(problems, expected):
                    self.assertIn(part, problem)

    def test_document_shows_the_table(self):
        table = include_floors.table()
        moved = table[:3] + [table[3].replace("| 2 |", "| 3 |", 1)] + table[4:]
        cases = [
            ("the table as the check holds it", document(table), []),
            ("a row changed by hand", document(moved),
             ["the floors table differs", "row 4 shows: " + moved[3], "row 4 wants: " + table[3]]),
            ("a row missing", document(table[:-1]),
             ["the floors table differs", "row %d shows: (none)" % len(table), "row %d wants: " % len(table)]),
            ("no floors section", ["# Developers", "", "| floor |"], ["no table under"]),
        ]
        for what, lines, expected in cases:
            with self.subTest(what), tree({include_floors.DOCUMENT: lines}) as root:
                problems = include_floors.against_document(root)
                self.assertEqual(len(problems), len(expected), "\n".join(problems))
                for problem, part in zip(problems, expected):
                    self.assertIn(part, problem)

    def test_exit_status(self):
        shown = {include_floors.DOCUMENT: document(include_floors.table())}
        wrong_include = {"src/config/a.cpp": ['#include "plugin/b.h"'], "src/plugin/b.h": []}
        right_include = {"src/plugin/a.cpp": ['#include "config/b.h"'], "src/config/b.h": []}
        for files, status in [(dict(shown, **wrong_include), 1), (dict(shown, **right_include), 0),
                              (right_include, 1)]:
            with tree(files) as root, contextlib.redirect_stdout(io.StringIO()):
                self.assertEqual(include_floors.main([root]), status, sorted(files))


if __name__ == "__main__":
    unittest.main()

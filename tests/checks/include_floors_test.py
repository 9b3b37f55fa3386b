#!/usr/bin/env python3
"""The include check on small trees: each fault it must find, and the
includes it must let through."""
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
    """A temporary src folder; files maps a path to the lines it holds."""
    root = tempfile.TemporaryDirectory()
    for path, lines in files.items():
        full = os.path.join(root.name, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w") as file:
            file.write("".join(line + "\n" for line in lines))
    return root


# Each case: what it shows, the tree, and a part of each line the check must
# print (none: the tree keeps the order).
CASES = [
    ("downward, within a group and to the records below telemetry",
     {"plugin/export.cpp": ['#include "plugin/export.h"', '#include "config/settings.h"'],
      "plugin/export.h": [], "config/settings.h": ['#include <cstdint>'],
      "telemetry/sampling.cpp": ['#include "panel/gauge_records.h"', '#include "telemetry/host_variant.h"'],
      "panel/gauge_records.h": [], "telemetry/host_variant.h": []},
     []),
    ("the entry point in the platform reaching the plugin",
     {"platform/win32/dll_main.cpp": ['#include <windows.h>', '#include "plugin/export.h"'],
      "plugin/export.h": []},
     ["platform/win32/dll_main.cpp:2: includes plugin/export.h: floor 1 (platform) may not include floor 8"]),
    ("a loop between two modules, one of them on a lower floor",
     {"telemetry/host_variant.cpp": ['#include "telemetry/sampling.h"'], "telemetry/host_variant.h": [],
      "telemetry/sampling.cpp": ['#include "telemetry/host_variant.h"'], "telemetry/sampling.h": []},
     ["telemetry/host_variant.cpp:1: includes telemetry/sampling.h: floor 3 (host memory map) may not include floor 5",
      "loop: telemetry/host_variant -> telemetry/sampling -> telemetry/host_variant"]),
    ("a loop within one group",
     {"panel/layout.cpp": ['#include "panel/drawing.h"'], "panel/layout.h": [],
      "panel/drawing.cpp": ['#include "panel/layout.h"'], "panel/drawing.h": []},
     ["loop: panel/drawing -> panel/layout -> panel/drawing"]),
    ("the chain reading telemetry that stands below it",
     {"hook/chain.cpp": ['#include "hook/detour.h"', '#include "telemetry/host_variant.h"'],
      "hook/detour.h": [], "telemetry/host_variant.h": []},
     ["hook/chain.cpp:2: includes telemetry/host_variant.h: floor 7 (hook chain) keeps apart from host memory map"]),
    ("another group on the same floor",
     {"hook/detour.cpp": ['#include "telemetry/host_offsets.h"'], "telemetry/host_offsets.h": []},
     ["hook/detour.cpp:1: includes telemetry/host_offsets.h: floor 3 (hook bytes) may not include host memory map"]),
    ("system headers outside the platform's Windows folder, and unknown files",
     {"panel/drawing.cpp": ['#include <d3dx9.h>', '#include "panel/missing.h"'], "tools/x.cpp": []},
     ["panel/drawing.cpp:1: includes d3dx9.h: only platform/win32/ sees",
      "panel/drawing.cpp:2: includes panel/missing.h: not a file under src",
      "tools/x.cpp: stands on no floor"]),
]


class IncludeFloors(unittest.TestCase):
    def test_cases(self):
        for what, files, expected in CASES:
            with self.subTest(what), tree(files) as src:
                problems = include_floors.check(src)
                self.assertEqual(len(problems), len(expected), "\n".join(problems))
                for problem, part in zip(problems, expected):
                    self.assertIn(part, problem)

    def test_exit_status(self):
        with tree({"config/a.cpp": ['#include "plugin/b.h"'], "plugin/b.h": []}) as src, \
                contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(include_floors.main([src]), 1)
        with tree({"plugin/a.cpp": ['#include "config/b.h"'], "config/b.h": []}) as src, \
                contextlib.redirect_stdout(io.StringIO()):
            self.assertEqual(include_floors.main([src]), 0)


if __name__ == "__main__":
    unittest.main()

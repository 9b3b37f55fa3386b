#!/usr/bin/env python3
"""include_floors.py SRC: the includes of the source tree keep its floors.

Every file under SRC stands on a floor of the table below, in a group. A file
includes files of its own group and files on lower floors, never one above
it and never one of another group on its floor; a group may also be kept
apart from some groups below it. No two modules (a header and its source)
include each other, directly or around a loop. Only platform/win32 includes
the Windows and Direct3D headers.

Prints one line per include against the order, and exits 1 when there is one.
"""
import fnmatch
import os
import re
import sys
from collections import namedtuple

Floor = namedtuple("Floor", "number group patterns apart")

# Lowest floor first. A file belongs to the row whose pattern names it most
# closely (the longest matching pattern), so a folder's catch-all row leaves
# the files named elsewhere to their own rows.
FLOORS = [
    Floor(1, "platform", ["platform/*"], []),
    Floor(2, "config", ["config/*"], []),
    # Pure byte work over the platform's page calls.
    Floor(3, "hook bytes", ["hook/*"], []),
    # Address sets, detection and lookup.
    Floor(3, "host memory map", ["telemetry/host_variant.*", "telemetry/host_offsets.h"], []),
    # The one thing telemetry needs from the panel.
    Floor(4, "gauge records", ["panel/gauge_records.h"], []),
    Floor(5, "telemetry", ["telemetry/*"], []),
    Floor(6, "panel", ["panel/*"], []),
    # The end-scene address and the procs are handed to the chain.
    Floor(7, "hook chain", ["hook/chain.*", "hook/end_scene*"],
          ["host memory map", "gauge records", "telemetry", "panel"]),
    Floor(8, "plugin", ["plugin/*"], []),
    # The settings editor's model: the plugin's start-up, menu and save run
    # for one file on the editor's platform.
    Floor(9, "editor", ["editor/*"], []),
]

# The one folder that may see the operating system's own headers.
SYSTEM_FOLDER = "platform/win32/"
SYSTEM_HEADER = re.compile(r"^(windows|win[a-z]*|d3d9[a-z]*|d3dx9[a-z0-9_]*)\.h$", re.IGNORECASE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".S")


def floor_of(path):
    """The row of a path relative to SRC, or None."""
    best, best_length = None, -1
    for floor in FLOORS:
        for pattern in floor.patterns:
            if fnmatch.fnmatchcase(path, pattern) and len(pattern) > best_length:
                best, best_length = floor, len(pattern)
    return best


def module_of(path):
    """A header and its source are one module."""
    return os.path.splitext(path)[0]


def source_files(src):
    paths = []
    for folder, _, names in os.walk(src):
        for name in names:
            if name.endswith(SOURCE_ENDINGS):
                paths.append(os.path.relpath(os.path.join(folder, name), src).replace(os.sep, "/"))
    return sorted(paths)


def includes_of(src, path):
    with open(os.path.join(src, path), encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == "<", match.group(2)


def describe(floor):
    return "floor %d (%s)" % (floor.number, floor.group)


def against_floors(source, target):
    """Why source may not include target, or None when it may."""
    if source.group == target.group:
        return None
    if target.group in source.apart:
        return "%s keeps apart from %s" % (describe(source), target.group)
    if target.number > source.number:
        return "%s may not include %s above it" % (describe(source), describe(target))
    if target.number == source.number:
        return "%s may not include %s beside it" % (describe(source), target.group)
    return None


def loops(edges):
    """Each loop of the module graph once, as a list of modules."""
    found, seen, done = [], set(), set()

    def visit(module, trail):
        if module in done:
            return
        if module in seen:
            loop = trail[trail.index(module):]
            turned = min(range(len(loop)), key=lambda i: loop[i])
            found.append(loop[turned:] + loop[:turned] + [loop[turned]])
            return
        seen.add(module)
        for target in sorted(edges.get(module, ())):
            visit(target, trail + [module])
        seen.discard(module)
        done.add(module)

    for module in sorted(edges):
        visit(module, [])
    unique = []
    for loop in found:
        if loop not in unique:
            unique.append(loop)
    return unique


def check(src):
    """The lines that name every include against the order."""
    problems = []
    files = list(source_files(src))
    known = set(files)
    edges = {}
    for path in files:
        floor = floor_of(path)
        if floor is None:
            problems.append("%s: stands on no floor; give it a row in include_floors.py" % path)
            continue
        for line, system, name in includes_of(src, path):
            where = "%s:%d: includes %s" % (path, line, name)
            if system:
                if SYSTEM_HEADER.match(os.path.basename(name)) and not path.startswith(SYSTEM_FOLDER):
                    problems.append("%s: only %s sees the system's headers" % (where, SYSTEM_FOLDER))
                continue
            if name not in known:
                problems.append("%s: not a file under src" % where)
                continue
            target = floor_of(name)
            if target is None:
                continue  # reported as a file of its own
            why = against_floors(floor, target)
            if why:
                problems.append("%s: %s" % (where, why))
            if module_of(name) != module_of(path):
                edges.setdefault(module_of(path), set()).add(module_of(name))
    for loop in loops(edges):
        problems.append("loop: %s" % " -> ".join(loop))
    return problems


def main(arguments):
    if len(arguments) != 1:
        print("usage: include_floors.py SRC")
        return 2
    src = arguments[0]
    problems = check(src)
    for problem in problems:
        print(problem)
    if problems:
        print("include_floors: %d against the order" % len(problems))
        return 1
    print("include_floors: every include of %d files keeps the order" % len(source_files(src)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

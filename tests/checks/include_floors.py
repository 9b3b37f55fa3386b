#!/usr/bin/env python3
"""include_floors.py ROOT: the includes of src/ and tools/ keep their floors.

Every file under ROOT/src and ROOT/tools stands on a floor of the table below,
in a group. A file includes files of its own group and files on lower floors,
never one above it and never one of another group on its floor; a group may
also be kept apart from some groups below it, and a group may be seen only by
the groups it names. No two modules (a header and its source) include each
other, directly or around a loop. Only the groups marked so include the
Windows and Direct3D headers. The floors section of ROOT/DEVELOPERS.md shows
this table: the check fails when the two differ (`--table` prints the one to
put there).

Prints one line per include against the order, and exits 1 when there is one.
"""
import fnmatch
import os
import re
import sys
from collections import namedtuple

# holds: what the files are, for the table. apart: groups below that it may
# not include. seen_by: when set, the only other groups that may include it.
# system: may include the Windows and Direct3D headers.
Floor = namedtuple("Floor", "number group patterns holds apart seen_by system")


def row(number, group, patterns, holds, apart=(), seen_by=None, system=False):
    return Floor(number, group, list(patterns), holds, list(apart), seen_by, system)


# Lowest floor first. A file belongs to the row whose pattern names it most
# closely (the longest matching pattern), so a folder's catch-all row leaves
# the files named elsewhere to their own rows. Paths are relative to ROOT.
FLOORS = [
    row(1, "platform seam", ["src/platform/*"],
        "the calls the portable code makes of its platform, and the log's portable lines"),
    # Each platform's side sits above the seam it implements, and only the
    # program built for that platform sees it.
    row(2, "win32", ["src/platform/win32/*"],
        "the seam on Windows and Direct3D 9",
        seen_by=["library entry", "d3dx stand-in"], system=True),
    row(2, "web", ["src/platform/web/*"],
        "the seam in the settings editor's page",
        seen_by=["editor"]),
    row(3, "config", ["src/config/*"],
        "settings, parameter table, reader, writer, load and save"),
    # Pure byte work over the platform's page calls.
    row(4, "hook bytes", ["src/hook/*"],
        "all but the chain: opcode flags, decoder, detour, relocation, the trampoline pool and its lock"),
    # Address sets, detection and lookup.
    row(4, "host memory map", ["src/telemetry/host_variant.*", "src/telemetry/host_offsets.h"],
        "the host's address sets, detection and lookup"),
    # The one thing telemetry needs from the panel.
    row(5, "gauge records", ["src/panel/gauge_records.h"],
        "the one thing telemetry needs from the panel"),
    row(6, "telemetry", ["src/telemetry/*"],
        "`telemetry/sampling`, `telemetry/gauge_values`, `telemetry/test_mode`, `telemetry/unit_constants.h`"),
    row(7, "panel", ["src/panel/*"],
        "the rest of the panel: layout, drawing with `RenderProc` (`render_proc`), the frame's two ways of drawing "
        "(per stroke in `stroke_drawing.h`, batched in `batched_frame`, its collected frame in "
        "`batched_frame_list.h`), device loss"),
    # The end-scene address and the procs are handed to the chain.
    row(8, "hook chain", ["src/hook/chain.*", "src/hook/end_scene*"],
        "the chain of detours, which is handed the end-scene address and the procs",
        apart=["host memory map", "gauge records", "telemetry", "panel"]),
    row(9, "plugin", ["src/plugin/*"],
        "the export, the menu and results pages"),
    # The library's entry point is the one portable-side file of the DLL
    # that may reach its Windows side.
    row(10, "library entry", ["src/plugin/dll_main*"],
        "the library's entry point"),
    # The settings editor's model: the plugin's start-up, menu and save run
    # for one file on the editor's platform.
    row(10, "editor", ["src/editor/*"],
        "the settings editor's model and the preview's warnings"),
    # Tools stand above all of src/, whose headers they may use; src/ never
    # includes a tool, and no tool another. Those that stand in for the game
    # or its library under Wine see the system's headers.
    row(11, "d3dx stand-in", ["tools/d3dx_stand_in/*"],
        "the D3DX library's stand-in for the tests", system=True),
    row(11, "host simulator", ["tools/host_sim/*"],
        "the simulated host game", system=True),
    row(11, "host shell", ["tools/host_shell/*"],
        "the smallest host that loads the library", system=True),
    row(11, "detour bench", ["tools/detour_bench/*"],
        "the detours' benchmark on Windows", system=True),
    row(11, "preview", ["tools/preview/*"],
        "the layout preview's warnings"),
]

# The folders checked, and the one a tool may also take test support from.
CHECKED_FOLDERS = ("src", "tools")
TEST_SUPPORT = "tests"

# The document that shows the table, and the heading of its section.
DOCUMENT = "DEVELOPERS.md"
SECTION = "## Floors: what may include what"

SYSTEM_HEADER = re.compile(r"^(windows|win[a-z]*|d3d9[a-z]*|d3dx9[a-z0-9_]*)\.h$", re.IGNORECASE)

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".S")


def floor_of(path):
    """The row of a path relative to ROOT, or None."""
    best, best_length = None, -1
    for floor in FLOORS:
        for pattern in floor.patterns:
            if fnmatch.fnmatchcase(path, pattern) and len(pattern) > best_length:
                best, best_length = floor, len(pattern)
    return best


def module_of(path):
    """A header and its source are one module."""
    return os.path.splitext(path)[0]


def source_files(root):
    paths = []
    for top in CHECKED_FOLDERS:
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in names:
                if name.endswith(SOURCE_ENDINGS):
                    paths.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(paths)


def includes_of(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as file:
        for number, line in enumerate(file, 1):
            match = INCLUDE.match(line)
            if match:
                yield number, match.group(1) == "<", match.group(2)


def resolve(root, path, name, known):
    """The file a quoted include names, relative to ROOT, or None.

    src/ is built with only src/ on its include path. A tool also finds the
    files beside it, and the test support it shares with the tests."""
    if path.startswith("src/"):
        candidates = ["src/" + name]
    else:
        candidates = [os.path.normpath(os.path.join(os.path.dirname(path), name)).replace(os.sep, "/"),
                      "src/" + name]
        support = TEST_SUPPORT + "/" + name
        if os.path.isfile(os.path.join(root, support)):
            candidates.append(support)
    for candidate in candidates:
        if candidate in known or candidate.startswith(TEST_SUPPORT + "/"):
            return candidate
    return None


def describe(floor):
    return "floor %d (%s)" % (floor.number, floor.group)


def against_floors(source, target):
    """Why source may not include target, or None when it may."""
    if source.group == target.group:
        return None
    if target.seen_by is not None and source.group not in target.seen_by:
        return "only %s may include %s" % (" and ".join(target.seen_by), target.group)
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


def check(root):
    """The lines that name every include against the order."""
    problems = []
    files = list(source_files(root))
    known = set(files)
    edges = {}
    for path in files:
        floor = floor_of(path)
        if floor is None:
            problems.append("%s: stands on no floor; give it a row in include_floors.py" % path)
            continue
        for line, system, name in includes_of(root, path):
            where = "%s:%d: includes %s" % (path, line, name)
            if system:
                if SYSTEM_HEADER.match(os.path.basename(name)) and not floor.system:
                    problems.append("%s: %s may not see the system's headers" % (where, floor.group))
                continue
            target_path = resolve(root, path, name, known)
            if target_path is None:
                folders = "src" if path.startswith("src/") else "src, beside it or in the test support"
                problems.append("%s: not a file under %s" % (where, folders))
                continue
            target = floor_of(target_path)
            if target is None:
                continue  # test support, or reported as a file of its own
            why = against_floors(floor, target)
            if why:
                problems.append("%s: %s" % (where, why))
            if module_of(target_path) != module_of(path):
                edges.setdefault(module_of(path), set()).add(module_of(target_path))
    for loop in loops(edges):
        problems.append("loop: %s" % " -> ".join(loop))
    return problems


# The table as DEVELOPERS.md shows it.

def floor_span(numbers):
    """'floor 1', 'floors 1 and 2', 'floors 1 to 7' for a run of floors."""
    if not numbers:
        return "nothing"
    if len(numbers) == 1:
        return "floor %d" % numbers[0]
    if len(numbers) == 2:
        return "floors %d and %d" % tuple(numbers)
    return "floors %d to %d" % (numbers[0], numbers[-1])


def may_include(floor):
    """The table's words for what a row may include besides its own group."""
    words = floor_span(list(range(1, floor.number)))
    hidden = [other.group for other in FLOORS if other.number < floor.number and other.seen_by is not None
              and floor.group not in other.seen_by and other.group not in floor.apart]
    excluded = floor.apart + hidden
    if excluded:
        words += ", but not " + (", ".join(excluded[:-1]) + " or " if len(excluded) > 1 else "") + excluded[-1]
    if floor.system:
        words += "; the system's headers"
    return words


def included_by(floor):
    """The table's words for who may include a row's files."""
    if floor.seen_by is not None:
        return " and ".join(floor.seen_by)
    if any(other.number > floor.number for other in FLOORS):
        return "any group above it"
    return "no other group"


def table():
    """The markdown table of FLOORS."""
    lines = ["| floor | group | files | holds | may include besides its own group | included only by |",
             "|---|---|---|---|---|---|"]
    for floor in FLOORS:
        lines.append("| %d | %s | %s | %s | %s | %s |" % (
            floor.number, floor.group, ", ".join("`%s`" % pattern for pattern in floor.patterns),
            floor.holds, may_include(floor),
            included_by(floor)))
    return lines


def documented_table(root):
    """The table lines in the floors section of DEVELOPERS.md, or None."""
    try:
        with open(os.path.join(root, DOCUMENT), encoding="utf-8") as file:
            lines = file.read().splitlines()
    except OSError:
        return None
    if SECTION not in lines:
        return None
    section = lines[lines.index(SECTION) + 1:]
    rows = []
    for line in section:
        if line.startswith("## "):
            break
        if line.startswith("|"):
            rows.append(line)
        elif rows:
            break
    return rows


def against_document(root):
    """The lines that say where DEVELOPERS.md's table differs from FLOORS."""
    shown = documented_table(root)
    if shown is None:
        return ["%s: no table under \"%s\"" % (DOCUMENT, SECTION)]
    wanted = table()
    if shown == wanted:
        return []
    problems = ["%s: the floors table differs from include_floors.py (print it with --table)" % DOCUMENT]
    for number in range(max(len(shown), len(wanted))):
        have = shown[number] if number < len(shown) else "(none)"
        want = wanted[number] if number < len(wanted) else "(none)"
        if have != want:
            problems.append("  row %d shows: %s" % (number + 1, have))
            problems.append("  row %d wants: %s" % (number + 1, want))
    return problems


def main(arguments):
    if arguments == ["--table"]:
        print("\n".join(table()))
        return 0
    if len(arguments) != 1:
        print("usage: include_floors.py ROOT | include_floors.py --table")
        return 2
    root = arguments[0]
    problems = check(root) + against_document(root)
    for problem in problems:
        print(problem)
    if problems:
        print("include_floors: %d against the order" % len(problems))
        return 1
    print("include_floors: every include of %d files keeps the order, and %s shows it"
          % (len(source_files(root)), DOCUMENT))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

#!/usr/bin/env python3
"""settings_documented.py ROOT: every setting is told of where players read it.

The parameter table (ROOT/src/config/param_table.cpp) names the settings. Each
one's key must stand in its section's list in the player's guide
(ROOT/docs/PLAYER_README.txt, the "[Section]" blocks of its configuration
chapter), and each setting read as a number (FLOAT, INTEGER) outside
[Position], whose cells have a unit of their own, must have a unit in the
settings editor's table (ROOT/src/editor/setting_guide.cpp, SettingUnits),
which names no setting that is not there.

Prints one line per setting missing or name unknown, and exits 1 when there
is one.
"""
import os
import re
import sys

PARAM_TABLE = "src/config/param_table.cpp"
PLAYER_GUIDE = "docs/PLAYER_README.txt"
SETTING_GUIDE = "src/editor/setting_guide.cpp"

# The guide's chapter that lists the settings, up to the next chapter.
CHAPTER_START = "3. The configuration file"
CHAPTER_LINE = re.compile(r"^\d+\. \S")

PARAM_ROW = re.compile(r'^\s*PARAM_ROW\("(\w+)",\s*(\w+),\s*[\w.]+,\s*"(\w+)\s*"')
SECTION_LINE = re.compile(r"^\[(\w+)\]")
UNITS_TABLE = re.compile(r"SettingUnits\[\]\s*=\s*\{(.*?)\n\};", re.DOTALL)
UNIT_NAME = re.compile(r'^\s*\{"([\w.]+)",', re.MULTILINE)

# Sections whose numbers take their unit from the section.
UNIT_BY_SECTION = ("Position",)
NUMBER_KINDS = ("FLOAT", "INTEGER")


def read(root, path):
    with open(os.path.join(root, path), encoding="utf-8", errors="replace") as file:
        return file.read()


def parameters(root):
    """(section, kind, key) of each parameter row, in the table's order."""
    rows = []
    for line in read(root, PARAM_TABLE).splitlines():
        match = PARAM_ROW.match(line)
        if match:
            rows.append(match.groups())
    return rows


def setting_name(row, rows):
    """The plugin's name: the key, with its section for a key of two sections."""
    section, _, key = row
    twice = any(other[2] == key and other[0] != section for other in rows)
    return f"{section}.{key}" if twice else key


def guide_sections(root):
    """The words of each [Section] block of the guide's configuration chapter."""
    blocks = {}
    inside = False
    current = None
    for line in read(root, PLAYER_GUIDE).splitlines():
        if line.startswith(CHAPTER_START):
            inside = True
            continue
        if not inside:
            continue
        if CHAPTER_LINE.match(line):
            break
        header = SECTION_LINE.match(line)
        if header:
            current = header.group(1)
            blocks.setdefault(current, set())
        elif current and (line.startswith(" ") or not line):
            blocks[current].update(re.findall(r"\w+", line))
        else:
            current = None
    return blocks


def unit_names(root):
    table = UNITS_TABLE.search(read(root, SETTING_GUIDE))
    return UNIT_NAME.findall(table.group(1)) if table else []


def problems(root):
    rows = parameters(root)
    if not rows:
        return [f"{PARAM_TABLE}: no parameter rows found"]
    said = []
    blocks = guide_sections(root)
    for section, _, key in rows:
        if key not in blocks.get(section, set()):
            said.append(f"{PLAYER_GUIDE}: [{section}] does not list {key}")
    names = {setting_name(row, rows) for row in rows}
    units = unit_names(root)
    for name in units:
        if name not in names:
            said.append(f"{SETTING_GUIDE}: SettingUnits names {name}, which is no setting")
    for row in rows:
        section, kind, _ = row
        name = setting_name(row, rows)
        if kind in NUMBER_KINDS and section not in UNIT_BY_SECTION and name not in units:
            said.append(f"{SETTING_GUIDE}: SettingUnits has no unit for {name}")
    return said


def main(argv):
    if len(argv) != 2:
        print(__doc__.strip().splitlines()[0], file=sys.stderr)
        return 2
    said = problems(argv[1])
    for line in said:
        print(line)
    return 1 if said else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

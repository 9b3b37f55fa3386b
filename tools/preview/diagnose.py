#!/usr/bin/env python3
"""diagnose.py CFG TRACE [TARNWICK.INI]: what the layout preview tells a modder
beyond the plugin's own boxes.

Each box the plugin showed while reading the file is printed with the number
of the line it comes from, and warnings follow for what the plugin passes over
in silence: a UTF-8 byte-order mark, a panel that runs off the screen,
GaugesPerColumn below 1, hidden gauges that share a negative position, and the
value behind an "InitProc Failed.".

The parameter names come from the default settings file that the plugin
writes (tests/data/config/default_768.cfg, the same bytes), so this script
knows no parameter of its own.
"""
import json
import os
import sys

TEMPLATE = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "config", "default_768.cfg")
BLANKS = " \t"


class Line:
    """One line split as the plugin's reader splits it."""

    def __init__(self, number, text, section):
        self.number = number
        self.text = text
        self.section = section
        self.header = None
        self.name = None  # as written, with its padding; None for no parameter line
        self.value = None
        work = text.lstrip(BLANKS)
        semicolon = work.find(";")
        content = (work if semicolon < 0 else work[:semicolon]).rstrip(BLANKS)
        if not content:
            return
        opening = content.find("[")
        closing = content.find("]", opening + 1) if opening >= 0 else -1
        if closing >= 0 and not content[closing + 1:].strip(BLANKS + ";") and closing - opening - 1 >= 2:
            self.header = content[opening + 1:closing]
            return
        equals = content.find("=")
        self.name = content[:equals] if equals >= 0 else ""
        self.value = content[equals + 1:].lstrip(BLANKS) if equals >= 0 else content

    @property
    def key(self):
        return (self.name or "").strip()


def read_lines(data):
    """The file's lines, CR LF taken as a line end, in Latin-1 so that every
    byte stands for itself."""
    text = data.decode("latin-1")
    pieces = text.split("\n")
    if pieces and pieces[-1] == "":
        pieces.pop()
    lines, section, feeds = [], "", text.count("\n")
    for number, piece in enumerate(pieces, 1):
        if piece.endswith("\r") and number <= feeds:
            piece = piece[:-1]
        line = Line(number, piece.split("\0")[0], section)
        if line.header is not None:
            section = line.header
        line.section = section if line.header is None else line.header
        lines.append(line)
    return lines


def parameters():
    """(section, padded name) of every parameter, and by section the trimmed
    names, from the template."""
    with open(TEMPLATE, "rb") as f:
        template = read_lines(f.read())
    exact = {(l.section, l.name) for l in template if l.name}
    trimmed = {}
    for l in template:
        if l.name:
            trimmed.setdefault((l.section, l.key), l.name)
    return exact, trimmed


def name_in(text, prefixes):
    """The parameter name a box names, or None for a box that names none."""
    for prefix, end in prefixes:
        if text.startswith(prefix):
            rest = text[len(prefix):]
            return rest[:rest.find(end)].strip() if end in rest else rest.strip()
    return None


NAMED = [
    ('Delimiter of "', '"'),
    ('Value of "', '"'),
    ('Parameter "', '"'),
    ('Value type of "', '"'),
]


def box_lines(boxes, lines):
    """Pairs each reading box with the line it is about. Boxes come in the
    file's order, so each is looked for from the line of the box before it."""
    at, paired = 0, []
    for title, text in boxes:
        name = name_in(text, NAMED)
        if name is None and "\nParameter : " in text:
            name = text.split("\nParameter : ")[1].split("\n")[0].strip()
        wanted = None
        if text == "Parameter Name is not found.":
            wanted = lambda l: l.name is not None and ("=" not in l.text or len(l.name) >= 128)
        elif name is not None:
            wanted = lambda l, n=name: l.name is not None and l.key == n
        number = None
        if wanted is not None:
            for i in range(at, len(lines)):
                if wanted(lines[i]):
                    at, number = i, lines[i].number
                    break
        paired.append((number, title, text))
    return paired


def setting_lines(lines, exact):
    """The last line that sets each known parameter, by (section, key)."""
    found = {}
    for l in lines:
        if l.name and (l.section, l.name) in exact:
            found[(l.section, l.key)] = l
    return found


def warnings(data, lines, trace, width, height):
    exact, trimmed = parameters()
    found = setting_lines(lines, exact)
    said = []

    if data.startswith(b"\xef\xbb\xbf"):
        said.append((1, "the file begins with a UTF-8 byte-order mark: the plugin takes its three bytes as text "
                        "of the first line, so a parameter there matches nothing; save the file without it"))

    per_column = found.get(("Gauge", "GaugesPerColumn"))
    if per_column is not None:
        try:
            if int(per_column.value) < 1:
                said.append((per_column.number, f"GaugesPerColumn is {per_column.value}; it must be 1 or more"))
        except ValueError:
            pass

    hidden = {}
    for (section, key), l in found.items():
        if section == "Position":
            try:
                position = int(l.value)
            except ValueError:
                continue
            if position < 0:
                hidden.setdefault(position, []).append(l)
    for position, shared in sorted(hidden.items()):
        if len(shared) > 1:
            names = ", ".join(f'"{l.key}" (line {l.number})' for l in shared)
            said.append((shared[0].number, f"the hidden gauges {names} share the position {position}; each hidden "
                                           f"gauge needs a negative number of its own (-1, -2, -3, ...)"))

    said += panel_warnings(trace, width, height)
    said += init_failure(trace, found)
    return said


def panel_warnings(trace, width, height):
    """The panel's background stroke is a line as wide as the panel is high."""
    strokes = [e for e in trace if e.get("ev") == "d3dx" and e.get("call") == "Draw"]
    if not strokes:
        return []
    last = max(e["frame"] for e in strokes)
    panel = [e for e in strokes if e["frame"] == last][0]
    (x0, y), (x1, _) = panel["points"][0], panel["points"][1]
    top, bottom = y - panel["width"] / 2, y + panel["width"] / 2
    left, right = min(x0, x1), max(x0, x1)
    if left < 0 or top < 0 or right > width or bottom > height:
        return [(None, f"the panel runs off the {width}x{height} screen: it covers x {left:g} to {right:g} and "
                       f"y {top:g} to {bottom:g}")]
    return []


def init_failure(trace, found):
    """Which value made "InitProc Failed." happen: the font, or a line width
    that D3DX refused."""
    if not any(e.get("ev") == "box" and e.get("text") == "InitProc Failed." for e in trace):
        return []

    def where(section, key):
        l = found.get((section, key))
        return f"{key} = {l.value} (line {l.number})" if l else f"{key} (not in the file)"

    scale = where("Dimension", "MorvelScale")
    for e in trace:
        if e.get("ev") != "d3dx":
            continue
        if e.get("call") == "D3DXCreateFontA" and e.get("result", 0) < 0:
            return [(None, f"InitProc Failed.: the font could not be made, from {where('Misc', 'FontName')} and "
                           f"{where('Misc', 'FontHeight')} times {scale}")]
        if e.get("call") == "SetWidth" and e.get("result", 0) < 0:
            if e.get("line") == 1:
                return [(None, f"InitProc Failed.: the panel's height comes to {e['width']:g}, which is not above "
                               f"0; it follows from {scale}, the margins, GaugeWidth, GaugeSkip and "
                               f"{where('Gauge', 'GaugesPerColumn')}")]
            return [(None, f"InitProc Failed.: the gauges' width comes to {e['width']:g}, which is not above 0: "
                           f"{where('Dimension', 'GaugeWidth')} times {scale}")]
    return [(None, "InitProc Failed.: a drawing object could not be made on the device")]


def screen_size(ini):
    """The screen as the simulator sets it from the game's Tarnwick.ini:
    YRes (768 when missing) and XRes (4/3 of it when missing)."""
    values = {}
    if ini and os.path.exists(ini):
        section = ""
        with open(ini, encoding="latin-1") as f:
            for raw in f:
                line = raw.strip()
                if line.startswith("[") and line.endswith("]"):
                    section = line[1:-1].strip().lower()
                elif "=" in line and section == "settings":
                    key, value = line.split("=", 1)
                    try:
                        values[key.strip().lower()] = int(value.strip())
                    except ValueError:
                        pass
    height = values.get("yres", 768)
    width = values.get("xres", height * 4 // 3)
    return min(max(width, 320), 4096), min(max(height, 240), 4096)


def main():
    config, trace_path = sys.argv[1], sys.argv[2]
    width, height = screen_size(sys.argv[3] if len(sys.argv) > 3 else None)
    with open(config, "rb") as f:
        data = f.read()
    trace = []
    if os.path.exists(trace_path):
        with open(trace_path, encoding="utf-8") as f:
            trace = [json.loads(line) for line in f if line.strip()]
    lines = read_lines(data)
    boxes = [(e["title"], e["text"]) for e in trace if e.get("ev") == "box"]
    for number, title, text in box_lines(boxes, lines):
        where = f"line {number}: " if number is not None else ""
        print(f"preview: {where}{title}: " + text.replace("\n", " / "))
    for number, text in warnings(data, lines, trace, width, height):
        where = f"line {number}: " if number is not None else ""
        print(f"preview: warning: {where}{text}")


if __name__ == "__main__":
    main()

# variants: one
# The plugin's log beside its settings: the version, every message box as it
# was shown, the panel's drawing path, nothing per frame; at the next start of
# the game it begins afresh; on Wine's own D3DX it tells of the batched way;
# a line repeated without end is written a bounded number of times.
import os
import re

from harness import check


def version(s):
    header = os.path.join(s.bin, "..", "generated", "morvel_version.h")
    with open(header, encoding="ascii") as f:
        return re.search(r'#define MORVEL_VERSION "([^"]+)"', f.read()).group(1)


def logged(s):
    data = s.read("Plugins/MorvelPlugin.log").decode("latin-1")
    check(data.endswith("\r\n"), f"the log does not end a line: {data[-40:]!r}")
    lines = data[:-2].split("\r\n")
    for line in lines:
        check(re.match(r"\d\d:\d\d:\d\d\.\d\d\d ", line), f"a line without its time: {line!r}")
    return [line[13:] for line in lines]


def run(s):
    s.write("Plugins/MorvelPlugin.cfg", s.config_with({"Gear": "0", "FontHeight": "x"}))
    trace = s.run("stage\nrace 1\n")
    boxes = [f'Message box "{title}": {text.replace(chr(10), " / ")}' for title, text in trace.boxes()]
    check(len(boxes) == 3, f"boxes {trace.boxes()}")
    expected = [f"MorvelPlugin {version(s)}"] + boxes + ["Panel drawing path: D3DX line drawers and font."]
    lines = logged(s)
    check(lines == expected, f"log {lines}, expected {expected}")

    s.write("Plugins/MorvelPlugin.cfg", s.template())
    s.run("frames 5\n")
    lines = logged(s)
    check(lines == expected[:1] + expected[-1:], f"the second start's log {lines}")

    s.run("stage\nrace 1\n", stand_in=False)
    lines = logged(s)
    check(lines[:2] == expected[:1] + expected[-1:] and len(lines) == 3 and lines[2].startswith(
        "Panel drawing path: batched"), f"the log on Wine's own D3DX {lines}")

    # A game that resets its device again and again (a window resized by
    # the player) writes the first lines of that kind, then only a count.
    reset_line = "The game's device was reset: the panel draws again."
    s.run("frames 1\n" + "reset\nframes 1\n" * 120 + "unload\n")
    lines = logged(s)
    resets = [line for line in lines if line == reset_line]
    check(len(resets) == 50, f"{len(resets)} Reset lines written")
    counts = [line for line in lines if line.startswith(("Lines like", "100 lines", "120 lines"))]
    check(counts == [f'Lines like "{reset_line}" come often: from here on they are only counted.',
                     f'100 lines like "{reset_line}" so far.',
                     f'120 lines like "{reset_line}" in this run.'], f"the counts {counts}")

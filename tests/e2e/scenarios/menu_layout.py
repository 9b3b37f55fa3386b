# "Scale" and "Layout X" on the plugin's Settings page: each change is laid
# out at once and shows on the very next frame (test mode keeps the panel up
# while the menu is open).
from harness import check, near

SCRIPT = """menu on
frames 1
key select
mark test on
key down 4
mark scale up
key right
mark scale done
key down
key right
mark layout done
key down 2
key right
key up 2
key right
mark big step done
frames 1
"""


def background(trace, frame):
    strokes = [e for e in trace.drawing(frame) if e["call"] == "Draw"]
    check(strokes, f"no panel drawn in frame {frame}")
    return strokes[0]


def value_text(trace, frame, y):
    found = [e["args"][2] for e in trace.host_calls("DrawTextAt", frame) if e["args"][0] == 270 and e["args"][1] == y]
    check(found, f"no value text at y {y} in frame {frame}")
    return found[0]


def run(s):
    trace = s.run(SCRIPT)
    before = background(trace, trace.before("scale up"))
    check(near(before["width"], 176) and before["points"] == [[30, 668], [400, 668]], f"default panel {before}")

    scaled = trace.before("scale done")
    panel = background(trace, scaled)
    # Scale 1.0 plus 0.001 times the step of 10.
    check(near(panel["width"], 176 * 1.01, 1e-3) and near(panel["points"][1][0], 30 + 370 * 1.01, 1e-3),
          f"scaled panel {panel}")
    check(value_text(trace, scaled, 154) == "1.010", "the Scale value shows 1.010")

    moved = trace.before("layout done")
    panel = background(trace, moved)
    check(near(panel["points"][0][0], 40) and near(panel["points"][1][0], 40 + 370 * 1.01, 1e-3),
          f"panel moved right by 10: {panel}")
    check(value_text(trace, moved, 175) == "40", "the Layout X value shows 40")

    # The step size goes from 10 to 100, and the next change uses it.
    stepped = trace.before("big step done")
    check(value_text(trace, stepped, 217) == "100", "the step size shows 100")
    panel = background(trace, stepped)
    check(near(panel["points"][0][0], 140), f"panel moved right by 100: {panel}")
    check(trace.boxes() == [], f"boxes: {trace.boxes()}")

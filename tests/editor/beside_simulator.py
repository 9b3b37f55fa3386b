#!/usr/bin/env python3
"""The editor's picture beside the simulator's: the same settings drawn by
the real MorvelPlugin.dll in the host simulator (Wine, the D3DX stand-in)
and by the page in headless Chromium, both in test mode over the plain view.

beside_simulator.py PAGE.html BIN WORK RUNNER...

Without texts (the font colour invisible in both), every bar, background and
light must be at the same pixels in the same colours: no pixel may differ by
more than a rounding step of the blending. With texts, the two pictures
differ only inside the texts' boxes, where the fonts are rasterised
differently; the script says by how much."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
import harness  # noqa: E402
from browser import Browser  # noqa: E402

PAGE = os.path.abspath(sys.argv[1])
BIN, WORK = (os.path.abspath(p) for p in sys.argv[2:4])
RUNNER = [os.path.abspath(p) if os.path.exists(p) else p for p in sys.argv[4:]]

# The simulator's preview, over its plain view: the menu's "Test", then the
# menu closed.
SCRIPT = """backdrop plain
state 2
menu on
frames 1
key select
menu off
frames 2
shot beside
"""
# A layout that is not the default one: larger, moved, with more lights, a
# hidden gauge, a third column and a colour of its own.
LAYOUT = {"MorvelScale": "1.5", "MorvelLayoutX": "41.0", "MorvelLayoutY": "210.0",
          "NumberShiftUpLights": "7", "Speed": "-1", "Clutch": "17", "GaugesPerColumn": "7",
          "SpeedGauge": "0xFFE0A010", "Color.Background": "0x66102030"}
TOLERANCE = 2  # one rounding of an alpha blend, either way


def simulator_shot(name, values):
    scenario = harness.Scenario(f"editor-beside-{name}", "one", BIN, os.path.join(WORK, name), RUNNER)
    text = scenario.config_with(values)
    scenario.write("Plugins/MorvelPlugin.cfg", text)
    scenario.run(SCRIPT)
    return text.replace("\n", "\r\n"), scenario.image("beside")


def page_pixels(browser, text):
    browser.run("const s = document.getElementById('screen'); s.value = '1024x768';"
                "s.dispatchEvent(new Event('change'));")
    browser.run("MorvelPage.openText(arguments[0], 'beside.cfg'); MorvelPage.drawNow();", text)
    return browser.canvas_pixels(), browser.run("return morvelEditor.frame()")


def differences(shot, canvas):
    width, height, rgba = canvas
    harness.check((width, height) == (shot.width, shot.height),
                  f"the page drew {width}x{height}, the simulator {shot.width}x{shot.height}")
    found = {}
    for y in range(height):
        row = shot.rows[y]
        for x in range(width):
            at = (y * width + x) * 4
            d = max(abs(row[x * 3 + k] - rgba[at + k]) for k in range(3))
            if d:
                found[(x, y)] = d
    return found


def inside_texts(frame, point):
    x, y = point
    return any(t["box"][0] <= x < t["box"][2] and t["box"][1] <= y < t["box"][3] for t in frame["texts"])


def main():
    with Browser(width=1300, height=1000) as browser:
        browser.open(PAGE)

        # Strokes alone.
        text, shot = simulator_shot("strokes", dict(LAYOUT, Font="0x00FFFFFF"))
        canvas, frame = page_pixels(browser, text)
        found = differences(shot, canvas)
        worst = max(found.values(), default=0)
        print(f"beside_simulator: strokes alone: {len(frame['strokes'])} strokes, {len(found)} of "
              f"{shot.width * shot.height} pixels differ, by at most {worst}")
        harness.check(worst <= TOLERANCE, f"strokes differ by up to {worst}: "
                      f"{sorted(found.items(), key=lambda kv: -kv[1])[:10]}")

        # With texts: outside the text boxes the same; inside, how much.
        text, shot = simulator_shot("texts", LAYOUT)
        canvas, frame = page_pixels(browser, text)
        found = differences(shot, canvas)
        outside = {p: d for p, d in found.items() if not inside_texts(frame, p) and d > TOLERANCE}
        harness.check(not outside, f"pixels outside the texts differ: {sorted(outside.items())[:10]}")
        boxes = sum((t["box"][2] - t["box"][0]) * (t["box"][3] - t["box"][1]) for t in frame["texts"] if t["text"])
        inside = {p: d for p, d in found.items() if d > TOLERANCE}
        mean = sum(inside.values()) / len(inside) if inside else 0
        print(f"beside_simulator: with texts: {len(frame['texts'])} texts in boxes of {boxes} pixels; "
              f"{len(inside)} pixels differ by more than {TOLERANCE} (mean difference {mean:.0f} of 255, "
              f"largest {max(inside.values(), default=0)}), all inside the texts' boxes")
    print("beside_simulator: passed")
    return 0


if __name__ == "__main__":
    try:
        sys.exit(main())
    except harness.Failure as failure:
        print(f"beside_simulator: FAILED: {failure}")
        sys.exit(1)

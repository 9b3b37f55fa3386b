# One frame of a race with the default layout placed at (30, 110): the plugin
# draws exactly the strokes and texts of that layout for the car's values,
# and they reach the picture. On Wine's own D3DX, whose line drawers cannot
# draw, the same frame shows the same picture.
from harness import check, near

LABELS = ["ShiftUpLight", "Gear", "Lock / Slip", "Boost", "Water", "Total Trip", "From Start", "To Finish", "Time",
          "Speed", "Revolutions", "Steering", "Throttle", "Brake", "HandBrake", "Clutch"]
COLOURS = ["0xFFCC1133", "0xFF11CC33", "0xFFCC1133", "0xFF11CC33", "0xFF1133CC", "0x00000000", "0x00000000",
           "0x00000000", "0x00000000", "0xFF1133CC", "0xFF11CC33", "0xFF1133CC", "0xFF11CC33", "0xFFCC1133",
           "0xFFCC1133", "0xFF11CC33"]

# The host's values for the frame, and what each gauge makes of them: the
# filled part of the bar (None for the lights) and the readout.
CAR = """set rpm 4500
set gear 4
set lockslip 1.25
set boost 151325
set water 212
set fromstart 1012.5
set startoffset 12.5
set kind 21
set tofinish 3200
set time 83.4567
set speed 100
set steering -0.25
set throttle 0.8
set brake 0
set handbrake 1
set clutch 0.5
"""
FILLS = [None, 0.5, 0.25, 1 / 3, 1.0, 1.0, 1.0, 1.0, 1.0, 0.5, 0.5625, None, 0.8, 0.0, 1.0, 0.5]
READOUTS = ["4500 rpm", "3", " 25 % ", "  50 kPa", " 100 C", "0.0 m", "1000.0 m", "3200.0 m", "Time  01:23.457",
            " 100 km/h", "4500 rpm", " 25 % ", " 80 % ", "  0 % ", "100 % ", " 50 % "]
BAR, BACK = 2, 3  # line drawers in the order the plugin makes them: panel, bar, back


def expected_drawing():
    items = [("Draw", 1, [[30, 198], [400, 198]], "0x44000000")]
    for slot, label in enumerate(LABELS):
        x, y = 40 + 180 * (slot // 8), 128 + 20 * (slot % 8)
        if slot == 0:
            for light in range(5):
                start = x + 20.8 * light
                lit = light <= 1  # 4500 rpm lights two of five between 4000 and 6000
                items.append(("Draw", BAR if lit else BACK, [[start, y], [start + 16.8, y]],
                              "0xFFCC1133" if lit else "0xFF1133CC"))
        else:
            whole_back = slot not in (5, 6, 7, 8)
            items.append(("Draw", BACK, [[x, y], [x + (100 if whole_back else 0), y]], "0x33FFFFFF"))
            if slot == 11:
                bar = [[270, y], [257.5, y]]  # from the centre, a quarter to the left
            else:
                bar = [[x, y], [x + 100 * FILLS[slot], y]]
            items.append(("Draw", BAR, bar, COLOURS[slot]))
            if slot != 8:
                items.append(("DrawTextA", label, [x, y - 9, x + 100, y + 9], 5))
        if slot == 11:
            items.append(("DrawTextA", "L", [335, 179, 369, 197], 4))
        readout_left = x if slot == 8 else x + 100
        items.append(("DrawTextA", READOUTS[slot], [readout_left, y - 9, x + 170, y + 9], 5 if slot in (1, 8) else 6))
    return items


def compare(drawn, expected, first_line):
    check(len(drawn) == len(expected), f"{len(drawn)} strokes and texts drawn, {len(expected)} expected")
    for number, (got, want) in enumerate(zip(drawn, expected)):
        where = f"item {number} ({want})"
        check(got["call"] == want[0], f"{where}: drew {got}")
        if want[0] == "Draw":
            check(got["line"] - first_line + 1 == want[1], f"{where}: on line {got['line']}")
            check(all(near(a, b) for p, q in zip(got["points"], want[2]) for a, b in zip(p, q)),
                  f"{where}: points {got['points']}")
            check(got["colour"] == want[3], f"{where}: colour {got['colour']}")
        else:
            check(got["text"] == want[1], f"{where}: text {got['text']!r}")
            check(got["rect"] == want[2], f"{where}: box {got['rect']}")
            check(got["format"] == want[3] and got["colour"] == "0xFFFFFFFF", f"{where}: {got}")


def run(s):
    # The second executable keeps its game object behind the fallback pointer.
    if s.variant == "zero":
        s.extra_options = ["--fallback-game-pointer"]
    s.write("Plugins/MorvelPlugin.cfg", s.config_with({"MorvelLayoutY": "110.0"}))
    trace = s.run(CAR + "stage\nframes 3\nshot race\n")
    check(trace.boxes() == [], f"boxes: {trace.boxes()}")
    created = [e for e in trace.of("d3dx", call="D3DXCreateLine")]
    check(len(created) == 3, f"{len(created)} line drawers made")
    widths = [(e["line"], e["width"]) for e in trace.of("d3dx", call="SetWidth")][:3]
    first = created[0]["line"]
    check(widths == [(first, 176), (first + 1, 16), (first + 2, 16)], f"widths {widths}")
    fonts = trace.of("d3dx", call="D3DXCreateFontA")
    check(fonts and fonts[0]["height"] == 17 and fonts[0]["weight"] == 700 and fonts[0]["face"] == "Arial"
          and fonts[0]["pitchAndFamily"] == 1, f"font {fonts[:1]}")

    shot = trace.of("shot")[-1]["frame"]
    compare(trace.drawing(shot), expected_drawing(), first)
    # Where the line drawers draw, the plugin makes no call but these.
    calls = {e["call"] for e in trace.of("d3dx")}
    check(calls <= {"D3DXCreateLine", "D3DXCreateFontA", "SetWidth", "Begin", "Draw", "End", "DrawTextA",
                    "ReleaseLine", "ReleaseFont"}, f"D3DX calls {sorted(calls)}")
    check(not [e for e in trace.of("d3dx", call="DrawTextA") if e["sprite"]], "a text drawn through a sprite")

    stand_in_picture = s.image("race")
    check_picture(stand_in_picture)

    trace = s.run(CAR + "stage\nframes 3\nshot race\n", stand_in=False)
    check(not trace.of("d3dx"), "the D3DX stand-in was loaded")
    check(trace.boxes() == [], f"boxes on Wine's D3DX: {trace.boxes()}")
    wine_picture = s.image("race")
    check_picture(wine_picture)
    largest, differing = wine_picture.largest_difference(stand_in_picture)
    print(f"e2e: Wine's D3DX against the stand-in: {differing} pixels differ, by at most {largest}")
    check(largest <= TOLERANCE, f"{differing} pixels differ from the stand-in's picture, by up to {largest}")


# The largest difference of a colour channel allowed at any pixel between
# the frame drawn through the stand-in's line drawers and the same frame
# drawn batched on Wine's own D3DX. Both draw the same triangles and glyphs,
# and on Mesa's software renderer the two pictures are equal; the allowance
# is for a renderer that rounds a blend the other way.
TOLERANCE = 2


def check_picture(image):
    def close(pixel, colour):
        return all(abs(a - b) <= 2 for a, b in zip(pixel, colour))

    check(close(image.pixel(48, 128), (0xCC, 0x11, 0x33)), f"lit light shows {image.pixel(48, 128)}")
    check(close(image.pixel(90, 128), (0x11, 0x33, 0xCC)), f"unlit light shows {image.pixel(90, 128)}")
    check(close(image.pixel(240, 148), (0x11, 0x33, 0xCC)), f"speed bar shows {image.pixel(240, 148)}")
    # The background darkens the view by its alpha of 0x44; a gauge's back
    # lightens the panel.
    outside, inside = image.pixel(20, 200), image.pixel(34, 200)
    check(all(abs(i - o * (255 - 0x44) / 255) <= 3 for i, o in zip(inside, outside)),
          f"panel background {inside} over {outside}")
    back, gap = image.pixel(300, 148), image.pixel(300, 138)
    check(sum(back) > sum(gap) + 60, f"gauge back {back} over panel {gap}")

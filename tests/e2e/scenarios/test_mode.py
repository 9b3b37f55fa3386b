# "Test" on the Settings page draws the whole panel at full scale outside any
# race; a key call that reports nothing, or Escape on "Test", ends it. On
# Wine's own D3DX the screen shows the full panel too.
from harness import check

FULL = ["6000 rpm", "6", "100 % ", " 150 kPa", "  50 C", "90000.0 m", "90000.0 m", "90000.0 m", "Time  00:00.000",
        " 200 km/h", "8000 rpm", "R", "100 % ", "100 % ", "100 % ", "100 % ", "100 % "]

SCRIPT = """menu on
frames 1
key select
frames 1
mark on
key none
mark off by nothing
key select
mark on again
key escape
mark off by escape
"""


def run(s):
    trace = s.run(SCRIPT)
    frame = trace.before("on")
    texts = trace.texts(frame)
    labels = {"ShiftUpLight", "Gear", "Lock / Slip", "Boost", "Water", "Total Trip", "From Start", "To Finish",
              "Speed", "Revolutions", "Steering", "Throttle", "Brake", "HandBrake", "Clutch"}
    readouts = [t for t in texts if t not in labels]
    check(readouts == FULL, f"test display {readouts}")
    lights = [e for e in trace.drawing(frame) if e["call"] == "Draw" and e["colour"] == "0xFFCC1133"
              and abs(e["points"][0][1] - e["points"][1][1]) < 1e-6 and e["points"][0][1] == 598]
    check(len(lights) >= 5, "every shift-up light is lit")
    drawn = set(trace.panel_frames())
    check(trace.before("off by nothing") not in drawn, "a call reporting nothing ends test mode")
    check(trace.before("on again") in drawn, "select on Test starts it again")
    check(trace.before("off by escape") not in drawn, "Escape on Test ends test mode")

    # Wine's own D3DX: the full panel on the screen, and gone after Escape.
    script = SCRIPT.replace("mark on\n", "mark on\nshot on\n").replace("mark off by escape\n",
                                                                     "mark off by escape\nshot off\n")
    s.run(script, stand_in=False)
    shown, gone = s.image("on"), s.image("off")

    def close(pixel, colour):
        return all(abs(a - b) <= 2 for a, b in zip(pixel, colour))

    for light in range(5):
        x = round(48 + 20.8 * light)
        check(close(shown.pixel(x, 598), (0xCC, 0x11, 0x33)), f"light {light} shows {shown.pixel(x, 598)}")
        check(not close(gone.pixel(x, 598), (0xCC, 0x11, 0x33)), f"light {light} is still lit after Escape")
    check(close(shown.pixel(132, 618), (0x11, 0xCC, 0x33)), f"the full gear bar shows {shown.pixel(132, 618)}")
    inside, outside = shown.pixel(33, 700), gone.pixel(33, 700)
    check(all(abs(i - o * (255 - 0x44) / 255) <= 3 for i, o in zip(inside, outside)),
          f"panel background {inside} over {outside}")

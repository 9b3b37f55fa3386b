# variants: one
# A screen height or size that cannot be right costs neither the game nor the
# panel, on the stand-in and on Wine's own D3DX: a YRes no screen has counts
# as missing (and never puts its scale into the new file), and a panel far
# larger than the screen (a scale of 130, a font of 1100) gets the largest
# font the screen can draw and is drawn, clipped, frame after frame.
import os

from harness import check

SCRIPT = "stage\nrace 1\n"


def logged(s):
    return [line[13:] for line in s.read("Plugins/MorvelPlugin.log").decode("latin-1").split("\r\n") if line]


def drew(s, trace, stand_in, what):
    check(trace.boxes() == [], f"{what}: boxes {trace.boxes()}")
    if stand_in:
        frames = trace.panel_frames()
        check(len(frames) >= 10, f"{what}: the panel was drawn in {len(frames)} frames")
    else:
        check(any(line.startswith("Panel drawing path: batched") for line in logged(s)),
              f"{what}: no batched frame on Wine's D3DX: {logged(s)}")


def run(s):
    for stand_in in (True, False):
        way = "the stand-in" if stand_in else "Wine's D3DX"
        # A height no screen has, with no settings file yet.
        if os.path.exists(s.path("Plugins/MorvelPlugin.cfg")):
            os.remove(s.path("Plugins/MorvelPlugin.cfg"))
        s.write("Tarnwick.ini", "[Settings]\nXRes=1024\nYRes=100000\n")
        trace = s.run(SCRIPT, stand_in=stand_in)
        drew(s, trace, stand_in, f"YRes 100000 on {way}")
        created = s.read("Plugins/MorvelPlugin.cfg").decode("latin-1").replace("\r\n", "\n")
        check(created == s.template(), f"YRes 100000 on {way}: the new file is not the template for 768 lines")
        check("YRes 100000 in Tarnwick.ini is no screen height (480 to 4320): the panel is laid out for 768 lines."
              in logged(s), f"YRes 100000 on {way}: the log {logged(s)}")

        # A panel 130 times its size, and a font of 1100 pixels, on 768 lines.
        s.write("Tarnwick.ini", "[Settings]\nXRes=1024\nYRes=768\n")
        for values, asked in (({"MorvelScale": "130.0"}, 2210), ({"FontHeight": "1100"}, 1100)):
            what = f"{values} on {way}"
            s.write("Plugins/MorvelPlugin.cfg", s.config_with(values))
            trace = s.run(SCRIPT, stand_in=stand_in)
            drew(s, trace, stand_in, what)
            if stand_in:
                fonts = [e["height"] for e in trace.of("d3dx", call="D3DXCreateFontA")]
                check(fonts == [512], f"{what}: fonts {fonts}")
            check(f"The panel's font of {asked} pixels is more than the screen can draw: it is made 512 pixels high."
                  in logged(s), f"{what}: the log {logged(s)}")

# variants: one
# What the layout preview says beyond the picture: each box with the line it
# comes from, and warnings for what the plugin passes over in silence, from
# the plugin's own code run natively on the file (build/preview_warnings);
# its boxes are those that the DLL showed in the simulator's preview run.
import os
import re
import subprocess

from harness import check

CONFIG = ("\xef\xbb\xbf; a byte-order mark, as some editors write\n"
          "[Misc]\n"
          "    PluginEnable = false\n"
          "    FontHeight          = 12.5\n"
          "[Gauge]\n"
          "    GaugesPerColumn     = 0\n"
          "[Position]\n"
          "    Speed               = -1\n"
          "    Clutch              = -1\n"
          "    Brake               = -2\n"
          "[Dimension]\n"
          "    GaugeWidth          = 0.0\n")

EXPECTED = [
    'preview: line 4: Error: Invalid INTEGER value found. / Parameter : FontHeight           / Value : "12.5"',
    'preview: line 4: Error: Value of "FontHeight" can not be applied. / Default value ( 17 ) will be used.',
    "preview: warning: line 1: the file begins with a UTF-8 byte-order mark",
    "preview: warning: line 6: GaugesPerColumn is 0; it must be 1 or more",
    "preview: warning: InitProc Failed.: the gauges' width comes to 0, which is not above 0: "
    "GaugeWidth = 0.0 (line 12)",
]


def preview(s, config):
    s.write("my_layout.cfg", config)
    s.extra_options = ["--preview", "my_layout.cfg", "preview.png"]
    trace = s.run("")
    # The native build's folder holds the cross build's.
    warnings = os.path.join(s.bin, "..", "..", "preview_warnings")
    said = subprocess.run([warnings, s.path("my_layout.cfg")], capture_output=True, text=True,
                          check=True).stdout.splitlines()
    boxes = [re.sub(r"^preview: (line \d+: )?", "", line) for line in said if not line.startswith("preview: warning: ")]
    # The DLL's boxes of the start-up come first; the layout that the
    # preview's switch to test mode runs may warn of shared cells again.
    shown = [f"{title}: " + text.replace("\n", " / ") for title, text in trace.boxes()]
    check(shown[:len(boxes)] == boxes and all("Position Repetition" in box for box in shown[len(boxes):]),
          f"the preview's boxes are not the plugin's:\n{boxes}\n{shown}")
    return said


def run(s):
    # A panel that the plugin lays out, but past the screen's right edge.
    said = preview(s, "[Dimension]\n    MorvelLayoutX       = 900.0\n")
    check(any(line.startswith("preview: warning: the panel runs off the 1024x768 screen: it covers x 900 to")
              for line in said), f"no warning of the panel off the screen: {said}")

    said = preview(s, CONFIG)
    for wanted in EXPECTED:
        check(any(line.startswith(wanted) for line in said), f"not said: {wanted!r}\nsaid: {said}")
    check(not any("Brake" in line or "Speed" in line for line in said),
          f"hidden gauges, on a number of their own or sharing one, are no problem: {said}")
    check(not any("line 3" in line for line in said), f"a name padded otherwise is found: {said}")
    check(any(line == "preview: Error: InitProc Failed." for line in said), f"the plugin's own box: {said}")

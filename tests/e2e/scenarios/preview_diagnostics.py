# variants: one
# What the layout preview says beyond the plugin's own boxes: each box with
# the line it comes from, and warnings for what the plugin passes over in
# silence, from the simulator's trace of a preview run.
import os
import subprocess
import sys

from harness import check

DIAGNOSE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "preview",
                        "diagnose.py")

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
    'preview: warning: line 8: the hidden gauges "Speed" (line 8), "Clutch" (line 9) share the position -1',
    "preview: warning: InitProc Failed.: the gauges' width comes to 0, which is not above 0: "
    "GaugeWidth = 0.0 (line 12)",
]


def preview(s, config):
    s.write("my_layout.cfg", config)
    s.extra_options = ["--preview", "my_layout.cfg", "preview.png"]
    s.run("")
    return subprocess.run([sys.executable, DIAGNOSE, s.path("my_layout.cfg"), s.path("trace.jsonl")],
                          capture_output=True, text=True, check=True).stdout.splitlines()


def run(s):
    # A panel that the plugin lays out, but past the screen's right edge.
    said = preview(s, "[Dimension]\n    MorvelLayoutX       = 900.0\n")
    check(any(line.startswith("preview: warning: the panel runs off the 1024x768 screen: it covers x 900 to")
              for line in said), f"no warning of the panel off the screen: {said}")

    said = preview(s, CONFIG)
    for wanted in EXPECTED:
        check(any(line.startswith(wanted) for line in said), f"not said: {wanted!r}\nsaid: {said}")
    check(not any("Brake" in line for line in said), f"a hidden gauge of its own is no problem: {said}")
    check(not any("line 3" in line for line in said), f"a name padded otherwise is found: {said}")
    check(any(line == "preview: Error: InitProc Failed." for line in said), f"the plugin's own box: {said}")

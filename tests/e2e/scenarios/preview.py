# variants: one
# The layout preview: the given configuration becomes the plugin's file and
# its panel is drawn at full scale (test mode) into the named picture.
from harness import Png, check


def run(s):
    s.write("my_layout.cfg", s.config_with({"MorvelScale": "1.5", "MorvelLayoutY": "300.0", "Speed": "-1"}))
    s.extra_options = ["--preview", "my_layout.cfg", "preview.png"]
    trace = s.run("")
    check(s.read("Plugins/MorvelPlugin.cfg") == s.read("my_layout.cfg"), "the configuration was not put in place")
    shot = trace.of("shot")
    check(shot and shot[-1]["file"] == "preview.png" and shot[-1]["written"], f"no preview written: {shot}")
    image = Png(s.path("preview.png"))
    check((image.width, image.height) == (1024, 768), "the preview is not the whole 1024x768 view")
    texts = trace.texts(shot[-1]["frame"])
    check("8000 rpm" in texts and " 200 km/h" not in texts and "Speed" not in texts,
          f"not the full-scale panel of the layout, Speed hidden: {texts}")
    panel = [e for e in trace.drawing(shot[-1]["frame"]) if e["call"] == "Draw"][0]
    check(panel["points"][0] == [30, 300 + 176 * 1.5 / 2] and panel["width"] == 176 * 1.5, f"panel {panel}")

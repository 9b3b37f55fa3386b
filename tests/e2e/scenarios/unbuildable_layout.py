# A layout that cannot be built (gauges 0 pixels wide) costs the game nothing
# but the panel: the game's device is created as Direct3D made it, one box
# tells the player, the menu and the results page work, and no frame draws the
# panel, not even in test mode.
from harness import check

SCRIPT = """menu on
frames 2
mark menu
key select
frames 2
mark test mode
key escape
menu off
stage
race 2
finish
frames 2
mark results
"""


def run(s):
    s.write("Plugins/MorvelPlugin.cfg", s.config_with({"GaugeWidth": "0.0"}))
    trace = s.run(SCRIPT)
    made = trace.plugin_calls("TNW_CreatePlugin")
    check(made and made[0]["created"], "the plugin did not start")
    device = trace.host_calls("CreateDevice")
    check(device and device[0]["device"] and device[0]["result"] == 0, f"the game's device: {device}")
    check(trace.boxes() == [("Error", "InitProc Failed.")], f"boxes {trace.boxes()}")
    check(set(trace.entries("after-device").values()) == {"patched"}, "the chain did not complete")
    check("Morvel Plugin Settings" in trace.host_texts(trace.before("menu")), "the menu page is not drawn")
    check(trace.panel_frames() == [], f"the panel is drawn in frames {trace.panel_frames()[:5]}")
    check(not any(e["call"] == "DrawTextA" for e in trace.of("d3dx")), "panel texts are drawn")
    results = trace.host_texts(trace.before("results"))
    check(results and results[0] == "Results", f"the results page shows {results[:3]}")

# "Save Settings" writes the menu's changes into the configuration file and
# confirms it on the page for a while; "Load Settings" brings the file's
# values back over later changes.
from harness import check

SCRIPT = """menu on
frames 1
key down 5
key right
key down 3
key select
mark saved
frames 2
mark confirming
sleep 2300
mark confirmation over
key up 3
key right
mark moved again
key down 4
key select
frames 2
mark loaded
"""


def item_value(trace, frame, item):
    y = 70 + 21 * item
    found = [e["args"][2] for e in trace.host_calls("DrawTextAt", frame) if e["args"][:2] == [270, y]]
    check(found, f"no value text of item {item} in frame {frame}")
    return found[0]


def run(s):
    trace = s.run(SCRIPT)
    saved = s.read("Plugins/MorvelPlugin.cfg").decode("latin-1").replace("\r\n", "\n")
    # Only the changed value differs from the template.
    check(saved == s.config_with({"MorvelLayoutX": "40.0"}), "the saved file is not the template with Layout X 40")
    check(item_value(trace, trace.before("saved"), 8) == "", "the confirmation starts on the frame after the press")
    check(item_value(trace, trace.before("confirming"), 8) == "Settings are saved.", "no save confirmation")
    check(item_value(trace, trace.before("confirmation over"), 8) == "", "the confirmation outlasts 2100 ms")

    check(item_value(trace, trace.before("moved again"), 5) == "50", "Layout X goes on to 50")
    loaded = trace.before("loaded")
    check(item_value(trace, loaded, 5) == "40", "the load did not bring back Layout X 40")
    check(item_value(trace, loaded, 9) == "Settings are loaded.", "no load confirmation")
    check(trace.boxes() == [], f"boxes: {trace.boxes()}")

# A configuration file with faults: each gives its message box, in the order
# of the file, and the plugin starts all the same with the defaults in place
# of the rejected values.
from harness import check

EXPECTED = [
    ("Error", 'Invalid INTEGER value found.\nParameter : FontHeight          \nValue : "12.5"'),
    ("Error", 'Value of "FontHeight" can not be applied.\nDefault value ( 17 ) will be used.'),
    ("Error", 'Parameter "NoSuchKey" is not found.'),
    ("Error", "Invalid BOOLEAN value found.\nParameter : UseMilePerHour      \nValue : maybe"),
    ("Error", 'Value of "UseMilePerHour" can not be applied.\nDefault value ( false ) will be used.'),
    ("Warning", 'Position Repetition\n"ShiftUpLight" and "Gear"'),
]


def run(s):
    text = s.config_with({"FontHeight": "12.5", "UseMilePerHour": "maybe", "Gear": "0"})
    text = text.replace("[Gauge]", "    NoSuchKey           = 1\n[Gauge]")
    s.write("Plugins/MorvelPlugin.cfg", text)
    trace = s.run("stage\nrace 1\n")
    check(trace.boxes() == EXPECTED, f"boxes {trace.boxes()}")
    made = trace.plugin_calls("TNW_CreatePlugin")
    check(made and made[0]["created"], "the plugin did not start")
    font = trace.of("d3dx", call="D3DXCreateFontA")
    check(font and font[0]["height"] == 17, f"the font keeps its default height: {font[:1]}")
    check(any(t.endswith(" km/h") for t in trace.texts(trace.last_frame())), "the speed keeps km/h")

# A first start with no configuration file: the plugin creates it from its
# template, silently, and comes up with the whole hook chain in place.
import os

from harness import check


def first_difference(a, b):
    for number, (x, y) in enumerate(zip(a.split(b"\n"), b.split(b"\n")), 1):
        if x != y:
            return f"line {number}: {x!r} against {y!r}"
    return f"lengths {len(a)} and {len(b)}"


def run(s):
    trace = s.run("frames 3\n")
    created = s.read("Plugins/MorvelPlugin.cfg")
    expected = s.template().replace("\n", "\r\n").encode("latin-1")
    check(created == expected, "the created file is not the template with CR LF ends: "
          + first_difference(created, expected))
    check(trace.boxes() == [], f"a fresh start showed {trace.boxes()}")
    made = trace.plugin_calls("TNW_CreatePlugin")
    check(made and made[0]["created"] and made[0]["name"] == "MorvelPlugin", f"no plugin: {made}")
    check(trace.entries("after-create") == {"Direct3DCreate9": "patched", "CreateDevice": "intact",
                                             "TNWEndScene": "intact"}, "only Direct3DCreate9 is hooked at creation")
    check(set(trace.entries("after-device").values()) == {"patched"}, "the chain is complete once the device exists")

    # A 1080-line screen scales the panel and moves it down.
    os.remove(s.path("Plugins/MorvelPlugin.cfg"))
    s.write("Tarnwick.ini", "[Settings]\nXRes=1440\nYRes=1080\n")
    s.run("frames 2\n")
    lines = s.read("Plugins/MorvelPlugin.cfg").decode("latin-1").split("\r\n")
    # Only the value changes; the comment keeps its place in the template.
    check("    MorvelScale         = 1.40625          ; Morvel is scaled by \"MorvelScale\"." in lines,
          "MorvelScale is not derived from YRes 1080")
    check(any(line.startswith("    MorvelLayoutY       = 815.625 ") for line in lines),
          "MorvelLayoutY is not derived from YRes 1080")

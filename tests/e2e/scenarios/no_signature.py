# variants: neither
# An executable that is neither of the two: one "Error" box naming both, no
# plugin, no hook, and the game goes on.
from harness import check


def run(s):
    trace = s.run("frames 30\n")
    check(trace.boxes() == [("Error", "MorvelPlugin need\nTarnwick_SSE.exe or\nTarnwick_NoSSE.exe.")],
          f"boxes {trace.boxes()}")
    made = trace.plugin_calls("TNW_CreatePlugin")
    check(made and not made[0]["created"], "a plugin was created")
    check(set(trace.entries("after-device").values()) == {"intact"}, "an entry was patched")
    check(trace.last_frame() >= 29 and not trace.panel_frames(), "the frames ran without a panel")

# Destroying the plugin and unloading its library restores the three patched
# entries; the game goes on drawing frames through its own end-of-scene code.
from harness import check

SCRIPT = """stage
race 2
mark raced
unload
frames 20
mark after
"""


def run(s):
    trace = s.run(SCRIPT)
    check(trace.before("raced") in trace.panel_frames(), "no panel before the unload")
    destroyed = trace.plugin_calls("Destroy")
    check(destroyed and destroyed[0]["returnedSelf"], "slot 0 does not return the object")
    check(set(trace.entries("before-unload").values()) == {"patched"}, "the chain was not complete")
    check(trace.plugin_calls("FreeLibrary")[0]["result"] == 1, "FreeLibrary failed")
    check(set(trace.entries("after-unload").values()) == {"intact"},
          f"entries after the unload: {trace.entries('after-unload')}")
    after = [f for f in trace.panel_frames() if f >= trace.mark("raced") + 1]
    check(not after, "the panel is drawn after the unload")
    check(trace.last_frame() >= trace.before("after"), "frames stopped after the unload")

# Alt+Tab from full screen: the game Resets its device with the parameters it
# made it with, twice in one race. The plugin's font and line drawers hold
# resources of the device (as the real D3DX's do) and give them up before
# each Reset, so the game's Reset succeeds, and the panel is drawn again after
# each one.
from harness import check

SCRIPT = """stage
race 1
mark first
reset
frames 3
mark after first
race 1
reset
frames 3
mark after second
"""


def run(s):
    trace = s.run(SCRIPT)
    check(trace.boxes() == [], f"boxes {trace.boxes()}")
    resets = trace.host_calls("Reset")
    check([r["result"] for r in resets] == [0, 0], f"the game's Resets returned {[r['result'] for r in resets]}")
    # Four objects (three lines, one font) give the device up and take it
    # again around each Reset.
    lost = trace.of("d3dx", call="OnLostDevice")
    regained = trace.of("d3dx", call="OnResetDevice")
    check(len(lost) == 8 and len(regained) == 8, f"{len(lost)} objects lost, {len(regained)} reset")
    check(all(e["result"] == 0 for e in lost + regained), "an object could not give up or take the device")
    frames = trace.panel_frames()
    for mark in ("first", "after first", "after second"):
        check(trace.before(mark) in frames, f"no panel in the frame before {mark!r}")
    texts = trace.texts(trace.before("after second"))
    check("Speed" in texts, f"the panel's texts after the second Reset: {texts[:4]}")
    failed = [e for e in trace.of("d3dx") if e.get("result", 0) < 0 and e["call"] != "SetWidth"]
    check(not failed, f"failed drawing calls: {failed[:3]}")

# The panel is drawn in races and replays only (each while its switch is
# on), never in the host's other states, and not at all while the plugin is
# disabled, not even in test mode.
from harness import check

SCRIPT = """stage
race 5
mark race
state 2
frames 2
mark paused
state 12
frames 2
mark results
replay
frames 20
mark replay
state 9
frames 2
mark replay paused
state 0
frames 2
mark menus
menu on
key down 3
key select
menu off
replay
frames 3
mark replay hidden
state 0
menu on
key up
key select
menu off
stage
race 1
mark race hidden
state 0
menu on
key up
key select
key up
key select
menu off
frames 2
mark disabled test mode
"""


def run(s):
    trace = s.run(SCRIPT)
    drawn = set(trace.panel_frames())
    for mark, shown in [("race", True), ("paused", False), ("results", False), ("replay", True),
                        ("replay paused", False), ("menus", False), ("replay hidden", False),
                        ("race hidden", False), ("disabled test mode", False)]:
        frame = trace.before(mark)
        check((frame in drawn) == shown, f"panel {'missing' if shown else 'drawn'} at {mark} (frame {frame})")
    # A replay plays the race back, so the panel shows live values.
    replayed = trace.texts(trace.before("replay"))
    check(any(t.endswith(" km/h") and t.strip() != "0 km/h" for t in replayed), f"replay readouts {replayed}")
    menu = trace.host_texts(trace.before("disabled test mode") - 2)
    check(menu[3:9] == ["Plugin Enable", "Disable", "on Race", "Disable", "on Replay", "Disable"],
          f"the Settings page shows the three switches off: {menu[3:9]}")

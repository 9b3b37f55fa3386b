# The panel is drawn in races and replays only (each while its switch is
# on), never in the host's other states, and not at all while the plugin is
# disabled, not even in test mode; on Wine's own D3DX as well, where the
# screen shows it.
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


SHOWN = [("race", True), ("paused", False), ("results", False), ("replay", True), ("replay paused", False),
         ("menus", False), ("replay hidden", False), ("race hidden", False), ("disabled test mode", False)]


def shot_name(mark):
    return mark.replace(" ", "-")


def panel_background_shown(image):
    """Whether the default panel's background (0x44000000 over the view,
    from (30, 580) to (400, 756)) darkens its left margin against the view
    just left of the panel, on four rows; a row where the view itself
    changes between the two (the edge of the road) does not count."""
    darkened, same = 0, 0
    for y in (590, 640, 700, 750):
        inside, outside = image.pixel(33, y), image.pixel(26, y)
        darkened += all(abs(i - o * (255 - 0x44) / 255) <= 3 for i, o in zip(inside, outside))
        same += all(abs(i - o) <= 3 for i, o in zip(inside, outside))
    check(max(darkened, same) >= 3, f"the panel's margin is neither clear nor darkened ({darkened}, {same})")
    return darkened >= 3


def run(s):
    trace = s.run(SCRIPT)
    drawn = set(trace.panel_frames())
    for mark, shown in SHOWN:
        frame = trace.before(mark)
        check((frame in drawn) == shown, f"panel {'missing' if shown else 'drawn'} at {mark} (frame {frame})")
    # A replay plays the race back, so the panel shows live values.
    replayed = trace.texts(trace.before("replay"))
    check(any(t.endswith(" km/h") and t.strip() != "0 km/h" for t in replayed), f"replay readouts {replayed}")
    menu = trace.host_texts(trace.before("disabled test mode") - 2)
    check(menu[3:9] == ["Plugin Enable", "Disable", "on Race", "Disable", "on Replay", "Disable"],
          f"the Settings page shows the three switches off: {menu[3:9]}")

    # Wine's own D3DX: a screenshot right after each mark shows the panel or not.
    lines = []
    for line in SCRIPT.splitlines():
        lines.append(line)
        if line.startswith("mark "):
            lines.append("shot " + shot_name(line[5:]))
    s.run("\n".join(lines) + "\n", stand_in=False)
    for mark, shown in SHOWN:
        check(panel_background_shown(s.image(shot_name(mark))) == shown,
              f"on Wine's D3DX the panel is {'missing' if shown else 'drawn'} at {mark}")

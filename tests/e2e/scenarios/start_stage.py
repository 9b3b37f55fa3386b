# The Start Stage page: the plugin's choices reach the host's BeginStage, the
# host's start notice is shown through ShowNotice, and the panel is drawn in
# the race that follows. A start that fails is announced as such.
from harness import check

SCRIPT = """menu on
frames 1
key right
mark start page
key down
key right
mark map chosen
key up
key select
mark starting
frames 3
mark racing
state 0
menu on
fail-next-start
key select
frames 1
"""


def run(s):
    trace = s.run(SCRIPT)
    page = trace.host_texts(trace.before("start page"))
    check(page == ["Morvel Plugin Menu", "Start Stage", "Map: Rally School Stage", "Car: Subaru Impreza 2000",
                   "Weather: Good Weather", "Tyre: Gravel Dry"], f"Start Stage page: {page}")
    check(trace.host_calls("SetPageArea", trace.before("start page"))[0]["args"] == [325, 0, 264, 500],
          "the page area of the Start Stage page")
    # From the last map of the catalogue, right wraps to the first.
    check("Map: Kaihuavaara" in trace.host_texts(trace.before("map chosen")), "right on Map goes from 71 to 10")

    begun = trace.host_calls("BeginStage")
    check(len(begun) == 2 and begun[0]["args"] == [10, 7, 0, 3, 0], f"BeginStage calls {begun}")
    notices = trace.host_calls("ShowNotice")
    check(notices[0]["args"] == ["Kaihuavaara started.", 10, 50, 150] and notices[0]["colour"] == "0xFFFFFFFF",
          f"start notice {notices[:1]}")
    check(notices[1]["args"][0] == "Kaihuavaara failed to start.", f"failed start notice {notices[1:]}")
    racing = trace.before("racing")
    check(racing in trace.panel_frames(), "no panel in the race after the start")

# variants: one
# Screenshots into folders that are not there yet: the simulator makes them,
# for the shots folder and for a path within it.
import os

from harness import check


def run(s):
    s.extra_options = ["--shots", "new/shots"]
    trace = s.run("frames 2\nshot deeper/first\n")
    shots = trace.of("shot")
    check(len(shots) == 1 and shots[0]["written"], f"shots {shots}")
    check(os.path.isfile(s.path("new/shots/deeper/first.png")), "no new/shots/deeper/first.png")

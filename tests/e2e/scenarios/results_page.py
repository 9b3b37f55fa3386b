# After a finished stage the host hands the plugin its times and shows the
# plugin's results page: checkpoint, finish and sector times in the plugin's
# format. A stage not finished shows "DNF".
import struct

from harness import check


def f32(x):
    return struct.unpack("<f", struct.pack("<f", x))[0]


def result_time(seconds):
    # Whole parts of the magnitude, taken in single precision as the plugin does.
    sign = "-" if seconds < 0 else ""
    a = abs(seconds)
    hundredths = int(f32(a * 100.0)) % 100
    whole = int(a) % 60
    minutes = int(f32(a * f32(0.016666668)))
    return f"{sign}{minutes:02d}:{whole:02d}:{hundredths:02d}"


SCRIPT = """stage
race 9
finish
frames 2
mark finished
stage
race 5
retire
frames 1
mark retired
"""


def run(s):
    trace = s.run(SCRIPT)
    reported = trace.plugin_calls("OnStageResults")
    check(len(reported) == 2, f"results reported {reported}")
    cp1, cp2, finish, title = reported[0]["args"]
    check(0 < cp1 < cp2 < finish and title == "Rally School Stage", f"times {reported[0]['args']}")
    cp1, cp2, finish = f32(cp1), f32(cp2), f32(finish)
    rows = ["Results", "Stage Result for Rally School Stage ( Subaru Impreza 2000 ).",
            "CheckPoint1", ": " + result_time(cp1), "CheckPoint2", ": " + result_time(cp2),
            "Finish", ": " + result_time(finish), "Sector1", ": " + result_time(cp1),
            "Sector2", ": " + result_time(f32(cp2 - cp1)), "Sector3", ": " + result_time(f32(finish - cp2))]
    shown = trace.host_texts(trace.before("finished"))
    check(shown == rows, f"results page {shown}, expected {rows}")
    band = trace.host_calls("FillBox", trace.before("finished"))
    check(band and band[0]["args"] == [120, 98, 330, 20] and band[0]["colour"] == "0xFF808080",
          f"heading band {band}")

    shown = trace.host_texts(trace.before("retired"))
    check(shown == ["Results", "Stage Result for Rally School Stage ( Subaru Impreza 2000 ).", "DNF"],
          f"an unfinished stage shows {shown}")

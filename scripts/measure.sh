#!/bin/bash
# measure.sh [RUNS] [FRAMES]: what the panel costs a player per frame, on both
# ways of drawing side by side: the host simulator's --measure, RUNS times
# (default 5) on each D3DX in turn, FRAMES race frames with the panel and as
# many without the plugin each time (default 300):
#   stand-in    the D3DX stand-in, whose line drawers draw: the plugin's
#               ordinary calls, three line drawers and one font
#   wine        Wine's own D3DX, whose line Draw fails: the batched drawing
# Prints the median over the runs of each run's medians, the renderer that
# drew (the GL driver's own name for it, not the card Wine's Direct3D
# pretends to be) and the machine. Brings the build up to date first.
set -euo pipefail
runs=${1:-5}
frames=${2:-300}
source "$(dirname "$0")/../tools/host_sim/sim-env.sh"
sim_prepare
sim_own_wine
game=$(mktemp -d)
trap 'rm -rf "$game"; sim_end_wine' EXIT
sim_game_folder "$game"
results="$game/results"
renderer=""
for run in $(seq "$runs"); do
  for d3dx in stand-in wine; do
    output=$(MORVEL_D3DX=$d3dx sim_run "$game" --measure "$frames")
    line=$(printf '%s\n' "$output" | sed -n 's/^measure-medians: //p')
    [ -n "$line" ] || { printf '%s\n' "$output" >&2; echo "measure: the simulator measured nothing" >&2; exit 1; }
    echo "$d3dx $line" >>"$results"
    renderer=$(printf '%s\n' "$output" | sed -n 's/^measure: renderer //p')
  done
done
echo "measure: $runs runs of $frames race frames on each D3DX, medians over the runs, microseconds per frame"
python3 - "$results" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    d3dx, *fields = line.split()
    values = dict(f.split("=") for f in fields)
    rows.setdefault(d3dx, []).append({k: float(v) for k, v in values.items()})
def median(d3dx, key):
    return statistics.median(r[key] for r in rows[d3dx])
def added(d3dx):
    return statistics.median(r["frame"] - r["frameWithout"] for r in rows[d3dx])
lines = [
    ("the plugin in the end-scene call", lambda d: median(d, "endScene") - median(d, "endSceneWithout")),
    ("  of which the stand-in's D3DX calls", lambda d: median(d, "d3dx")),
    ("whole frame with the plugin", lambda d: median(d, "frame")),
    ("whole frame without the plugin", lambda d: median(d, "frameWithout")),
    ("the plugin adds to a frame", added),
]
print(f"measure: {'':38} {'stand-in':>10} {'wine':>10}")
for name, value in lines:
    print(f"measure: {name:38} {value('stand-in'):10.0f} {value('wine'):10.0f}")
print(f"measure: the stand-in's frames cost {added('stand-in') / added('wine'):.1f} times what Wine's D3DX frames cost")
PY
echo "measure: the renderer that drew, as the GL driver names it: ${renderer:-unknown}"
echo "measure: $(lscpu | sed -n 's/^Model name: *//p'), $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg); $(wine --version)"

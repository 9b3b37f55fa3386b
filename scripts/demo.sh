#!/bin/bash
# demo.sh [--wine-d3dx] [FOLDER]: builds everything, then drives a scripted
# stage through the host simulator with the real plugin: the plugin's two menu
# pages, a race with the shift-up lights lit, the results page, the replay and
# the test display, each as a screenshot in FOLDER (default out/demo), with
# the trace of every host call, stroke and text beside them. With
# --wine-d3dx the plugin draws on Wine's own D3DX instead of the stand-in, as
# a player without Microsoft's runtime sees it (the trace then has no D3DX
# calls).
set -euo pipefail
if [ "${1:-}" = --wine-d3dx ]; then
  export MORVEL_D3DX=wine
  shift
fi
source "$(dirname "$0")/../tools/host_sim/sim-env.sh"
out=$(realpath -m "${1:-$sim_root/out/demo}")
sim_prepare all
game="$out/game"
sim_game_folder "$game"
rm -f "$out"/*.png
sim_run "$game" --script "$sim_root/tools/host_sim/demo_stage.txt" --shots .. --trace ../trace.jsonl |
  sed -n 's/^host_sim: //p'
count=$(ls "$out"/*.png 2>/dev/null | wc -l)
echo "demo: $count screenshots in $out (trace: $out/trace.jsonl)"
[ "$count" -gt 0 ]

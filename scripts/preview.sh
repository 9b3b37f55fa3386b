#!/bin/bash
# preview.sh CFG OUT.png: renders the panel of a configuration file as the
# plugin draws it in the game, every gauge at full scale (test mode), on a
# 1024x768 view (a Tarnwick.ini beside CFG sets another screen size), so that
# a layout can be designed without the game. Every message the plugin shows
# about the file is printed with the line it comes from, and warnings follow
# for what the plugin passes over in silence (tools/preview/preview_warnings.cpp).
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: scripts/preview.sh CFG OUT.png" >&2
  exit 2
fi
config=$(realpath "$1")
out=$(realpath -m "$2")
[ -f "$config" ] || { echo "preview: no such file: $1" >&2; exit 2; }
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/tools/host_sim/sim-env.sh"
sim_prepare
sim_own_wine
game=$(mktemp -d)
trap 'rm -rf "$game"; sim_end_wine' EXIT
sim_game_folder "$game"
ini="$(dirname "$config")/Tarnwick.ini"
if [ -f "$ini" ]; then cp "$ini" "$game/"; fi
sim_run "$game" --preview "$config" preview.png --trace trace.jsonl >/dev/null
# The messages and warnings come from the plugin's own code, built natively.
if ! built=$(cmake --build "$sim_build" --target preview_warnings 2>&1); then
  echo "$built" >&2
  exit 1
fi
"$sim_build/preview_warnings" "$config" "$game/Tarnwick.ini"
[ -f "$game/preview.png" ] || { echo "preview: the simulator drew nothing" >&2; exit 1; }
mkdir -p "$(dirname "$out")"
cp "$game/preview.png" "$out"
echo "preview: $out"

#!/bin/bash
# package.sh [--update-docs]: builds the plugin and writes out/MorvelPlugin.zip
# for players: Plugins/MorvelPlugin.dll, Plugins/Morvel.png (the diagram the
# configuration file refers to) and MorvelPlugin_README.txt. The diagram is
# drawn afresh by the host simulator over the real plugin's default panel;
# --update-docs also copies it to docs/Morvel.png.
set -euo pipefail
source "$(dirname "$0")/../tools/host_sim/sim-env.sh"
sim_prepare
out="$sim_root/out"
stage="$out/package"
rm -rf "$stage" "$out/MorvelPlugin.zip"
mkdir -p "$stage/Plugins"

# The default panel at twice its size, so that the marks have room.
game="$out/diagram-game"
sim_game_folder "$game"
sed -e 's/^    MorvelScale         = 1.0 /    MorvelScale         = 2.0 /' \
    -e 's/^    MorvelLayoutX       = 30.0/    MorvelLayoutX       = 170.0/' \
    -e 's/^    MorvelLayoutY       = 580.0/    MorvelLayoutY       = 90.0 /' \
    -e 's/$/\r/' "$sim_root/tests/data/config/default_768.cfg" > "$game/Plugins/MorvelPlugin.cfg"
sim_run "$game" --script "$sim_root/tools/host_sim/diagram_panel.txt" --width 1200 --height 640 |
  sed -n 's/^host_sim: /package: /p'
[ -f "$game/Morvel.png" ] || { echo "package: the diagram was not drawn" >&2; exit 1; }

# Players get the DLL without its debugging information.
i686-w64-mingw32-strip -o "$stage/Plugins/MorvelPlugin.dll" "$sim_bin/MorvelPlugin.dll"
cp "$game/Morvel.png" "$stage/Plugins/Morvel.png"
cp "$sim_root/docs/PLAYER_README.txt" "$stage/MorvelPlugin_README.txt"
(cd "$stage" && zip -q -X -r "$out/MorvelPlugin.zip" MorvelPlugin_README.txt Plugins)
if [ "${1:-}" = --update-docs ]; then cp "$game/Morvel.png" "$sim_root/docs/Morvel.png"; fi
rm -rf "$game"
echo "package: $out/MorvelPlugin.zip"
unzip -l "$out/MorvelPlugin.zip" | sed -n '4,$p' | head -n -2

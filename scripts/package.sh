#!/bin/bash
# package.sh [--out FOLDER] [--update-docs]: brings the build up to date and writes
# MorvelPlugin-VERSION.zip (in out/ by default) for players:
# Plugins/MorvelPlugin.dll, Plugins/Morvel.png (the diagram the configuration
# file refers to), MorvelPlugin_README.txt, the settings editor
# MorvelPlugin-Editor.html, CHANGELOG.md and SHA256SUMS of the five. The
# diagram is drawn afresh by the host simulator over the real plugin's default
# panel; --update-docs also copies it to docs/Morvel.png. One line per stage;
# the build's output only when it fails. The same commit gives the same zip.
set -euo pipefail
source "$(dirname "$0")/../tools/host_sim/sim-env.sh"
out="$sim_root/out" update_docs=0
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$(realpath -m "$2"); shift 2 ;;
    --update-docs) update_docs=1; shift ;;
    *) echo "usage: scripts/package.sh [--out FOLDER] [--update-docs]" >&2; exit 2 ;;
  esac
done

echo "package: building the plugin"
sim_prepare
sim_own_wine
trap sim_end_wine EXIT
version=$(sim_version)
[ -n "$version" ] || { echo "package: the build has no version" >&2; exit 1; }
zip_file="$out/MorvelPlugin-$version.zip"
stage="$out/package"
rm -rf "$stage" "$zip_file"
mkdir -p "$stage/Plugins"

echo "package: drawing the diagram"
# The default panel at twice its size, so that the marks have room.
game="$out/diagram-game"
sim_game_folder "$game"
sed -e 's/^    MorvelScale         = 1.0 /    MorvelScale         = 2.0 /' \
    -e 's/^    MorvelLayoutX       = 30.0/    MorvelLayoutX       = 170.0/' \
    -e 's/^    MorvelLayoutY       = 580.0/    MorvelLayoutY       = 90.0 /' \
    -e 's/$/\r/' "$sim_root/tests/data/config/default_768.cfg" > "$game/Plugins/MorvelPlugin.cfg"
sim_log=$(sim_run "$game" --script "$sim_root/tools/host_sim/diagram_panel.txt" --width 1200 --height 640)
[ -f "$game/Morvel.png" ] || { echo "$sim_log" >&2; echo "package: the diagram was not drawn" >&2; exit 1; }

echo "package: building the settings editor"
editor_log="$sim_build/editor-page-build.log"
cmake --build "$sim_build" --target editor_page > "$editor_log" 2>&1 || {
  cat "$editor_log" >&2; echo "package: the settings editor was not built" >&2; exit 1; }

echo "package: writing $zip_file"
# Players get the DLL without its debugging information; strip would stamp
# it with the time of day, and is told the link's time stamp, none.
SOURCE_DATE_EPOCH=0 i686-w64-mingw32-strip -o "$stage/Plugins/MorvelPlugin.dll" "$sim_bin/MorvelPlugin.dll"
cp "$game/Morvel.png" "$stage/Plugins/Morvel.png"
cp "$sim_root/docs/PLAYER_README.txt" "$stage/MorvelPlugin_README.txt"
cp "$sim_build/MorvelPlugin-Editor.html" "$sim_root/CHANGELOG.md" "$stage/"
files=(MorvelPlugin_README.txt MorvelPlugin-Editor.html CHANGELOG.md Plugins/Morvel.png Plugins/MorvelPlugin.dll)
(cd "$stage" && sha256sum "${files[@]}" > SHA256SUMS)
# Fixed times and order, so that the zip, like the DLL, depends only on the
# commit.
epoch=$(git -C "$sim_root" log -1 --format=%ct 2>/dev/null || echo 946684800)
(cd "$stage" && TZ=UTC touch -d "@$epoch" "${files[@]}" SHA256SUMS &&
  TZ=UTC zip -q -X -D "$zip_file" "${files[@]}" SHA256SUMS)
if [ $update_docs -eq 1 ]; then cp "$game/Morvel.png" "$sim_root/docs/Morvel.png"; fi
rm -rf "$game"
echo "package: $zip_file ($(cd "$stage" && du -ch "${files[@]}" | tail -1 | cut -f1), SHA256SUMS inside)"

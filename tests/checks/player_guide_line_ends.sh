#!/bin/bash
# player_guide_line_ends.sh [BIN | GUIDE]: the player's guide is opened in
# Windows' Notepad, so every one of its lines ends in CR LF. Checks
# docs/PLAYER_README.txt (given a build folder, as CTest does) or the file
# named.
set -euo pipefail
guide=${1:-}
if [ -z "$guide" ] || [ -d "$guide" ]; then guide="$(dirname "$0")/../../docs/PLAYER_README.txt"; fi
bare=$(grep -n -v $'\r$' "$guide" | cut -d: -f1 | head -5 | tr '\n' ' ' || true)
if [ -n "$bare" ]; then
  echo "player_guide_line_ends: lines without CR LF in $guide: $bare" >&2
  exit 1
fi
if [ "$(tail -c 1 "$guide" | od -An -tx1 | tr -d ' ')" != 0a ]; then
  echo "player_guide_line_ends: the last line of $guide has no line end" >&2
  exit 1
fi
echo "player_guide_line_ends: every line of $guide ends in CR LF"

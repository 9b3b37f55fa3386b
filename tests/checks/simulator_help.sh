#!/bin/bash
# needs: wine
# simulator_help.sh BIN: the host simulator's --help names every option it
# takes and every script command it runs, as its sources spell them.
set -euo pipefail
bin=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
prefix="$(dirname "$(dirname "$bin")")/wineprefix"
help=$(cd "$bin/sim" && "$source/scripts/wine-run.sh" "$prefix" host_shell.exe host_sim.dll --help 2>/dev/null)
missing=()
for option in $(grep -o 'w\[i\] == "--[a-z-]*"' "$source/tools/host_sim/host_main.cpp" | grep -o -- '--[a-z-]*'); do
  grep -q -- "$option" <<< "$help" || missing+=("$option")
done
commands=$(grep -o 'command == "[a-z-]*"' "$source/tools/host_sim/script.cpp" | grep -o '"[a-z-]*"' | tr -d '"')
for command in $commands; do
  grep -q -E "^  ([a-z-]+, )*$command( |,|$)" <<< "$help" || missing+=("$command")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "simulator_help: --help does not describe: ${missing[*]}" >&2
  echo "$help" >&2
  exit 1
fi
echo "simulator_help: --help describes every option and script command"

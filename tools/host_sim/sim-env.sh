# Sourced by scripts/demo.sh, preview.sh and package.sh: builds what the
# simulator needs and runs it on a game folder under Wine and a virtual display.
#   MORVEL_BUILD_DIR   the build tree (default: build/ in the source tree)
#   MORVEL_D3DX        stand-in (default): the D3DX stand-in that traces and
#                      draws the plugin's strokes; wine: Wine's own D3DX, as a
#                      player without Microsoft's runtime has it
sim_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sim_build=${MORVEL_BUILD_DIR:-$sim_root/build}
sim_bin=$sim_build/cross/bin

# sim_prepare [all]: the cross build (or everything with "all") and the Wine
# prefix. The build's output goes to build/sim-build.log and is shown only
# when the build fails.
sim_prepare() {
  "$sim_root/scripts/setup.sh"
  if [ "${1:-}" = all ] || [ ! -f "$sim_bin/sim/host_sim.dll" ] || [ ! -f "$sim_bin/MorvelPlugin.dll" ]; then
    local target=(--target cross) log="$sim_build/sim-build.log"
    [ "${1:-}" = all ] && target=()
    mkdir -p "$sim_build"
    if ! { cmake -S "$sim_root" -B "$sim_build" && cmake --build "$sim_build" "${target[@]}" -j"$(nproc)"; } \
         > "$log" 2>&1; then
      cat "$log" >&2
      echo "the build failed (its output is above and in $log)" >&2
      return 1
    fi
  fi
  "$sim_root/scripts/wine-prefix.sh" "$sim_build/wineprefix"
}

# sim_version: the version of the plugin that the cross build made.
sim_version() {
  sed -n 's/^#define MORVEL_VERSION "\(.*\)"$/\1/p' "$sim_build/cross/generated/morvel_version.h"
}

# sim_game_folder DIR [CFG]: a fresh game folder with the plugin (and a configuration).
sim_game_folder() {
  rm -rf "$1"
  mkdir -p "$1/Plugins" "$1/shots"
  cp "$sim_bin/MorvelPlugin.dll" "$1/Plugins/"
  if [ -n "${2:-}" ]; then cp "$2" "$1/Plugins/MorvelPlugin.cfg"; fi
}

# sim_run DIR OPTIONS...: runs the simulator in the game folder, with the D3DX
# that MORVEL_D3DX names.
sim_run() {
  local folder=$1; shift
  local d3dx=n
  [ "${MORVEL_D3DX:-stand-in}" = wine ] && d3dx=b
  (cd "$folder" && WINEDLLOVERRIDES="mscoree,mshtml=;d3dx9_43=$d3dx" \
    "$sim_root/scripts/wine-run.sh" "$sim_build/wineprefix" \
    "$sim_bin/sim/host_shell.exe" "$sim_bin/sim/host_sim.dll" "$@" 2>&1 | grep -v '^X connection to' || true)
}

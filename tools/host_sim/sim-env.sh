# Sourced by scripts/demo.sh, preview.sh and package.sh: builds what the
# simulator needs and runs it on a game folder under Wine and a virtual display.
#   MORVEL_BUILD_DIR   the build tree (default: build/ in the source tree)
#   MORVEL_D3DX        stand-in (default): the D3DX stand-in that traces and
#                      draws the plugin's strokes; wine: Wine's own D3DX, as a
#                      player without Microsoft's runtime has it
sim_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
sim_build=${MORVEL_BUILD_DIR:-$sim_root/build}
sim_bin=$sim_build/cross/bin
# The Wine prefix sim_run runs in: the build's, or one of the script's own
# (sim_own_wine).
sim_prefix=$sim_build/wineprefix

# sim_prepare [all]: brings the cross build (or everything with "all") up to
# date with the tree, and makes the Wine prefix. The build is incremental:
# seconds when nothing changed, and never a DLL older than the sources or
# the version. Its output goes to build/sim-build.log and is shown only when
# the build fails.
sim_prepare() {
  "$sim_root/scripts/setup.sh"
  local target=(--target cross) log="$sim_build/sim-build.log"
  [ "${1:-}" = all ] && target=()
  mkdir -p "$sim_build"
  if ! { cmake -S "$sim_root" -B "$sim_build" && cmake --build "$sim_build" "${target[@]}" -j"$(nproc)"; } \
       > "$log" 2>&1; then
    cat "$log" >&2
    echo "the build failed (its output is above and in $log)" >&2
    return 1
  fi
  # wine-prefix.sh also starts the X server of a test run, unless one runs.
  local state="$sim_build/wineprefix.display" display pid
  sim_display_started=1
  if [ -f "$state" ] && read -r display pid < "$state" && kill -0 "$pid" 2>/dev/null; then
    sim_display_started=0
  fi
  "$sim_root/scripts/wine-prefix.sh" "$sim_build/wineprefix"
}

# sim_own_wine: from here on sim_run uses a Wine prefix of this script's own
# (hard links of the build's, the registry copied), whose Wine server serves
# nothing else; sim_end_wine, from the script's EXIT trap, ends that server
# with the programs it kept (Wine leaves it running for a while) and removes
# the prefix. Each run's virtual display ends with its run (xvfb-run).
sim_own_wine() {
  # Runs in a prefix of their own get a virtual display each, so the X
  # server that sim_prepare started is not wanted.
  if [ "${sim_display_started:-0}" = 1 ]; then
    "$sim_root/scripts/wine-display.sh" stop "$sim_build/wineprefix.display"
    sim_display_started=0
  fi
  sim_prefix=$(mktemp -d "${TMPDIR:-/tmp}/morvel-wine.XXXXXX")
  # A Wine server of the build's prefix (a test run) may be saving its
  # registry meanwhile, through a temporary file that is gone when cp gets to
  # it: then once more.
  local attempt
  for attempt in 1 2 3; do
    rm -rf "$sim_prefix"
    cp -al "$sim_build/wineprefix" "$sim_prefix" 2>/dev/null && break
    [ $attempt -lt 3 ] || { echo "sim_own_wine: the Wine prefix could not be copied" >&2; return 1; }
    sleep 1
  done
  local hive
  for hive in system.reg user.reg userdef.reg; do
    if [ -f "$sim_build/wineprefix/$hive" ]; then
      cp --remove-destination "$sim_build/wineprefix/$hive" "$sim_prefix/$hive"
    fi
  done
}

sim_end_wine() {
  [ "$sim_prefix" != "$sim_build/wineprefix" ] || return 0
  WINEPREFIX="$sim_prefix" wineserver -k >/dev/null 2>&1 || true
  WINEPREFIX="$sim_prefix" wineserver -w >/dev/null 2>&1 || true
  rm -rf "$sim_prefix"
  sim_prefix=$sim_build/wineprefix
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
    "$sim_root/scripts/wine-run.sh" "$sim_prefix" \
    "$sim_bin/sim/host_shell.exe" "$sim_bin/sim/host_sim.dll" "$@" 2>&1 | grep -v '^X connection to' || true)
}

#!/bin/bash
# needs: wine
# builds: cross
# scripts_build_and_clean_up.sh BIN: scripts/preview.sh, measure.sh and
# package.sh bring the build up to date before they run the simulator (a DLL
# that is there already is no reason to skip the build), and none leaves a
# Wine server, a Wine program or a virtual display of its own running when it
# ends.
set -euo pipefail
bin=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$(dirname "$bin")")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "scripts_build_and_clean_up: $*" >&2; exit 1; }

# cmake as the scripts find it, noting each call.
real_cmake=$(command -v cmake)
mkdir "$work/path"
cat > "$work/path/cmake" <<EOF
#!/bin/sh
echo "\$*" >> "$work/cmake-calls"
exec "$real_cmake" "\$@"
EOF
chmod +x "$work/path/cmake"

# What still runs with the script's mark in its environment, which every
# program it started inherits (Wine's server and the X server too).
leftovers() {
  local p
  for p in /proc/[0-9]*; do
    if tr '\0' '\n' < "$p/environ" 2>/dev/null | grep -qx "MORVEL_SCRIPT_MARK=$1"; then
      tr '\0' ' ' < "$p/cmdline" 2>/dev/null; echo
    fi
  done
}

run_script() {
  local name=$1 mark="$1-$$" left
  shift
  : > "$work/cmake-calls"
  MORVEL_SCRIPT_MARK=$mark MORVEL_BUILD_DIR=$build PATH="$work/path:$PATH" "$@" > "$work/$name.log" 2>&1 || {
    cat "$work/$name.log"; fail "$name failed"; }
  grep -q -- "--build $build" "$work/cmake-calls" ||
    fail "$name ran without bringing the build up to date (cmake was called for: $(cat "$work/cmake-calls"))"
  sleep 1
  left=$(leftovers "$mark")
  [ -z "$left" ] || fail "$name left running: $left"
}

cp "$source/tests/data/config/default_768.cfg" "$work/my.cfg"
run_script preview "$source/scripts/preview.sh" "$work/my.cfg" "$work/panel.png"
run_script measure "$source/scripts/measure.sh" 1 10
grep -q "^measure: the renderer that drew, as the GL driver names it: llvmpipe" "$work/measure.log" ||
  fail "measure.sh does not name Mesa's renderer: $(grep renderer "$work/measure.log" || true)"
run_script package "$source/scripts/package.sh" --out "$work/out"
echo "scripts_build_and_clean_up: preview, measure and package built first and left nothing running"

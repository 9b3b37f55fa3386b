#!/bin/bash
# Installs what this machine lacks to build and test the plugin: the native
# tool set, the mingw-w64 cross compiler for 32-bit Windows, and 32-bit Wine
# with a virtual X server and Mesa's software renderer. Does nothing when all
# is there, and prints nothing unless it installs.
set -euo pipefail

native=(cmake make g++ clang libclang-rt-14-dev googletest libgtest-dev libgmock-dev libbenchmark-dev python3 zip)
windows=(g++-mingw-w64-i686-posix wine wine32:i386 xvfb xauth libgl1:i386 libglx-mesa0:i386 libgl1-mesa-dri:i386)
fonts=(fonts-liberation)  # metric-compatible with the game's Arial, Times New Roman and Courier New
native+=(g++-multilib libbenchmark-dev:i386 libzydis-dev:i386)  # the decoder as 32-bit code: its benchmark, its check against Zydis
editor=(emscripten nodejs node-acorn)  # the settings editor's model in WebAssembly; node runs its optimiser and its tests
# The settings editor's page: its embedded fonts cut to Latin-1 and
# compressed (fontTools, Brotli), and the browsers its tests run it in.
editor_page=(python3-fonttools python3-brotli chromium chromium-driver python3-selenium firefox-esr)

missing=()
for package in "${native[@]}" "${windows[@]}" "${fonts[@]}" "${editor[@]}" "${editor_page[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed"; then
    missing+=("$package")
  fi
done
has_i386=0
dpkg --print-foreign-architectures | grep -qx i386 && has_i386=1

[ ${#missing[@]} -eq 0 ] && [ $has_i386 -eq 1 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)

echo "setup: installing ${missing[*]}"
[ $has_i386 -eq 1 ] || "${as_root[@]}" dpkg --add-architecture i386
"${as_root[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq "${missing[@]}" >/dev/null
echo "setup: done"

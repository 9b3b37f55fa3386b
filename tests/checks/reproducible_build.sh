#!/bin/bash
# reproducible_build.sh BIN: builds MorvelPlugin.dll a second time from the
# same sources, in another build folder, and compares it byte for byte with
# the one in BIN: the same commit must give the same DLL wherever it is built.
set -euo pipefail
bin=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
first=$(dirname "$bin")
second="$(dirname "$first")/reproduce"
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$first/CMakeCache.txt")
rm -rf "$second"
log="$second.log"
if ! { cmake -S "$source" -B "$second" -DMORVEL_BUILD=cross -DCMAKE_BUILD_TYPE="$build_type" \
         -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-i686.cmake" &&
       cmake --build "$second" --target MorvelPlugin -j"$(nproc)"; } > "$log" 2>&1; then
  cat "$log"
  echo "reproducible_build: the second build failed" >&2
  exit 1
fi
if ! cmp -s "$bin/MorvelPlugin.dll" "$second/bin/MorvelPlugin.dll"; then
  echo "reproducible_build: the two builds differ:" >&2
  cmp -l "$bin/MorvelPlugin.dll" "$second/bin/MorvelPlugin.dll" | head -20 >&2 || true
  exit 1
fi
rm -rf "$second" "$log"
sum=$(sha256sum < "$bin/MorvelPlugin.dll" | cut -c1-16)
echo "reproducible_build: both builds give the same MorvelPlugin.dll (SHA-256 $sum...)"

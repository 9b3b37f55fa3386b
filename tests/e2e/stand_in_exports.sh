#!/bin/sh
# stand_in_exports.sh BIN: the D3DX stand-in in BIN/sim exports every function
# that BIN/MorvelPlugin.dll imports from d3dx9_43.dll, so that the simulator's
# runs load the plugin whatever D3DX calls it makes.
set -u
plugin="$1/MorvelPlugin.dll"
stand_in="$1/sim/d3dx9_43.dll"
for file in "$plugin" "$stand_in"; do
  [ -f "$file" ] || { echo "stand_in_exports: $file is missing"; exit 1; }
done
imports=$(i686-w64-mingw32-objdump -p "$plugin" |
  awk '/DLL Name:/ { inside = tolower($3) == "d3dx9_43.dll"; next } inside && NF == 3 && $1 ~ /^[0-9a-f]+$/ { print $3 }')
exports=$(i686-w64-mingw32-objdump -p "$stand_in" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
  sed -n 's/^[[:space:]]*\[[[:space:]]*[0-9]*\][[:space:]]*//p')
[ -n "$imports" ] || { echo "stand_in_exports: the plugin imports nothing from d3dx9_43.dll"; exit 1; }
status=0
for name in $imports; do
  printf '%s\n' "$exports" | grep -qx "$name" || { echo "stand_in_exports: $name is not exported"; status=1; }
done
[ $status -eq 0 ] && echo "stand_in_exports: covers $(echo $imports)"
exit $status

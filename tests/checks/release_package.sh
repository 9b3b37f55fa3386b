#!/bin/bash
# needs: wine
# builds: cross
# release_package.sh BIN: builds the release package as scripts/package.sh
# does for players and checks it: its name carries the plugin's version, it
# holds the plugin, the guide, the settings editor and the changelog, its
# SHA256SUMS cover every other file and verify, and the player's guide in it
# keeps its CR LF line ends.
set -euo pipefail
bin=$(realpath "$1")
source=$(cd "$(dirname "$0")/../.." && pwd)
build=$(dirname "$(dirname "$bin")")
out="$build/package-check"
rm -rf "$out"
fail() { echo "release_package: $*" >&2; exit 1; }

MORVEL_BUILD_DIR="$build" "$source/scripts/package.sh" --out "$out" > "$out.log" 2>&1 || {
  cat "$out.log"; fail "scripts/package.sh failed"; }
version=$(sed -n 's/^#define MORVEL_VERSION "\(.*\)"$/\1/p' "$build/cross/generated/morvel_version.h")
[ -n "$version" ] || fail "no version in the cross build"
zips=$(cd "$out" && ls ./*.zip)
[ "$zips" = "./MorvelPlugin-$version.zip" ] || fail "the package is $zips, not MorvelPlugin-$version.zip"

unpacked="$out/unpacked"
mkdir -p "$unpacked"
(cd "$unpacked" && unzip -q "../MorvelPlugin-$version.zip")
listed=$(awk '{print $2}' "$unpacked/SHA256SUMS" | sort)
present=$(cd "$unpacked" && find . -type f ! -name SHA256SUMS | sed 's|^\./||' | sort)
for wanted in Plugins/MorvelPlugin.dll Plugins/Morvel.png MorvelPlugin_README.txt MorvelPlugin-Editor.html CHANGELOG.md; do
  grep -qx "$wanted" <<< "$listed" || fail "SHA256SUMS does not list $wanted"
done
[ "$listed" = "$present" ] || fail "SHA256SUMS lists $(echo $listed), the package holds $(echo $present)"
(cd "$unpacked" && sha256sum --quiet -c SHA256SUMS) || fail "SHA256SUMS does not verify"
"$source/tests/checks/player_guide_line_ends.sh" "$unpacked/MorvelPlugin_README.txt" >/dev/null ||
  fail "the packaged guide lost its CR LF line ends"
rm -rf "$out" "$out.log"
echo "release_package: MorvelPlugin-$version.zip verifies against its SHA256SUMS"

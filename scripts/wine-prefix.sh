#!/bin/sh
# wine-prefix.sh PREFIX: makes the Wine prefix that the tests run in, once.
# Mono and Gecko are not wanted, so their installers are kept from asking.
set -e
prefix=$1
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w

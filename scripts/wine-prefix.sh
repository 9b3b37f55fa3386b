#!/bin/sh
# wine-prefix.sh PREFIX: makes the Wine prefix that the tests run in, once,
# and starts the test run's X server. Mono and Gecko are not wanted, so their
# installers are kept from asking.
set -e
prefix=$1
"$(dirname "$0")/wine-display.sh" start "$prefix.display"
[ -f "$prefix/system.reg" ] && exit 0
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
wineserver -w

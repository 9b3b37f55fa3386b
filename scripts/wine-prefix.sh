#!/bin/sh
# wine-prefix.sh PREFIX: makes the Wine prefix that the tests run in, once,
# and starts the test run's X server. Mono and Gecko are not wanted, so their
# installers are kept from asking.
set -e
prefix=$1
"$(dirname "$0")/wine-display.sh" start "$prefix.display"
[ -f "$prefix/.morvel-ready" ] && exit 0
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
# Direct3D's command-stream thread spins while it waits for work: two
# programs drawing at once on a machine with two cores then starve each other
# for minutes. Without that thread every call runs on the caller's own.
wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
touch "$prefix/.morvel-ready"

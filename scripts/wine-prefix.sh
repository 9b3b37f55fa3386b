#!/bin/sh
# wine-prefix.sh PREFIX: makes the Wine prefix that the tests run in, once
# (again when the settings below change), and starts the test run's X
# server. Mono and Gecko are not wanted, so their installers are kept from
# asking.
set -e
prefix=$1
settings=3  # raised with every change of the settings below
"$(dirname "$0")/wine-display.sh" start "$prefix.display"
[ "$(cat "$prefix/.morvel-ready" 2>/dev/null)" = "$settings" ] && exit 0
mkdir -p "$prefix"
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEARCH=win32 WINEDLLOVERRIDES="mscoree,mshtml="
wineboot -i >/dev/null 2>&1
# Direct3D's command-stream thread spins while it waits for work: two
# programs drawing at once on a machine with two cores then starve each other
# for minutes. Without that thread every call runs on the caller's own.
wine reg add 'HKCU\Software\Wine\Direct3D' /v csmt /t REG_DWORD /d 0 /f >/dev/null 2>&1
# The game's fonts are Windows fonts that Wine does not have; the Liberation
# fonts that the set-up installs have the same metrics, so texts take the
# room they take on Windows.
for pair in "Arial=Liberation Sans" "Times New Roman=Liberation Serif" "Courier New=Liberation Mono"; do
  wine reg add 'HKCU\Software\Wine\Fonts\Replacements' /v "${pair%%=*}" /t REG_SZ /d "${pair#*=}" /f \
    >/dev/null 2>&1
done
# A program that faults ends at once, with Wine's backtrace in its output,
# instead of waiting on the debugger's dialog until the test's time is up.
wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
wineserver -w
echo "$settings" >"$prefix/.morvel-ready"

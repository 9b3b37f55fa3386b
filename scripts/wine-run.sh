#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGUMENTS]: runs a 32-bit Windows program under
# Wine on a virtual X display, in the given Wine prefix.
prefix=$1; shift
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win32
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"

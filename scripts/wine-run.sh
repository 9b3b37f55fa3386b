#!/bin/sh
# wine-run.sh PREFIX PROGRAM [ARGUMENTS]: runs a 32-bit Windows program under
# Wine in the given Wine prefix, on the test run's X server when there is one
# (PREFIX.display, see wine-display.sh), else on a virtual X server of its own.
# Wine takes only an absolute prefix; a relative one is taken from the
# current folder.
prefix=$(realpath -m "$1"); shift
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}
export WINEARCH=win32
if [ -f "$prefix.display" ]; then
  read -r display pid < "$prefix.display"
  if kill -0 "$pid" 2>/dev/null; then
    DISPLAY=":$display" exec wine "$@"
  fi
fi
exec xvfb-run -a -s "-screen 0 1280x1024x24" wine "$@"

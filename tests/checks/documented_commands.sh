#!/bin/bash
# needs: wine
# builds: cross
# documented_commands.sh BIN: every command the READMEs and DEVELOPERS.md
# show, run as written (see documented_commands.py).
exec python3 "$(dirname "$0")/documented_commands.py" "$@"

#!/bin/sh
# beside_proxy.sh BIN WORK WINE-RUN...: runs the hosted tests beside a proxy
# d3d9.dll, as a player installs one: the proxy beside the game's executable
# (here the host stand-in, copied into WORK/game), and Wine told to prefer
# it to its own d3d9.dll, as players who use one on Wine do.
set -e
bin=$1 work=$2; shift 2
mkdir -p "$work/game"
cp "$bin/host_shell.exe" "$bin/proxy/d3d9.dll" "$work/game/"
cd "$work"
WINEDLLOVERRIDES="d3d9=n,b" exec "$@" "$work/game/host_shell.exe" "$bin/beside_others_hosted_tests.dll" \
  --gtest_filter='BesideAProxy.*'

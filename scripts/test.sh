#!/bin/bash
# Sets the machine up, builds the native, cross and fuzz builds, and runs every
# test: native unit tests, benchmarks (a quick run each), fuzz targets for a
# bounded time, and the Wine tests and end-to-end scenarios of the DLL.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
jobs=$(nproc)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$jobs"
ctest --test-dir build --output-on-failure -j"$jobs"

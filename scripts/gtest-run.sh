#!/bin/bash
# gtest-run.sh COMMAND [ARGUMENTS]: runs a GoogleTest program (under Wine,
# in the host shell, beside a proxy...) with its output passed through, and
# fails unless the program exits 0 after GoogleTest's final summary: a
# "[==========] N tests ... ran." line of at least one test and its
# "[  PASSED  ]" line. A program that ends in the middle of a test with exit
# code 0 (ExitProcess or exit in the code under test) then fails as well.
#
# The output goes to a file that is shown as it grows, not through a pipe:
# Wine's server, started by the first program of a prefix, keeps the
# program's output open for as long as it runs, and a pipe would not end
# before it does.
set -u
log=$(mktemp)
trap 'rm -f "$log"' EXIT
"$@" >"$log" 2>&1 &
program=$!
tail -n +1 -s 0.2 -f --pid="$program" "$log" &
viewer=$!
wait "$program"
status=$?
wait "$viewer"
if [ "$status" -ne 0 ]; then
  echo "gtest-run: the program exited with $status" >&2
  exit "$status"
fi
# Wine writes the lines with CR LF.
if ! grep -Eq '^\[==========\] [0-9]+ tests? from [0-9]+ test (suites?|cases?) ran\.' "$log" ||
   ! grep -Eq '^\[  PASSED  \] [0-9]+ tests?\.' "$log"; then
  echo "gtest-run: the program exited 0 before GoogleTest's final summary" >&2
  exit 1
fi
if grep -Eq '^\[==========\] 0 tests from ' "$log"; then
  echo "gtest-run: no test ran" >&2
  exit 1
fi

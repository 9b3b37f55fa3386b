#!/usr/bin/env python3
"""documented_commands.py BIN: runs every command that README.md,
DEVELOPERS.md and docs/PLAYER_README.txt show, as written, from the top of
the source tree, and fails on the first that fails.

A command is a line of an indented block, or a `quoted` span, whose first
word is a script or program of the tree (scripts/, build/, .ci/), cmake or
ctest with an option, cd, source or one of the simulator's shell functions (sim_...); in the
player's guide, a scripts/....sh with its arguments. Each must have a line in
COMMANDS below, which says how it is run:
  run      as written; it must succeed within the seconds given
  bounded  as written; it must succeed, or still be running, at the seconds
           given (a long fuzz run, a long benchmark)
  dry      a CTest selection, listed with -N: running it would run again,
           in the same folders and on the same X server, tests that the run
           which holds this check runs itself
  ci       the whole build and test run, which is what runs this check
  named    a script or shell function that the prose names without running
           it: it must be there
The lines of an indented block that begins a shell session (source, cd) run
in one shell, so that the `source` holds for the lines after it. The placeholders of the documents (my.cfg,
CFG, panel.png, OUT.png) stand for a copy of the default settings file and
an image in a scratch folder; optional arguments ([RUNS]) are left out."""
import concurrent.futures
import os
import re
import shlex
import signal
import shutil
import subprocess
import sys
import tempfile
import threading
import time

SOURCE = os.path.realpath(os.path.join(os.path.dirname(__file__), "..", ".."))
DOCUMENTS = ["README.md", "DEVELOPERS.md", "docs/PLAYER_README.txt"]

COMMANDS = {
    "scripts/setup.sh": ("run", 60),
    "scripts/demo.sh": ("run", 240),
    # The same stage on Wine's own D3DX: the first stretch shows that it
    # starts and draws; the whole run is the plain demo's.
    "scripts/demo.sh --wine-d3dx": ("bounded", 15),
    "scripts/measure.sh": ("bounded", 10),
    "scripts/measure.sh [RUNS] [FRAMES]": ("bounded", 10),
    "scripts/wine-prefix.sh": ("named", 5),
    "scripts/gtest-run.sh": ("named", 5),
    "sim_run": ("named", 5),
    "sim_own_wine": ("named", 5),
    "sim_end_wine": ("named", 5),
    "scripts/test.sh": ("ci", 0),
    ".ci/run": ("ci", 0),
    "cmake -S . -B build && cmake --build build -j": ("run", 240),
    "ctest --test-dir build": ("ci", 0),
    "scripts/preview.sh my.cfg panel.png": ("run", 120),
    "scripts/preview.sh CFG OUT.png": ("run", 120),
    "scripts/package.sh": ("run", 240),
    "build/config_tests --gtest_filter='Reader*'": ("run", 60),
    # A thousand rounds of a thread held, moved and let go take their time
    # on a busy machine.
    "cd build/wine-work/hook && ../../../scripts/wine-run.sh ../../wineprefix ../../cross/bin/hook_wine_tests.exe":
        ("run", 300),
    "ctest --test-dir build -R wine.prefix": ("run", 120),
    "build/fuzz/config_roundtrip -max_total_time=3600 build/fuzz-corpus/config_roundtrip": ("bounded", 3),
    "build/fuzz/startup_roundtrip -fork=8 -max_len=1100 -max_total_time=3300 "
    "-artifact_prefix=$PWD/build/fuzz-corpus/startup_roundtrip/ $PWD/build/fuzz-corpus/startup_roundtrip "
    "$PWD/tests/fuzz/seeds/startup_roundtrip": ("bounded", 3),
    "build/preview_warnings CFG [Tarnwick.ini]": ("run", 30),
    "build/preview_warnings": ("named", 5),
    "build/editor_model_dump": ("named", 5),
    "build/editor_plugin_frame": ("named", 5),
    "build/bench_frame": ("bounded", 3),
    "build/bench_config_load": ("bounded", 3),
    "build/m32/bench_decoder": ("bounded", 3),
    "build/m32/decoder_zydis_agreement": ("run", 120),
    "scripts/wine-run.sh build/wineprefix build/cross/bin/detour_bench.exe": ("run", 60),
    "ctest --test-dir build -R e2e.race_frame --output-on-failure": ("dry", 60),
    "source tools/host_sim/sim-env.sh": ("run", 10),
    "sim_prepare": ("run", 240),
    "sim_game_folder out/game": ("run", 10),
    "sim_run out/game --help": ("run", 60),
    "sim_run out/game --script ../../tools/host_sim/diagram_panel.txt --shots shots": ("run", 120),
}

# Commands that build the tree (the scripts bring the build up to date
# first): two builds of one tree at once trip over each other, so these run
# one at a time (beside the others).
BUILD_LOCK = threading.Lock()
BUILDS = {"scripts/demo.sh", "scripts/demo.sh --wine-d3dx", "cmake -S . -B build && cmake --build build -j",
          "scripts/measure.sh", "scripts/measure.sh [RUNS] [FRAMES]", "scripts/preview.sh my.cfg panel.png",
          "scripts/preview.sh CFG OUT.png", "scripts/package.sh", "sim_prepare"}

COMMAND_START = re.compile(r"^(?:(?:scripts/\S+|build/\S*[^/\s]|\.ci/\S+|sim_\w+)(?:\s|$)"
                           r"|(?:cmake|ctest) -|(?:cd|source) )")
WORKERS = 4  # the demos take longest; the rest run beside them


def units(document, text):
    """The commands of one document, as lists: the lines of a block, or one
    quoted command."""
    found = []
    if document.endswith(".txt"):
        for match in re.finditer(r"scripts/[\w-]+\.sh(?: [A-Z][\w.]*)*", text):
            found.append([match.group(0)])
        return found
    block = []
    for line in text.split("\n") + [""]:
        code = re.match(r"^ {4,}(\S.*)$", line)
        if code:
            command = re.sub(r"\s+#.*$", "", code.group(1)).strip()
            if COMMAND_START.match(command):
                block.append(command)
                continue
        if block:
            found.append(block)
            block = []
    for match in re.finditer(r"`([^`\n]+)`", text):
        if COMMAND_START.match(match.group(1)):
            found.append([match.group(1)])
    return found


def with_placeholders(command, scratch):
    command = re.sub(r" \[[A-Z]+\]", "", command)
    for placeholder, real in (("my.cfg", "default.cfg"), ("CFG", "default.cfg"), ("panel.png", "panel.png"),
                              ("OUT.png", "panel.png")):
        command = re.sub(r"(?<![\w/.])" + re.escape(placeholder) + r"(?![\w.])", os.path.join(scratch, real), command)
    return command


def run_unit(unit, scratch):
    """Runs the commands of one unit in one shell, each announced on a line
    of its own; returns (seconds, failure or None)."""
    os.makedirs(scratch)
    shutil.copy(os.path.join(SOURCE, "tests", "data", "config", "default_768.cfg"),
                os.path.join(scratch, "default.cfg"))
    kinds = {COMMANDS[c][0] for c in unit}
    seconds = sum(COMMANDS[c][1] for c in unit)
    lines = ["set -e -o pipefail"]
    for command in unit:
        lines.append("echo " + shlex.quote(">>> " + command))
        kind = COMMANDS[command][0]
        if kind == "named":
            lines.append(f"[ -x {command} ] || {{ source tools/host_sim/sim-env.sh && type {command}; }}")
        else:
            lines.append(with_placeholders(command, scratch) + (" -N" if kind == "dry" else ""))
    start = time.monotonic()
    process = subprocess.Popen(["bash", "-c", "\n".join(lines)], cwd=SOURCE, stdout=subprocess.PIPE,
                               stderr=subprocess.STDOUT, text=True, errors="replace", start_new_session=True)
    try:
        output, _ = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        # The whole group: a simulator under Wine, an X server. Asked to end
        # first, so that a script's EXIT trap ends what it started outside
        # the group (its own Wine server); killed when it does not.
        os.killpg(process.pid, signal.SIGTERM)
        try:
            output, _ = process.communicate(timeout=15)
        except subprocess.TimeoutExpired:
            os.killpg(process.pid, signal.SIGKILL)
            output, _ = process.communicate()
        if kinds == {"bounded"}:
            return time.monotonic() - start, None
        return time.monotonic() - start, f"still running after {seconds} s\n{output[-3000:]}"
    if process.returncode != 0:
        return time.monotonic() - start, f"exit code {process.returncode}\n{output[-3000:]}"
    if "dry" in kinds and not re.search(r"Total Tests: [1-9]", output):
        return time.monotonic() - start, f"the selection holds no test\n{output[-3000:]}"
    return time.monotonic() - start, None


def main():
    work = tempfile.mkdtemp(prefix="documented-commands-")
    failures, pending, seen = [], [], set()
    for document in DOCUMENTS:
        with open(os.path.join(SOURCE, document), encoding="utf-8", newline="") as f:
            text = f.read().replace("\r\n", "\n")
        for unit in units(document, text):
            unknown = [c for c in unit if c not in COMMANDS]
            if unknown:
                failures.append(f"{document}: no line in COMMANDS for {unknown}")
                continue
            # A block that sets its shell up (source, cd) runs whole; the
            # lines of any other block are commands of their own, and a
            # command that was run already is not run again.
            if any(c.startswith(("source ", "cd ")) for c in unit):
                pending.append((document, unit))
                continue
            for command in unit:
                as_run = re.sub(r" \[[A-Z]+\]", "", command)
                if as_run not in seen and COMMANDS[command][0] != "ci":
                    pending.append((document, [command]))
                    seen.add(as_run)

    def report(document, unit, seconds, failure):
        print(f"documented_commands: {document}: {' | '.join(unit)} ({seconds:.1f} s)"
              f"{'' if failure is None else ': FAILED'}", flush=True)
        if failure:
            failures.append(f"{document}: {failure}")

    def run(unit, scratch):
        if not BUILDS & set(unit):
            return run_unit(unit, scratch)
        with BUILD_LOCK:
            return run_unit(unit, scratch)

    try:
        with concurrent.futures.ThreadPoolExecutor(WORKERS) as pool:
            jobs = {pool.submit(run, unit, os.path.join(work, str(i))): (document, unit)
                    for i, (document, unit) in enumerate(pending)}
            for job in concurrent.futures.as_completed(jobs):
                report(*jobs[job], *job.result())
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print(f"documented_commands: {failure}", file=sys.stderr)
    if failures:
        return 1
    print(f"documented_commands: the {sum(len(u) for _, u in pending)} documented commands ran as written")
    return 0


if __name__ == "__main__":
    sys.exit(main())

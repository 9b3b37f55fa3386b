#!/usr/bin/env python3
"""Runs one end-to-end scenario: harness.py SCENARIO VARIANT BIN WORK RUNNER PREFIX.

BIN is the cross build's output folder (MorvelPlugin.dll, sim/), WORK the
scenario's own game folder, RUNNER and PREFIX the Wine runner and its prefix.
The scenario module (scenarios/SCENARIO.py) has a function run(s) that gets a
Scenario, writes the game's files, runs the simulator with a script and checks
the trace, the screenshots and the files. It raises Failure on a fault."""
import importlib.util
import json
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, "..", "data")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def near(a, b, tolerance=1e-3):
    return abs(a - b) <= tolerance


class Trace:
    """The simulator's JSON-lines trace."""

    def __init__(self, path):
        with open(path, encoding="utf-8") as f:
            self.events = [json.loads(line) for line in f if line.strip()]

    def of(self, ev, **fields):
        return [e for e in self.events if e["ev"] == ev and all(e.get(k) == v for k, v in fields.items())]

    def boxes(self):
        return [(e["title"], e["text"]) for e in self.of("box")]

    def mark(self, text):
        found = self.of("mark", text=text)
        check(found, f"no mark {text!r} in the trace")
        return found[0]["frame"]

    def before(self, text):
        """The frame run last before the mark: the one that shows what the
        commands before the mark did."""
        return self.mark(text) - 1

    def drawing(self, frame):
        """What the plugin drew in one frame: strokes and texts, in order."""
        return [e for e in self.events
                if e["ev"] == "d3dx" and e["frame"] == frame and e["call"] in ("Draw", "DrawTextA")]

    def texts(self, frame):
        return [e["text"] for e in self.drawing(frame) if e["call"] == "DrawTextA"]

    def panel_frames(self):
        return sorted({e["frame"] for e in self.events if e["ev"] == "d3dx" and e["call"] == "Draw"})

    def host_calls(self, call, frame=None):
        return [e for e in self.of("host", call=call) if frame is None or e["frame"] == frame]

    def host_texts(self, frame):
        return [e["args"][2] for e in self.host_calls("DrawTextAt", frame)]

    def plugin_calls(self, call):
        return self.of("plugin", call=call)

    def entries(self, when):
        found = self.of("entries", when=when)
        check(found, f"no entries traced {when}")
        return {k: found[0][k] for k in ("Direct3DCreate9", "CreateDevice", "TNWEndScene")}

    def last_frame(self):
        return max(e["frame"] for e in self.of("frame"))


class Png:
    """An RGB PNG as written by the simulator (8 bits, colour type 2)."""

    def __init__(self, path):
        with open(path, "rb") as f:
            data = f.read()
        check(data[:8] == b"\x89PNG\r\n\x1a\n", f"{path} is not a PNG")
        at, idat = 8, b""
        while at < len(data):
            length, kind = struct.unpack(">I4s", data[at:at + 8])
            body = data[at + 8:at + 8 + length]
            crc = struct.unpack(">I", data[at + 8 + length:at + 12 + length])[0]
            check(zlib.crc32(kind + body) == crc, f"{path}: bad CRC in {kind}")
            if kind == b"IHDR":
                self.width, self.height, depth, colour = struct.unpack(">IIBB", body[:10])
                check((depth, colour) == (8, 2), f"{path}: not 8-bit RGB")
            elif kind == b"IDAT":
                idat += body
            at += 12 + length
        raw = zlib.decompress(idat)
        stride = self.width * 3
        self.rows = []
        previous = bytearray(stride)
        for y in range(self.height):
            kind = raw[y * (stride + 1)]
            row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for x in range(stride):
                a = row[x - 3] if x >= 3 else 0
                b = previous[x]
                c = previous[x - 3] if x >= 3 else 0
                if kind == 1:
                    row[x] = (row[x] + a) & 255
                elif kind == 2:
                    row[x] = (row[x] + b) & 255
                elif kind == 3:
                    row[x] = (row[x] + (a + b) // 2) & 255
                elif kind == 4:
                    p = a + b - c
                    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                    row[x] = (row[x] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
            self.rows.append(row)
            previous = row

    def pixel(self, x, y):
        row = self.rows[y]
        return tuple(row[x * 3:x * 3 + 3])

    def largest_difference(self, other):
        """The largest difference of one colour channel between the two
        pictures, and the number of pixels that differ at all."""
        check((self.width, self.height) == (other.width, other.height), "the pictures differ in size")
        largest, differing = 0, 0
        for mine, theirs in zip(self.rows, other.rows):
            if mine == theirs:
                continue
            for x in range(0, len(mine), 3):
                d = max(abs(mine[x + k] - theirs[x + k]) for k in range(3))
                if d:
                    differing += 1
                    largest = max(largest, d)
        return largest, differing


def section_key_pattern(key):
    section, _, name = key.rpartition(".")
    return section, re.compile(r"^(    " + re.escape(name) + r" *= )(\S*)")


class Scenario:
    def __init__(self, name, variant, bin_dir, work, runner):
        self.name, self.variant, self.bin, self.work, self.runner = name, variant, bin_dir, work, runner
        self.extra_options = []
        shutil.rmtree(work, ignore_errors=True)
        os.makedirs(os.path.join(work, "Plugins"))
        os.makedirs(os.path.join(work, "shots"))
        shutil.copy(os.path.join(bin_dir, "MorvelPlugin.dll"), os.path.join(work, "Plugins"))

    def path(self, relative):
        return os.path.join(self.work, relative)

    def write(self, relative, text, crlf=True):
        data = text.replace("\n", "\r\n") if crlf else text
        with open(self.path(relative), "wb") as f:
            f.write(data.encode("latin-1"))

    def read(self, relative):
        with open(self.path(relative), "rb") as f:
            return f.read()

    @staticmethod
    def template():
        """The default configuration file as the plugin writes it for a 768-line screen (LF ends)."""
        with open(os.path.join(DATA, "config", "default_768.cfg"), "rb") as f:
            return f.read().decode("latin-1")

    def config_with(self, values):
        """The default template with some values replaced; keys that stand in two
        sections are named Section.Key."""
        lines, section, done = [], "", set()
        for line in self.template().split("\n"):
            header = re.match(r"^\[(\w+)\]", line)
            if header:
                section = header.group(1)
            for key, value in values.items():
                wanted, pattern = section_key_pattern(key)
                if (not wanted or wanted == section) and pattern.match(line):
                    line = pattern.sub(lambda m: m.group(1) + value, line)
                    done.add(key)
            lines.append(line)
        check(done == set(values), f"keys not in the template: {set(values) - done}")
        return "\n".join(lines)

    def run(self, script, stand_in=True, variant=None):
        """Runs the simulator in the game folder and returns its trace."""
        self.write("script.txt", script, crlf=False)
        env = dict(os.environ)
        # The stand-in beside the simulator, or Wine's own D3DX as a player
        # without Microsoft's runtime has it.
        env["WINEDLLOVERRIDES"] = "mscoree,mshtml=;d3dx9_43=" + ("n" if stand_in else "b")
        sim = os.path.join(self.bin, "sim")
        program = [os.path.join(sim, "host_shell.exe"), os.path.join(sim, "host_sim.dll"),
                   "--variant", variant or self.variant, "--script", "script.txt",
                   "--trace", "trace.jsonl", "--shots", "shots"] + self.extra_options
        command = self.runner + program
        own_prefix = None
        if os.path.basename(self.runner[0]) == "wine-run.sh" and len(self.runner) == 2:
            # Programs that share a Wine prefix share one wineserver and one
            # desktop, which lives on the X display of whichever started it
            # first and dies with that display; so each scenario runs in its
            # own copy of the prefix (hard links, the registry copied), on a
            # display of its own. The Wine settings are the runner's.
            own_prefix = self.path("wineprefix")
            subprocess.run(["cp", "-al", self.runner[1], own_prefix], check=True)
            for hive in ("system.reg", "user.reg", "userdef.reg"):
                if os.path.exists(os.path.join(own_prefix, hive)):
                    subprocess.run(["cp", "--remove-destination", os.path.join(self.runner[1], hive),
                                    os.path.join(own_prefix, hive)], check=True)
            env.update(WINEPREFIX=own_prefix, WINEDEBUG=env.get("WINEDEBUG", "-all"), WINEARCH="win32")
            start = 200 + zlib.crc32(f"{self.name}-{self.variant}".encode()) % 3000
            command = ["xvfb-run", "-a", "-n", str(start), "-s", "-screen 0 1280x1024x24", "wine"] + program
        for attempt in range(2):
            if os.path.exists(self.path("trace.jsonl")):
                os.remove(self.path("trace.jsonl"))
            done = run_bounded(command, cwd=self.work, env=env)
            sys.stdout.write(done.stderr[-4000:])
            # A virtual display that could not be had is the machine's fault,
            # not the plugin's: try once more.
            if os.path.exists(self.path("trace.jsonl")) or "Xvfb" not in done.stderr:
                break
        if own_prefix:
            # The next run may get the same folder (and so the same server
            # socket) again: this server must be gone by then.
            subprocess.run(["wineserver", "-k"], env=env, capture_output=True)
            subprocess.run(["wineserver", "-w"], env=env, capture_output=True)
            shutil.rmtree(own_prefix, ignore_errors=True)
        check(os.path.exists(self.path("trace.jsonl")), "the simulator wrote no trace")
        trace = Trace(self.path("trace.jsonl"))
        check(trace.of("end"), f"the simulator did not reach its end (exit code {done.returncode})")
        # Wine now and then ends a process that has already returned from its
        # work with SIGKILL (137) while it stops the process's other threads;
        # after a complete run that is no fault of the program's.
        check(done.returncode in (0, 137), f"the simulator ended with {done.returncode}")
        check(trace.of("end")[0]["result"] == 0, "the simulator's script failed")
        # Slots 7 to 9 of the game's table are its own: a call there means
        # the plugin's table of the game's services is out of step.
        stray = [e for e in trace.of("host") if e["call"] in ("Slot7", "Slot8", "Slot9")]
        check(not stray, f"the plugin called the game's unused slots: {stray[:3]}")
        return trace

    def image(self, name):
        return Png(self.path(os.path.join("shots", name + ".png")))


def run_bounded(command, cwd, env, seconds=240):
    """Runs a command in a process group of its own; one that outlives its
    time is ended with everything it started (the X server, Wine's programs),
    so that it cannot go on taking the machine from the scenarios after it."""
    process = subprocess.Popen(command, cwd=cwd, env=env, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                               text=True, errors="replace", start_new_session=True)
    try:
        stdout, stderr = process.communicate(timeout=seconds)
    except subprocess.TimeoutExpired:
        os.killpg(process.pid, signal.SIGKILL)
        stdout, stderr = process.communicate()
        stderr += f"\ne2e: the simulator did not end within {seconds} s\n"
    return subprocess.CompletedProcess(command, process.returncode, stdout, stderr)


def load_scenario(name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, "scenarios", name + ".py"))
    module = importlib.util.module_from_spec(spec)
    sys.modules["harness"] = sys.modules[__name__]
    spec.loader.exec_module(module)
    return module


def main():
    name, variant = sys.argv[1:3]
    bin_dir, work = (os.path.abspath(p) for p in sys.argv[3:5])
    runner = [os.path.abspath(p) if os.path.exists(p) else p for p in sys.argv[5:]]
    scenario = Scenario(name, variant, bin_dir, work, runner)
    try:
        load_scenario(name).run(scenario)
    except Failure as failure:
        print(f"e2e {name} ({variant}): FAILED: {failure}")
        print(f"e2e: the game folder is kept in {work}")
        return 1
    print(f"e2e {name} ({variant}): passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

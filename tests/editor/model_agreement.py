#!/usr/bin/env python3
"""model_agreement.py NATIVE_DUMP NODE MORVEL_MODEL_JS FOLDER...: the editor's
model in WebAssembly answers as its native build does.

Both builds run the same script of calls (agreement_script.txt: load, the
settings, a test-mode and a race frame, the warnings, changes, saves) over the
same files: every file of the folders given (the golden files, the settings
reader's fuzz seeds, a fuzz run's corpus when there is one) and the damaged
files of the table below. Their outputs must be the same, byte for byte.
"""
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SCRIPT = os.path.join(HERE, "agreement_script.txt")
NODE_DUMP = os.path.join(HERE, "model_dump.js")

TEMPLATE_LINE = b"    GaugeWidth          = 16.0         ; \n"

# Files as players and editors damage them, each showing one way.
DAMAGED = {
    "empty": b"",
    "byte_order_mark": b"\xef\xbb\xbf[Misc]\n    FontHeight          = 18\n",
    "crlf_and_lone_cr": b"[Dimension]\r\n    GaugeWidth          = 12.0\r    ; a CR inside\r\n",
    "no_last_line_feed": b"[Gauge]\n    MaxSpeed            = 250.0",
    "nul_bytes": b"[Misc]\n    FontName            = Ari\x00al\n\x00; starts with NUL\n",
    "ctrl_z": b"[Misc]\n    FontHeight          = 19\n\x1a\n    FontName            = Courier\n",
    "latin1_bytes": b"; \xe9t\xe9 \xff\n[Misc]\n    FontName            = Caf\xe9\n",
    "long_line": b"[Misc]\n    FontName            = " + b"x" * 2000 + b"\n" + TEMPLATE_LINE,
    "long_value": b"[Dimension]\n    GaugeWidth          = " + b"1" * 200 + b" ; too long\n",
    "invalid_values": (b"[Misc]\n    PluginEnable        = maybe\n    FontHeight          = 12.5\n"
                       b"    FontName            =\n[Gauge]\n    NumVisibleGauges    = 2147483647\n"
                       b"    MaxSpeed            = 1e39\n[Color]\n    Font                = 0xZZ\n"),
    "no_headers": b"    GaugeWidth          = 12.0\nName =\n= value\n[A]\n",
    "repeated_and_hidden": (b"[Position]\n    Speed               = -1\n    Clutch              = -1\n"
                            b"    Brake               = 0\n    Gear                = 0\n    Gear                = 3\n"),
    "unbuildable": b"[Gauge]\n    GaugesPerColumn     = 0\n[Dimension]\n    GaugeWidth          = 0.0\n",
    "off_screen": b"[Dimension]\n    MorvelLayoutX       = 1900.0\n    MorvelScale         = 3.5\n",
    "tiny_scale": b"[Dimension]\n    MorvelScale         = 1e-30\n    GaugeLength         = 1e30\n",
    "many_lights": b"[Gauge]\n    NumberShiftUpLights = 100000\n    ShiftUpLightSkip    = -3.0\n",
}


def inputs(folders, damaged_folder):
    files = []
    for folder in folders:
        if os.path.isdir(folder):
            files += sorted(os.path.join(folder, name) for name in os.listdir(folder)
                            if os.path.isfile(os.path.join(folder, name)))
    for name, data in sorted(DAMAGED.items()):
        path = os.path.join(damaged_folder, name + ".cfg")
        with open(path, "wb") as f:
            f.write(data)
        files.append(path)
    return files


def first_difference(native, wasm):
    a, b = native.split(b"\n"), wasm.split(b"\n")
    file = None
    for i in range(max(len(a), len(b))):
        x = a[i] if i < len(a) else b"(nothing)"
        y = b[i] if i < len(b) else b"(nothing)"
        if x.startswith(b"file "):
            file = x
        if x != y:
            return f"in {file!r}, line {i + 1}:\nnative: {x[:600]!r}\nwasm:   {y[:600]!r}"
    return None


def main(arguments):
    if len(arguments) < 4:
        print(__doc__)
        return 2
    native_dump, node, model, folders = arguments[0], arguments[1], arguments[2], arguments[3:]
    answers = 0
    with tempfile.TemporaryDirectory() as damaged:
        files = inputs(folders, damaged)
        # In parts, so that no command line grows too long and a large corpus
        # is never held whole.
        for start in range(0, len(files), 200):
            part = files[start:start + 200]
            native = subprocess.run([native_dump, SCRIPT] + part, check=True, capture_output=True).stdout
            wasm = subprocess.run([node, NODE_DUMP, model, SCRIPT] + part, check=True, capture_output=True).stdout
            difference = first_difference(native, wasm)
            if difference:
                print("model_agreement: the builds differ " + difference)
                return 1
            answers += native.count(b"\n")
    print(f"model_agreement: {len(files)} files, {answers} answers alike")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

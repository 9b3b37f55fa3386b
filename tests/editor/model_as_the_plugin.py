#!/usr/bin/env python3
"""model_as_the_plugin.py PLUGIN_FRAME MODEL_DUMP FOLDER...: the editor's
model shows the boxes and draws the frame that the plugin's own start-up does.

editor_plugin_frame runs the plugin's start-up over the native test double
of the platform (the one its unit tests use); editor_model_dump runs the
model, which runs the same start-up over the editor's platform layer. For
every file of the folders and the damaged files of model_agreement.py, the
boxes (without the line numbers, which only the model knows) and the first
test-mode frame must be the same.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from model_agreement import inputs  # noqa: E402

SCREEN = "1080"


def answers(output):
    """{file: {call: answer}} from a dump's lines."""
    found, file = {}, None
    for line in output.decode("latin-1").splitlines():
        if line.startswith("file "):
            file = line[5:]
            found[file] = {}
            continue
        call, _, answer = line.partition("\t")
        found[file].setdefault(call.split(" ")[0], json.loads(answer))
    return found


def main(arguments):
    if len(arguments) < 3:
        print(__doc__)
        return 2
    plugin_frame, model_dump, folders = arguments[0], arguments[1], arguments[2:]
    with tempfile.TemporaryDirectory() as scratch:
        files = inputs(folders, scratch)
        script = os.path.join(scratch, "script.txt")
        with open(script, "w") as f:
            f.write(f"load {SCREEN}\nframe\n")
        plugin = answers(subprocess.run([plugin_frame, SCREEN] + files, check=True, capture_output=True).stdout)
        model = answers(subprocess.run([model_dump, script] + files, check=True, capture_output=True).stdout)
    differences = []
    for name, by_plugin in plugin.items():
        by_model = model[name]
        boxes = [{k: v for k, v in box.items() if k != "line"} for box in by_model["load"]]
        lines_gone = [{k: v for k, v in box.items() if k != "line"} for box in by_plugin["load"]]
        if boxes != lines_gone:
            differences.append(f"{name}: boxes\nplugin: {lines_gone}\nmodel:  {boxes}")
        if by_model["frame"] != by_plugin["frame"]:
            differences.append(f"{name}: frame\nplugin: {by_plugin['frame']}\nmodel:  {by_model['frame']}")
    for difference in differences:
        print("model_as_the_plugin: " + difference[:2000])
    if differences:
        return 1
    print(f"model_as_the_plugin: {len(plugin)} files, the same boxes and frames")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

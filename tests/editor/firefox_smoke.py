#!/usr/bin/env python3
"""The settings editor in headless Firefox, opened from file://, driven
through Firefox's own WebDriver BiDi endpoint (no driver program needed):
firefox_smoke.py PAGE.html CONFIG_DATA NATIVE_SAVE

The page must start without an error, draw the plugin's frame with the bars
in their colours, refuse a value with the plugin's message, and give the
plugin's own save bytes after a gauge is moved: what the Chromium tests check
at length, once in the other engine."""
import base64
import json
import os
import shutil
import socket
import subprocess
import sys
import tempfile

import trio
from trio_websocket import HandshakeError, open_websocket_url

PAGE, DATA, NATIVE_SAVE = (os.path.abspath(p) for p in sys.argv[1:4])
FIREFOX = shutil.which("firefox-esr") or shutil.which("firefox")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Bidi:
    def __init__(self, ws):
        self.ws, self.last, self.errors = ws, 0, []

    async def call(self, method, params):
        self.last += 1
        me = self.last
        await self.ws.send_message(json.dumps({"id": me, "method": method, "params": params}))
        while True:
            message = json.loads(await self.ws.get_message())
            if message.get("method") == "log.entryAdded" and message["params"].get("level") == "error":
                self.errors.append(message["params"].get("text"))
            if message.get("id") == me:
                check("error" not in message, f"{method}: {message.get('error')} {message.get('message')}")
                return message["result"]

    async def run(self, context, script, *args):
        """The value of a function of the page called with JSON arguments."""
        expression = f"JSON.stringify(({script})(...{json.dumps(list(args))}))"
        result = await self.call("script.evaluate", {"expression": expression, "target": {"context": context},
                                                     "awaitPromise": False})
        check(result["type"] == "success", f"the page's script failed: {result.get('exceptionDetails')}")
        return json.loads(result["result"]["value"])


async def session(port):
    for _ in range(100):  # Firefox takes a few seconds to open its endpoint
        try:
            async with open_websocket_url(f"ws://127.0.0.1:{port}/session") as ws:
                return await smoke(Bidi(ws))
        except (OSError, HandshakeError):
            await trio.sleep(0.2)
    raise Failure("Firefox opened no WebDriver BiDi endpoint")


async def smoke(bidi):
    await bidi.call("session.new", {"capabilities": {}})
    await bidi.call("session.subscribe", {"events": ["log.entryAdded"]})
    context = (await bidi.call("browsingContext.getTree", {}))["contexts"][0]["context"]
    await bidi.call("browsingContext.navigate", {"context": context, "url": "file://" + PAGE, "wait": "complete"})
    for _ in range(150):
        if await bidi.run(context, "() => document.body.dataset.ready === 'true'"):
            break
        await trio.sleep(0.1)
    status = await bidi.run(context, "() => document.getElementById('status').textContent")
    check(await bidi.run(context, "() => document.body.dataset.ready === 'true'"), f"the page did not start: {status}")

    # The default panel: the first full blue bar (the water gauge's) in its
    # colour, beside its centred name.
    bar = await bidi.run(context, """() => {
        MorvelPage.drawNow();
        const s = morvelEditor.frame().strokes.find(s => s.colour === 0xFF1133CC && s.to[0] - s.from[0] > 50);
        const x = Math.ceil(s.from[0]) + 2, y = Math.floor(s.from[1]);
        return [...document.getElementById('canvas').getContext('2d').getImageData(x, y, 1, 1).data];
      }""")
    check(bar == [0x11, 0x33, 0xCC, 255], f"the blue bar is {bar} on the canvas")

    refusal = await bidi.run(context, "() => morvelEditor.set('GaugeLength', 'long')")
    check(refusal and refusal.startswith("Invalid FLOAT value found."), f"refusal {refusal!r}")

    with open(os.path.join(DATA, "handedit.cfg"), "rb") as f:
        text = f.read().decode("latin-1")
    saved = await bidi.run(context, """(text) => {
        document.getElementById('screen').value = '1024x768';
        document.getElementById('screen').dispatchEvent(new Event('change'));
        MorvelPage.openText(text, 'handedit.cfg');
        MorvelPage.state.history.apply({kind: 'move', name: 'Speed', cell: 2});
        return morvelEditor.saveText();
      }""", text)
    native = subprocess.run([NATIVE_SAVE, os.path.join(DATA, "handedit.cfg"), "768", "move", "Speed", "2"],
                            capture_output=True, check=True).stdout
    check(saved.encode("latin-1") == native, "the save differs from the plugin's own")
    check(not bidi.errors, f"errors on the page's console: {bidi.errors}")
    version = (await bidi.call("session.status", {})).get("message", "")
    return version


def main():
    check(FIREFOX, "no Firefox")
    profile = tempfile.mkdtemp(prefix="morvel-editor-firefox-")
    port = free_port()
    firefox = subprocess.Popen([FIREFOX, "--headless", "--no-remote", "--profile", profile,
                                "--remote-debugging-port", str(port)],
                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    try:
        trio.run(session, port)
    finally:
        firefox.terminate()
        try:
            firefox.wait(timeout=20)
        except subprocess.TimeoutExpired:
            firefox.kill()
        shutil.rmtree(profile, ignore_errors=True)
    print("firefox_smoke: the page starts, draws, refuses and saves as in Chromium")


if __name__ == "__main__":
    try:
        main()
    except Failure as failure:
        print(f"firefox_smoke: FAILED: {failure}")
        sys.exit(1)

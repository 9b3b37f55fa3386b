#!/usr/bin/env python3
"""Benchmark of the settings editor in headless Chromium (not a test of
speed: it prints what it measured). bench_page.py PAGE.html DEFAULT.cfg [RUNS]

For the default file and for a file of 10,000 lines (the default file with
players' notes and unknown parameter lines after it), it times inside the
page with performance.now(): the plugin's reading of the file with its frame
drawn on the canvas, and what a player's opening of the file costs in all
(the reading, the messages, the form brought up to date, the frame drawn). Then it times the frames of a drag of the panel as the page makes them: each
pointer move places the panel (one step of the history for the whole drag),
asks the plugin for its frame and draws it, once per display frame
(requestAnimationFrame). Medians of RUNS (default 15)."""
import os
import statistics
import sys

from browser import Browser

PAGE, DEFAULT = (os.path.abspath(p) for p in sys.argv[1:3])
RUNS = int(sys.argv[3]) if len(sys.argv) > 3 else 15


def long_file(text, lines=10000):
    """The default file grown to the given number of lines."""
    own = text.split("\n")
    filler = []
    n = 0
    while len(own) + len(filler) < lines:
        filler.append(f"; a player's note {n}: the panel as I like it" if n % 2 else f"    MyOwnKey{n} = {n}")
        n += 1
    body = own[:-1] + filler + [""]
    return "\r\n".join(body)


def timed_model(browser, text):
    """The plugin's part alone: the reading of the file, the frame, and the
    canvas drawing of it."""
    return browser.run("""
        const start = performance.now();
        morvelEditor.load(arguments[0], 1080);
        const frame = morvelEditor.frame();
        MorvelPage.frameCanvas.draw(document.getElementById('canvas'), frame, {width: 1920, height: 1080},
                                    MorvelPage.fonts.sized(MorvelPage.state.font, frame.font.height));
        return performance.now() - start;""", text)


def timed_open(browser, text):
    return browser.run("""
        const start = performance.now();
        MorvelPage.openText(arguments[0], 'bench.cfg');
        MorvelPage.drawNow();
        return performance.now() - start;""", text)


def drag_frames(browser, moves):
    """Moves the panel once per animation frame; the time of each frame's
    work (set, frame, draw) and the time between frames."""
    return browser.run_async("""
        const done = arguments[arguments.length - 1];
        const moves = arguments[0];
        const x = morvelEditor.value('MorvelLayoutX'), y = morvelEditor.value('MorvelLayoutY');
        const work = [], between = [];
        let last = null, i = 0;
        morvelEditor.beginStep();
        function step(now) {
          if (last !== null) between.push(now - last);
          last = now;
          const start = performance.now();
          morvelEditor.placePanel(x + (i % 200), y);
          MorvelPage.drawNow();
          work.push(performance.now() - start);
          if (++i < moves) requestAnimationFrame(step);
          else { morvelEditor.endStep(); done([work, between]); }
        }
        requestAnimationFrame(step);""", moves)


def main():
    with open(DEFAULT, "rb") as f:
        default = f.read().decode("latin-1").replace("\n", "\r\n")
    big = long_file(default.replace("\r\n", "\n"))
    with Browser(width=1400, height=1000) as browser:
        browser.open(PAGE)
        browser.run("const s = document.getElementById('screen'); s.value = '1920x1080';"
                    "s.dispatchEvent(new Event('change'));")
        size = os.path.getsize(PAGE)
        print(f"bench_page: the page is {size} bytes ({size / 1024:.0f} KiB)")
        for name, text in (("default file", default), ("10,000-line file", big)):
            for what, timed in (("load, frame and canvas", timed_model), ("the page's whole opening", timed_open)):
                times = [timed(browser, text) for _ in range(RUNS)]
                print(f"bench_page: {name} ({text.count(chr(10))} lines, {len(text)} bytes), {what}: "
                      f"median {statistics.median(times):.1f} ms, best {min(times):.1f} ms, "
                      f"worst {max(times):.1f} ms")
        browser.run("MorvelPage.openText(arguments[0], 'bench.cfg')", default)
        work, between = drag_frames(browser, max(30, RUNS * 8))
        print(f"bench_page: drag of the panel, {len(work)} frames: work per frame median "
              f"{statistics.median(work):.2f} ms (worst {max(work):.2f} ms); frames {statistics.median(between):.1f} ms "
              f"apart (median), the display's frame rate {1000 / statistics.median(between):.0f} Hz")
    return 0


if __name__ == "__main__":
    sys.exit(main())

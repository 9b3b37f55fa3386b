#!/usr/bin/env python3
"""The settings editor in headless Chromium, opened from file:// as a player
opens it: page_test.py PAGE.html CONFIG_DATA NATIVE_SAVE

PAGE.html is the built page, CONFIG_DATA the folder of the configuration's
test files, NATIVE_SAVE the native program that saves a file with changes
through the plugin's own code (the bytes the page must download)."""
import os
import subprocess
import sys
import tempfile
import time
import unittest

from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys

from browser import Browser

PAGE, DATA, NATIVE_SAVE = (os.path.abspath(p) for p in sys.argv[1:4])


def word(colour):
    return int(colour, 0) if isinstance(colour, str) else colour & 0xFFFFFFFF


def blend(under, colour):
    """colour (0xAARRGGBB) over an opaque RGB pixel, as alpha blending does."""
    a = (colour >> 24) & 255
    rgb = ((colour >> 16) & 255, (colour >> 8) & 255, colour & 255)
    return tuple(round(c * a / 255 + u * (255 - a) / 255) for c, u in zip(rgb, under))


def backdrop(y, height):
    top, bottom = (92, 98, 108), (64, 68, 76)
    t = y / height
    return tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))


def covers(stroke, x, y):
    """Whether a stroke covers pixel (x, y): its centre inside the bar."""
    x0, x1 = sorted((stroke["from"][0], stroke["to"][0]))
    half = stroke["width"] / 2
    cy = stroke["from"][1]
    return x0 <= x < x1 and cy - half <= y < cy + half


class EditorPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.browser = Browser(width=1600, height=1200)
        cls.browser.open(PAGE)
        cls.page_url = cls.browser.driver.current_url

    @classmethod
    def tearDownClass(cls):
        cls.browser.close()

    def js(self, script, *args):
        return self.browser.run(script, *args)

    def get(self, name):
        return self.js("return morvelEditor.get(arguments[0])", name)

    def fresh_start(self, screen):
        """The default file for a screen, in test mode: each test starts so,
        whatever the one before it left."""
        self.js("document.querySelector('input[name=show][value=test]').click()")
        self.choose_screen(screen)
        self.js("document.getElementById('start-template').click()")

    def choose_screen(self, value):
        self.js("const s = document.getElementById('screen'); s.value = arguments[0];"
                "s.dispatchEvent(new Event('change'));", value)

    def open_through_input(self, path):
        self.browser.driver.find_element(By.ID, "open-file").send_keys(path)
        name = os.path.basename(path)
        self.browser.wait_for(f"return document.getElementById('file-name').textContent === {name!r}")

    def type_into(self, field_id, text):
        """Selects the field's text and types over it, then Enter."""
        field = self.browser.driver.find_element(By.ID, field_id)
        field.click()
        field.send_keys(Keys.CONTROL, "a")
        field.send_keys(text, Keys.ENTER)

    def viewport_point(self, x, y):
        """A point of the screen picture in the browser window's coordinates,
        after the picture is scrolled so that the point is in view."""
        return self.js("""
            const canvas = document.getElementById('canvas');
            const view = document.getElementById('view');
            view.scrollLeft = Math.max(0, arguments[0] - 200);
            view.scrollTop = Math.max(0, arguments[1] - 150);
            canvas.scrollIntoView({block: 'nearest'});
            view.scrollIntoView({block: 'start'});
            const box = canvas.getBoundingClientRect();
            return [box.left + arguments[0] * box.width / canvas.width,
                    box.top + arguments[1] * box.height / canvas.height];""", x, y)

    def pointer_drag(self, start, end):
        """Presses at start, moves in steps and lets go at end: the browser's
        own pointer events, as a mouse makes them."""
        sx, sy = self.viewport_point(*start)
        dx, dy = end[0] - start[0], end[1] - start[1]
        actions = ActionBuilder(self.browser.driver)
        actions.pointer_action.move_to_location(int(sx), int(sy)).pointer_down()
        for step in range(1, 6):
            actions.pointer_action.move_to_location(int(sx + dx * step / 5), int(sy + dy * step / 5))
        actions.pointer_action.pointer_up()
        actions.perform()
        self.browser.wait_for("return !document.getElementById('canvas').classList.contains('dragging')")

    def gauge_centre(self, gauge):
        """The middle of a gauge's cell on the picture, as the model places
        cells: found by asking for the cell under points of the panel."""
        return self.js("""
            const cell = morvelEditor.gauges().find(g => g.name === arguments[0]).cell;
            const [l, t, r, b] = morvelEditor.panelBox();
            for (let y = t; y < b; y += 2)
              for (let x = l; x < r; x += 5) {
                const found = morvelEditor.cellAt(x, y);
                if (found && found.cell === cell)
                  return [(found.box[0] + found.box[2]) / 2, (found.box[1] + found.box[3]) / 2];
              }
            return null;""", gauge)

    def frame(self):
        return self.js("return morvelEditor.frame()")

    def drawn(self):
        """The canvas as it is now, after the pending redraw."""
        self.js("MorvelPage.drawNow()")
        return self.browser.canvas_pixels()

    def test_a_player_edits_a_file_and_saves_it(self):
        # Open the hand-edited file on a 768-line screen, through the file input.
        self.fresh_start("1024x768")
        path = os.path.join(DATA, "handedit.cfg")
        self.open_through_input(path)
        shown = self.js("return [...document.querySelectorAll('#messages li')].map(li => li.textContent)")
        messages = self.js("return morvelEditor.messages()")
        self.assertIn({"line": 14, "title": "Error",
                       "text": 'Value of "MaxSpeed" can not be applied.\nDefault value ( 200.0 ) will be used.'},
                      messages)
        self.assertEqual(len(shown), max(1, len(messages)))
        for text, message in zip(shown, messages):
            self.assertIn(message["text"].split("\n")[0], text)
            if message["line"] > 0:
                self.assertTrue(text.startswith(f"line {message['line']}:"), text)
        self.assertEqual(self.get("FontName"), "Times New Roman")

        # The file switches the plugin off, and the page says so; its box
        # switches it on again.
        self.js("MorvelPage.drawNow()")
        self.assertIn("PluginEnable is false", self.js("return document.getElementById('draw-note').textContent"))
        self.browser.driver.find_element(By.ID, "setting-PluginEnable").click()
        self.assertEqual(self.get("PluginEnable"), "true")

        # Drag Speed (cell 9) onto LockSlip's cell (2): the two swap.
        self.assertEqual((self.get("Speed"), self.get("LockSlip")), ("9", "2"))
        self.pointer_drag(self.gauge_centre("Speed"), self.gauge_centre("LockSlip"))
        self.assertEqual((self.get("Speed"), self.get("LockSlip")), ("2", "9"))
        # After a change, also what a start-up with the saved file would say:
        # the save writes MaxSpeed's value that the plugin kept, 200.0.
        saved = self.js("return [...document.querySelectorAll('#saved-messages li')].map(li => li.textContent)")
        self.assertTrue(saved and not any("MaxSpeed" in text for text in saved), saved)

        # Drag the panel by its top-left margin, 50 right and 40 up.
        x, y = float(self.get("MorvelLayoutX")), float(self.get("MorvelLayoutY"))
        self.pointer_drag((x + 3, y + 3), (x + 53, y - 37))
        self.assertEqual((float(self.get("MorvelLayoutX")), float(self.get("MorvelLayoutY"))), (x + 50, y - 40))

        # A refused value shows the plugin's refusal and changes nothing.
        self.type_into("setting-GaugeLength", "long")
        refusal = self.js("return document.querySelector('#setting-GaugeLength-about .refusal').textContent")
        self.assertIn("Invalid FLOAT value found.", refusal)
        self.assertEqual(self.get("GaugeLength"), "100.0")

        # Change a colour with the keyboard, then undo it.
        self.type_into("setting-SpeedGauge", "0x80ABCDEF")
        self.assertEqual(self.get("SpeedGauge"), "0x80ABCDEF")
        self.assertEqual(self.js("return document.querySelector('#setting-SpeedGauge ~ input[type=color]').value"),
                         "#abcdef")
        self.browser.driver.find_element(By.ID, "undo").click()
        self.assertEqual(self.get("SpeedGauge"), "0xFF1133CC")
        self.assertEqual((self.get("Speed"), self.get("LockSlip")), ("2", "9"), "the undo went too far")

        # Save: the download is what the plugin's own save writes from the
        # file with the same changes.
        downloads = self.browser.downloads
        self.browser.driver.find_element(By.ID, "save").click()
        saved = os.path.join(downloads, "MorvelPlugin.cfg")
        for _ in range(100):
            if os.path.exists(saved) and not os.path.exists(saved + ".crdownload"):
                break
            time.sleep(0.05)
        with open(saved, "rb") as f:
            page_bytes = f.read()
        native = subprocess.run(
            [NATIVE_SAVE, path, "768", "set", "PluginEnable", "true", "move", "Speed", "2",
             "set", "MorvelLayoutX", f"{x + 50:.1f}",
             "set", "MorvelLayoutY", f"{y - 40:.1f}"], capture_output=True, check=True).stdout
        self.assertEqual(page_bytes, native)
        self.assertIn(b"\r\n", page_bytes)

        # Redo brings the colour back.
        self.browser.driver.find_element(By.ID, "redo").click()
        self.assertEqual(self.get("SpeedGauge"), "0x80ABCDEF")

    def test_stroke_centres_have_their_colours(self):
        # Without texts (the font colour invisible), every stroke's centre
        # shows the strokes drawn there blended over the plain picture.
        for screen, height in (("1024x768", 768), ("1920x1080", 1080)):
            with self.subTest(screen=screen):
                self.fresh_start(screen)
                self.type_into("setting-Font", "0x00000000")
                frame = self.frame()
                width, canvas_height, pixels = self.drawn()
                self.assertEqual(canvas_height, height)
                strokes = [s for s in frame["strokes"] if s["from"][0] != s["to"][0]]
                self.assertGreater(len(strokes), 20)
                for stroke in strokes:
                    x = int((stroke["from"][0] + stroke["to"][0]) / 2)
                    y = int(stroke["from"][1])
                    expected = backdrop(y, height)
                    for s in frame["strokes"]:
                        if covers(s, x, y):
                            expected = blend(expected, word(s["colour"]))
                    at = (y * width + x) * 4
                    got = tuple(pixels[at:at + 3])
                    self.assertTrue(all(abs(g - e) <= 2 for g, e in zip(got, expected)),
                                    f"stroke {stroke} at ({x}, {y}): {got}, expected {expected}")

    def test_template_for_each_screen_height(self):
        # The default file for each screen, with the scale and place the
        # plugin derives from the height; the picture is that screen's size.
        derived = {"1024x768": ("1.0", "580.0"), "1920x1080": ("1.40625", "815.625"),
                   "2560x1440": ("1.875", "1087.5"), "3840x2160": ("2.8125", "1631.25")}
        for screen, (scale, y) in derived.items():
            with self.subTest(screen=screen):
                self.choose_screen(screen)
                self.js("document.getElementById('start-template').click()")
                self.assertEqual((self.get("MorvelScale"), self.get("MorvelLayoutY")), (scale, y))
                canvas = self.js("const c = document.getElementById('canvas'); return [c.width, c.height]")
                self.assertEqual(canvas, [int(n) for n in screen.split("x")])
        # The whole file for 768 lines is the plugin's template, byte for byte.
        self.choose_screen("1024x768")
        self.js("document.getElementById('start-template').click()")
        with open(os.path.join(DATA, "default_768.cfg"), "rb") as f:
            template = f.read().decode("latin-1").replace("\n", "\r\n")
        self.assertEqual(self.js("return morvelEditor.saveText()"), template)
        # A screen of the player's own size.
        self.js("document.getElementById('own-width').value = '1280';"
                "document.getElementById('own-height').value = '900';")
        self.choose_screen("own")
        self.js("document.getElementById('start-template').click()")
        self.assertEqual(self.js("return morvelEditor.screenHeight"), 900)
        self.assertEqual(self.js("const c = document.getElementById('canvas'); return [c.width, c.height]"),
                         [1280, 900])

    def press(self, *keys):
        ActionChains(self.browser.driver).send_keys(*keys).perform()

    def undo_by_keys(self):
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("z").key_up(Keys.CONTROL).perform()

    def focus(self, element_id):
        self.js("document.getElementById(arguments[0]).focus()", element_id)

    def drawn_texts(self):
        self.js("MorvelPage.drawNow()")
        return self.js("return MorvelPage.state.drawn.texts.map(t => t.text)")

    def test_keyboard_alone(self):
        self.fresh_start("1024x768")

        # The arrow keys on the picture move the panel, one step each.
        x = float(self.get("MorvelLayoutX"))
        self.assertEqual(self.browser.driver.find_element(By.ID, "canvas").get_attribute("tabindex"), "0")
        self.focus("canvas")
        self.press(Keys.ARROW_RIGHT, Keys.ARROW_RIGHT)
        self.assertEqual(float(self.get("MorvelLayoutX")), x + 2)
        self.undo_by_keys()
        self.assertEqual(float(self.get("MorvelLayoutX")), x + 1)

        # The scale slider steps as the menu does: 0.001 times the step size.
        self.focus("scale")
        self.press(Keys.ARROW_RIGHT)
        self.assertEqual(self.get("MorvelScale"), "1.01")
        self.undo_by_keys()
        self.assertEqual(self.get("MorvelScale"), "1.0")

        # A switch is a check box: Space turns miles per hour on.
        self.focus("setting-UseMilePerHour")
        self.press(Keys.SPACE)
        self.assertEqual(self.get("UseMilePerHour"), "true")
        self.assertTrue(any(t.endswith(" mph") for t in self.drawn_texts()))

        # A colour's alpha typed in its own field.
        self.js("document.querySelector('#setting-SpeedGauge ~ input.alpha').focus()")
        ActionChains(self.browser.driver).key_down(Keys.CONTROL).send_keys("a").key_up(Keys.CONTROL).perform()
        self.press("128", Keys.TAB)
        self.assertEqual(self.get("SpeedGauge"), "0x801133CC")

        # A gauge moves to a cell from the controls below the picture.
        self.js("document.getElementById('move-gauge').value = 'Clutch';"
                "document.getElementById('move-cell').value = '0';"
                "document.getElementById('move-button').click()")
        self.assertEqual((self.get("Clutch"), self.get("Position.ShiftUpLight")), ("0", "15"))

    def test_fonts_samples_and_drops(self):
        self.fresh_start("1024x768")

        # A face the browser lacks is named, and the texts use an embedded font.
        self.type_into("setting-FontName", "No Such Face Anywhere")
        self.assertEqual(self.js("return morvelEditor.frame().font.face"), "No Such Face Anywhere")
        note = self.js("return document.getElementById('font-note').textContent")
        self.assertIn('This browser has no font "No Such Face Anywhere"', note)
        self.assertIn("Liberation Mono", note)

        # Sample values: the readouts follow the sliders.
        self.js("document.querySelector('input[name=show][value=samples]').click()")
        self.js("const s = document.querySelector('#sample-sliders input[data-field=speed]');"
                "s.value = '123'; s.dispatchEvent(new Event('input'));")
        self.assertIn(" 123 km/h", self.drawn_texts())
        # What the plugin would not draw is said.
        self.focus("setting-VisibleInRaces")
        self.press(Keys.SPACE)
        self.assertEqual(self.drawn_texts(), [])
        self.assertIn("VisibleInRaces is false", self.js("return document.getElementById('draw-note').textContent"))
        self.js("document.querySelector('input[name=show][value=test]').click()")
        self.assertIn(" 200 km/h", self.drawn_texts())

        # A file dropped on the page is opened.
        with open(os.path.join(DATA, "handedit.cfg"), "rb") as f:
            text = f.read().decode("latin-1")
        self.js("""
            const bytes = Uint8Array.from(arguments[0], c => c.charCodeAt(0));
            const drop = new DataTransfer();
            drop.items.add(new File([bytes], 'dropped.cfg'));
            document.body.dispatchEvent(new DragEvent('dragover', {dataTransfer: drop, bubbles: true, cancelable: true}));
            document.body.dispatchEvent(new DragEvent('drop', {dataTransfer: drop, bubbles: true, cancelable: true}));""",
                text)
        self.browser.wait_for("return document.getElementById('file-name').textContent === 'dropped.cfg'")
        self.assertEqual(self.get("FontName"), "Times New Roman")

    def test_zz_no_network_request(self):
        # Runs last: everything the page did is in the browser's log by then.
        page = self.page_url
        asked = [url for url in self.browser.requests() if url]
        # The browser's own pages (its new-tab page, which a fresh profile may
        # load before the editor) are no request of the page's.
        browser_own = ("chrome://", "chrome-untrusted://", "chrome-extension://", "devtools://")
        own = [url for url in asked if not url.startswith(browser_own)]
        foreign = [url for url in own if url != page and not url.startswith(("data:", "blob:"))]
        self.assertEqual(foreign, [])
        resources = self.js("return performance.getEntriesByType('resource').map(e => e.name)")
        self.assertEqual([r for r in resources if not r.startswith(("data:", "blob:"))], [])
        self.assertEqual(self.browser.console_errors(), [])


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)

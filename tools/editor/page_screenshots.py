#!/usr/bin/env python3
"""Pictures of the settings editor for the documents, taken in headless
Chromium: page_screenshots.py PAGE.html CONFIG_DATA OUT_FOLDER

editor.png: the page on a 1080-line screen with the default file, the panel
in view; editor-samples.png: the default file on a 768-line screen with
sample values, the panel and the sliders in view."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tests", "editor"))
from browser import Browser  # noqa: E402

PAGE, DATA, OUT = (os.path.abspath(p) for p in sys.argv[1:4])


def main():
    os.makedirs(OUT, exist_ok=True)
    with Browser(width=1280, height=1000) as browser:
        browser.open(PAGE)
        browser.run("const s = document.getElementById('screen'); s.value = '1920x1080';"
                    "s.dispatchEvent(new Event('change'));"
                    "document.getElementById('start-template').click();")
        browser.run("MorvelPage.drawNow(); document.getElementById('panel-section').scrollIntoView();")
        browser.screenshot(os.path.join(OUT, "editor.png"))

        # Sample values on a 768-line screen, the panel and the sliders below it in view.
        browser.run("const s = document.getElementById('screen'); s.value = '1024x768';"
                    "s.dispatchEvent(new Event('change'));"
                    "document.getElementById('start-template').click();"
                    "document.querySelector('input[name=show][value=samples]').click();")
        browser.run("MorvelPage.drawNow(); const view = document.getElementById('view');"
                    "view.scrollIntoView(); view.scrollTop = 460; window.scrollBy(0, 100);")
        browser.screenshot(os.path.join(OUT, "editor-samples.png"))
    print(f"page_screenshots: {OUT}/editor.png, {OUT}/editor-samples.png")


if __name__ == "__main__":
    main()

"""Headless Chromium for the editor's tests, driven through chromedriver.

The browser gets a fresh profile in a temporary folder and runs without
anything that would reach the network on its own (updates, sync, QUIC), so
that any request in its log is one the page made."""
import base64
import json
import os
import shutil
import tempfile

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

CHROMIUM = shutil.which("chromium") or "/usr/bin/chromium"
CHROMEDRIVER = shutil.which("chromedriver") or "/usr/bin/chromedriver"


class Browser:
    def __init__(self, width=1400, height=1000, downloads=None):
        self.profile = tempfile.mkdtemp(prefix="morvel-editor-profile-")
        self.downloads = downloads or tempfile.mkdtemp(prefix="morvel-editor-downloads-")
        options = webdriver.ChromeOptions()
        options.binary_location = CHROMIUM
        flags = ["--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--disable-dev-shm-usage", f"--user-data-dir={self.profile}",
                 f"--window-size={width},{height}", "--force-device-scale-factor=1"]
        # Chromium's sandbox cannot start for root; everyone else keeps it.
        if os.geteuid() == 0:
            flags.append("--no-sandbox")
        for flag in flags:
            options.add_argument(flag)
        options.set_capability("goog:loggingPrefs", {"performance": "ALL", "browser": "ALL"})
        options.add_experimental_option("prefs", {
            "download.default_directory": self.downloads,
            "download.prompt_for_download": False,
        })
        self.driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
        self.driver.execute_cdp_cmd("Network.enable", {})
        self.driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                                    {"behavior": "allow", "downloadPath": self.downloads})

    def open(self, path):
        self.driver.get("file://" + os.path.abspath(path))
        try:
            self.wait_for("return document.body && (document.body.dataset.ready === 'true' ||"
                          " document.getElementById('status').textContent.startsWith('The editor could not'))",
                          seconds=30)
            if self.run("return document.body.dataset.ready") != "true":
                raise RuntimeError("not ready")
        except Exception as timeout:
            status = self.run("const s = document.getElementById('status'); return s ? s.textContent : ''")
            raise RuntimeError(f"the page did not start: {status!r} {self.console_errors()}") from timeout

    def run(self, script, *args):
        return self.driver.execute_script(script, *args)

    def run_async(self, script, *args):
        """script ends by calling arguments[arguments.length - 1] with the result."""
        return self.driver.execute_async_script(script, *args)

    def wait_for(self, condition, seconds=10):
        from selenium.webdriver.support.ui import WebDriverWait
        WebDriverWait(self.driver, seconds, poll_frequency=0.05).until(lambda d: d.execute_script(condition))

    def requests(self):
        """Every URL the browser asked for since it started (the DevTools
        network log), the page itself included."""
        urls = []
        for entry in self.driver.get_log("performance"):
            message = json.loads(entry["message"])["message"]
            if message["method"] in ("Network.requestWillBeSent", "Network.webSocketCreated"):
                params = message["params"]
                urls.append(params.get("request", {}).get("url") or params.get("url"))
        return urls

    def console_errors(self):
        return [e["message"] for e in self.driver.get_log("browser") if e["level"] == "SEVERE"]

    def canvas_pixels(self, selector="#canvas"):
        """The canvas's pixels as (width, height, RGBA bytes)."""
        found = self.run("""
            const canvas = document.querySelector(arguments[0]);
            const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
            let text = '';
            for (let at = 0; at < data.length; at += 0x8000)
              text += String.fromCharCode.apply(null, data.subarray(at, at + 0x8000));
            return [canvas.width, canvas.height, btoa(text)];""", selector)
        return found[0], found[1], base64.b64decode(found[2])

    def screenshot(self, path):
        self.driver.save_screenshot(path)

    def full_page_screenshot(self, path):
        """The whole page, as tall as it is, through DevTools."""
        metrics = self.driver.execute_cdp_cmd("Page.getLayoutMetrics", {})
        size = metrics["cssContentSize"]
        shot = self.driver.execute_cdp_cmd("Page.captureScreenshot", {
            "format": "png", "captureBeyondViewport": True,
            "clip": {"x": 0, "y": 0, "width": size["width"], "height": size["height"], "scale": 1}})
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    def close(self):
        try:
            self.driver.quit()
        finally:
            shutil.rmtree(self.profile, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()

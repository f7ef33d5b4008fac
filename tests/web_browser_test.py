#!/usr/bin/env python3
"""velmoran-web in a real browser: headless Chromium through Selenium.

Starts the server on a free port on the sample gazetteer and uses the page
as a person would: searches WICK, chooses the one in CAI, asks for 25 miles,
finds THURSO in the table and its dot on the map, recentres by a click on a
dot, goes back, downloads the CSV and compares it with the tool's answer,
measures the distance to THURSO, opens the Chapman codes, reloads, and
looks for sideways scrolling at 375 pixels. The browser's console must
show no error. Skipped (status 77) when Chromium, its driver
or Selenium is missing.

Every wait is for a condition, looked at again and again until it holds or
its minute is up, never for a fixed time: a busy machine only makes the
waits longer. A wait ends at once, with the page's words, when the page
shows an error.

Usage: web_browser_test.py WEB_BIN TOOL_BIN SAMPLE_DAT [SCREENSHOT.png]
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77


def skip(reason):
    print("SKIPPED: " + reason)
    sys.exit(SKIP)


try:
    from selenium import webdriver
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
    from selenium.common.exceptions import (NoSuchElementException,
                                            StaleElementReferenceException,
                                            WebDriverException)
except ImportError:
    skip("python3-selenium is not installed")


def find_program(*names):
    for name in names:
        path = shutil.which(name)
        if path:
            return path
    return None


def fail(message):
    print("FAILED: " + message)
    sys.exit(1)


def check(condition, message):
    if not condition:
        fail(message)


def start_server(web_bin, sample):
    server = subprocess.Popen(
        [web_bin, "--file", sample, "--port", "0"],
        stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    url = server.stdout.readline().strip()
    check(url.startswith("http://127.0.0.1:"), "no address printed: %r" % url)
    return server, url


def browser(profile, downloads):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless", "--disable-gpu", "--no-first-run",
                     "--disable-background-networking",
                     "--disable-component-update", "--disable-sync",
                     "--user-data-dir=" + profile, "--window-size=1100,1400"]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")  # Chromium refuses root else
    options.add_experimental_option("prefs", {
        "download.default_directory": downloads,
        "download.prompt_for_download": False,
    })
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    driver = webdriver.Chrome(service=Service(CHROMEDRIVER), options=options)
    driver.execute_cdp_cmd("Browser.setDownloadBehavior",
                           {"behavior": "allow", "downloadPath": downloads})
    return driver


WAIT_SECONDS = 60
POLL_SECONDS = 0.05


def page_error(driver):
    """What the page shows in its message line: its own error, or ""."""
    return driver.execute_script(
        "const m = document.getElementById('message');"
        " return m ? m.textContent : '';")


def wait_for(driver, what, condition, seen=None):
    """Looks at `condition` until it holds and returns its value. The page
    replaces its tables and map as answers arrive, so an element found in
    one look may be gone in the next: that look is taken again. The page's
    error ends the wait with its words; on a timeout `seen` (when given)
    says what the page showed instead."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            shown = page_error(driver)
            if shown:
                fail("the page shows an error while waiting for %s: %s" %
                     (what, shown))
            value = condition(driver)
            if value:
                return value
        except (StaleElementReferenceException, NoSuchElementException):
            pass
        except WebDriverException as e:
            fail("the browser failed while waiting for %s: %s" %
                 (what, e.msg))
        if time.monotonic() >= deadline:
            fail("timed out after %d s waiting for %s%s" %
                 (WAIT_SECONDS, what,
                  "; the page shows " + seen(driver) if seen else ""))
        time.sleep(POLL_SECONDS)


def near_rows(driver):
    """The cells of the table of parishes around the centre, read in one
    script, so that a table replaced meanwhile cannot be read half old and
    half new."""
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('#near-table tbody tr'),"
        " (row) => Array.from(row.cells, (cell) => cell.textContent));")


def centre(driver):
    return driver.find_element(By.ID, "centre-name").text


def dot_at(driver, x, y, kind="parish"):
    """The map's dot (or, with kind "hit", what takes its clicks) of the
    parish at grid (x, y), drawn in its kilometre square, north up."""
    return driver.execute_script(
        "const [kind, x, y] = arguments;"
        " for (const dot of document.querySelectorAll('#map circle.' + kind)) {"
        "   if (Math.floor(parseFloat(dot.getAttribute('cx'))) === x &&"
        "       Math.floor(-parseFloat(dot.getAttribute('cy'))) === y) {"
        "     return dot;"
        "   }"
        " }"
        " return null;", kind, x, y)


def map_drawings(driver):
    return len(driver.find_elements(By.CSS_SELECTOR, "#map svg"))


def settled_download(downloads, suffix):
    """The names of the finished downloads ending in `suffix`, once there is
    one, no download is in progress and the sizes stay the same over two
    looks in a row."""
    deadline = time.monotonic() + WAIT_SECONDS
    last = None
    names = []
    while True:
        names = sorted(os.listdir(downloads))
        done = [n for n in names if n.endswith(suffix)]
        sizes = [os.path.getsize(os.path.join(downloads, n)) for n in done]
        in_progress = [n for n in names if n.endswith(".crdownload")]
        now = (done, sizes)
        if done and not in_progress and all(sizes) and now == last:
            return done
        last = now if done and not in_progress else None
        if time.monotonic() >= deadline:
            fail("timed out after %d s waiting for a %s download to finish;"
                 " the folder holds %r" % (WAIT_SECONDS, suffix, names))
        time.sleep(POLL_SECONDS)


def run(web_bin, tool_bin, sample, screenshot):
    work = tempfile.mkdtemp(prefix="velmoran-browser-")
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    server, url = start_server(web_bin, sample)
    driver = None
    try:
        driver = browser(os.path.join(work, "profile"), downloads)
        driver.get(url)

        # The search, from the keyboard: the name, then RETURN.
        name = driver.find_element(By.ID, "search-name")
        name.send_keys("wick", Keys.RETURN)
        wait_for(driver, "the three WICKs", lambda d: len(
            d.find_elements(By.CSS_SELECTOR, "#find-table tbody tr")) == 3,
            lambda d: d.find_element(By.ID, "find-summary").text)
        rows = driver.find_elements(By.CSS_SELECTOR, "#find-table tbody tr")
        cai = [r for r in rows if "CAI" in r.text]
        check(len(cai) == 1, "no WICK in CAI among " +
              str([r.text for r in rows]))
        cai[0].find_element(By.TAG_NAME, "button").click()
        wait_for(driver, "the parishes around WICK",
                 lambda d: d.find_element(By.ID, "near-area").is_displayed()
                 and centre(d) == "WICK, CAI")

        radius = driver.find_element(By.ID, "radius")
        radius.clear()
        radius.send_keys("25")
        driver.find_element(By.ID, "unit").send_keys("miles")
        radius.send_keys(Keys.RETURN)
        wait_for(driver, "THURSO in the table", lambda d: any(
            r and r[0] == "THURSO" for r in near_rows(d)) and
            "radius=25" in d.current_url,
            lambda d: "%s at %s" % (near_rows(d), d.current_url))
        wait_for(driver, "THURSO's dot on the map",
                 lambda d: dot_at(d, 311, 968) is not None,
                 lambda d: "%d drawings" % map_drawings(d))
        # The 10-mile answer that came before must not be drawn beside it.
        check(map_drawings(driver) == 1,
              "the map holds %d drawings" % map_drawings(driver))
        check("unit=miles" in driver.current_url and
              "near=WICK" in driver.current_url and
              "county=CAI" in driver.current_url,
              "the address does not hold the state: " + driver.current_url)
        table = near_rows(driver)
        state = driver.current_url

        # A click on THURSO's dot centres the page on it.
        dot = dot_at(driver, 311, 968, "hit")
        check(dot is not None, "nothing takes the clicks on THURSO's dot")
        driver.execute_script(
            "arguments[0].scrollIntoView({block: 'center'})", dot)
        webdriver.ActionChains(driver).move_to_element(dot).click().perform()
        wait_for(driver, "the page centred on THURSO",
                 lambda d: centre(d) == "THURSO, CAI" and
                 "near=THURSO" in d.current_url)

        # Back to WICK, as it was.
        driver.back()
        wait_for(driver, "WICK again after going back",
                 lambda d: centre(d) == "WICK, CAI" and near_rows(d) == table,
                 lambda d: "%s: %s" % (centre(d), near_rows(d)))
        check(driver.current_url == state, "back gave " + driver.current_url)

        if screenshot:
            driver.save_screenshot(screenshot)

        # The CSV download is the tool's own answer.
        driver.find_element(
            By.CSS_SELECTOR, "#near-downloads a[data-format=csv]").click()
        files = settled_download(downloads, ".csv")
        check(files == ["near-WICK-CAI.csv"], "downloaded: %r" % files)
        with open(os.path.join(downloads, files[0]), "rb") as f:
            downloaded = f.read()
        expected = subprocess.run(
            [tool_bin, "near", "WICK", "25", "--county", "CAI", "--format",
             "csv", "--file", sample], capture_output=True, check=True).stdout
        check(downloaded == expected, "the CSV differs from the tool's:\n" +
              downloaded.decode(errors="replace") + "\n---\n" +
              expected.decode(errors="replace"))

        # The distance to a second parish, picked from its matches.
        second = driver.find_element(By.ID, "second-name")
        second.send_keys("THURSO", Keys.RETURN)
        wait_for(driver, "THURSO to measure to", lambda d: len(
            d.find_elements(By.CSS_SELECTOR, "#second-table tbody tr")) == 1)
        driver.find_element(By.CSS_SELECTOR,
                            "#second-table tbody button").click()
        wait_for(driver, "the distance to THURSO", lambda d: "19.14 miles" in
                 d.find_element(By.ID, "distance-line").text,
                 lambda d: d.find_element(By.ID, "distance-line").text)
        check("to=THURSO" in driver.current_url,
              "the distance is not in the address: " + driver.current_url)
        driver.back()
        wait_for(driver, "WICK without the distance after going back",
                 lambda d: d.current_url == state and
                 d.find_element(By.ID, "distance-line").text == "")

        # The Chapman codes, opened from the keyboard.
        summary = driver.find_element(By.ID, "chapman-title")
        summary.send_keys(Keys.RETURN)
        wait_for(driver, "the Chapman codes", lambda d: any(
            "Caithness" in r.text for r in
            d.find_elements(By.CSS_SELECTOR, "#chapman-table tbody tr")))

        # A reload of the address shows the same answer.
        driver.refresh()
        wait_for(driver, "the same answer after a reload",
                 lambda d: centre(d) == "WICK, CAI" and near_rows(d) == table,
                 lambda d: "%s: %s" % (centre(d), near_rows(d)))

        # At 375 pixels wide nothing scrolls sideways.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 375, "height": 800, "deviceScaleFactor": 1,
            "mobile": True})
        driver.refresh()
        wait_for(driver, "the answer at 375 pixels",
                 lambda d: near_rows(d) == table and dot_at(d, 311, 968))
        widths = driver.execute_script(
            "return [document.documentElement.scrollWidth,"
            " document.documentElement.clientWidth, window.innerWidth]")
        check(widths[1] == 375, "the window is not 375 wide: %r" % widths)
        check(widths[0] <= widths[1],
              "sideways scrolling at 375 pixels: %r" % widths)

        errors = [entry for entry in driver.get_log("browser")
                  if entry.get("level") == "SEVERE"]
        check(not errors, "the console shows errors: %r" % errors)
    finally:
        if driver is not None:
            driver.quit()
        server.send_signal(signal.SIGTERM)
        try:
            status = server.wait(timeout=10)
        except subprocess.TimeoutExpired:
            server.kill()
            fail("the server did not end on SIGTERM")
        shutil.rmtree(work, ignore_errors=True)
    check(status == 0, "the server ended with status %d" % status)
    print("passed: search, radius, map, recentre, back, CSV download, "
          "distance, Chapman codes, reload, 375 pixels, no console error")


if __name__ == "__main__":
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        sys.exit(2)
    CHROMIUM = find_program("chromium", "chromium-browser")
    CHROMEDRIVER = find_program("chromedriver")
    if CHROMIUM is None:
        skip("Chromium is not installed (Debian's chromium)")
    if CHROMEDRIVER is None:
        skip("chromedriver is not installed (Debian's chromium-driver)")
    run(sys.argv[1], sys.argv[2], sys.argv[3],
        sys.argv[4] if len(sys.argv) == 5 else None)

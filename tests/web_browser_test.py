#!/usr/bin/env python3
"""velmoran-web in a real browser: headless Chromium through Selenium.

Starts the server on a free port on the sample gazetteer and uses the page
as a person would: searches WICK, chooses the one in CAI, asks for 25 miles,
finds THURSO in the table and its dot on the map, recentres by a click on a
dot, goes back, downloads the CSV and compares it with the tool's answer,
measures the distance to THURSO, opens the Chapman codes and reloads.
Then, a step each: two parishes of one square open each their own; a
refused radius and a damaged gazetteer clear the answer and say why beside
the form; the wheel, the + button, a drag, the keyboard and two fingers
bring the map of a new extent; a parish's neighbouring parishes open
their own answers, and so does a click on the land of the map; a map
reference and a county narrow the search; a family tree chosen on this
computer is sent, shown, opened from its map and downloaded. At 375 pixels
nothing scrolls sideways, and a long table is a card a parish whose words
all fit. The browser's console must show no error
but the refusals asked for. Skipped (status 77) when Chromium, its driver
or Selenium is missing.

Every wait is for a condition, looked at again and again until it holds or
its minute is up, never for a fixed time: a busy machine only makes the
waits longer. A wait ends at once, with the page's words, when the page
shows an error.

Usage: web_browser_test.py WEB_BIN TOOL_BIN SAMPLE_DAT [SCREENSHOT.png]
"""

import json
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
    from selenium.webdriver.common.actions.wheel_input import ScrollOrigin
    from selenium.webdriver.common.keys import Keys
    from selenium.webdriver.support.select import Select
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


# Whether the server has parish cells (a build without GEOS has none, and
# refuses its neighbours and the clicks on land with a 503): set by run().
CELLS = True
# What the console shows of those refusals.
NO_CELLS = "/api/neighbours?"


def server_has_cells(web_bin):
    shown = subprocess.run([web_bin, "--version"], capture_output=True,
                           text=True).stdout
    return "parish cells (GEOS): yes" in shown


def neighbours_done(driver):
    """True once the neighbours are listed, or at once without cells."""
    return not CELLS or bool(neighbour_links(driver))


def page_error(driver):
    """What the page shows in its messages (its own line and each beside a
    form): its errors, or ""."""
    return driver.execute_script(
        "return Array.from(document.querySelectorAll('.message'),"
        " (m) => m.textContent).join(' ').trim();")


def wait_for(driver, what, condition, seen=None, refusal=False):
    """Looks at `condition` until it holds and returns its value. The page
    replaces its tables and map as answers arrive, so an element found in
    one look may be gone in the next: that look is taken again. The page's
    error ends the wait with its words, unless the wait is for a refusal or
    for what follows one; on a timeout `seen` (when given) says what the
    page showed instead."""
    deadline = time.monotonic() + WAIT_SECONDS
    while True:
        try:
            shown = "" if refusal else page_error(driver)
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


def gazetteer_copy(sample, work):
    """A copy of the sample's gazetteer that the test may damage, with the
    map's land, the county names and the place-name table of the sample
    beside it."""
    folder = os.path.join(work, "data")
    os.mkdir(folder)
    shutil.copyfile(sample, os.path.join(folder, "parish.dat"))
    source = os.path.dirname(os.path.abspath(sample))
    for name in ["coast", "chapman-codes.tsv", "place-names.tsv"]:
        os.symlink(os.path.join(source, name), os.path.join(folder, name))
    return os.path.join(folder, "parish.dat")


def js(driver, script, *args):
    return driver.execute_script(script, *args)


def tool_record(tool_bin, sample, name, county):
    """The record number of the parish, as the tool's JSON gives it."""
    answer = json.loads(subprocess.run(
        [tool_bin, "find", name, "--county", county, "--format", "json",
         "--file", sample], capture_output=True, check=True).stdout)
    check(len(answer["parishes"]) == 1, "not one %s in %s" % (name, county))
    return answer["parishes"][0]["record"]


def rows_of(driver, table="near-table"):
    """The texts of a table's cells, row by row, read in one call: the
    page may rebuild the table at any moment."""
    return js(driver, """
        return [...document.querySelectorAll('#' + arguments[0] + ' tbody tr')]
            .map((r) => [...r.cells].map((c) => c.textContent));""", table)


def ask_radius(driver, radius):
    field = driver.find_element(By.ID, "radius")
    field.clear()
    field.send_keys(radius, Keys.RETURN)


def near_cleared(driver):
    """True when no answer of a near question is left on the page."""
    return (not rows_of(driver) and
            not driver.find_elements(By.CSS_SELECTOR, "#map svg") and
            driver.find_element(By.ID, "near-summary").text == "" and
            not driver.find_element(By.ID, "near-downloads").is_displayed())


def message_beside(driver, form_id, message_id):
    """The form's message: shown, an alert, the element right after the
    form and just below it."""
    form = driver.find_element(By.ID, form_id)
    message = driver.find_element(By.ID, message_id)
    check(message.get_attribute("role") == "alert",
          message_id + " is not an alert")
    after = js(driver, "return arguments[0].nextElementSibling.id", form)
    check(after == message_id, "%s is not beside %s" % (message_id, form_id))
    # One call: the page may move between two calls.
    gap = js(driver, """
        return arguments[1].getBoundingClientRect().top -
            arguments[0].getBoundingClientRect().bottom;""", form, message)
    check(message.is_displayed() and 0 <= gap < 40,
          "%s is %r pixels below %s" % (message_id, gap, form_id))
    return message.text


def refusals_only(driver, refused):
    """Reads the browser's console so far: its errors must be the refusals
    asked for (a network error for each address holding a text of
    `refused`) and nothing else."""
    refused = refused + ([] if CELLS else [NO_CELLS])
    errors = [e for e in driver.get_log("browser")
              if e.get("level") == "SEVERE" and not (
                  e.get("source") == "network" and
                  any(r in e.get("message", "") for r in refused))]
    check(not errors, "the console shows errors: %r" % errors)


def shared_square_opens_its_own(driver, url, tool_bin, sample):
    """Two parishes of one kilometre square: each dot, name and row opens
    its own parish."""
    driver.get(url + "?near=BATH&county=SOM&radius=20")
    limpley = tool_record(tool_bin, sample, "LIMPLEY STOKE", "WIL")
    freshford = tool_record(tool_bin, sample, "FRESHFORD", "SOM")
    hit = "#map circle.hit[data-record='%d']"
    wait_for(driver, "the dots of LIMPLEY STOKE and FRESHFORD", lambda d:
             d.find_elements(By.CSS_SELECTOR, hit % limpley) and
             d.find_elements(By.CSS_SELECTOR, hit % freshford))
    dots = [driver.find_element(By.CSS_SELECTOR, hit % r)
            for r in (limpley, freshford)]
    # Side by side in their square, each dot a place of its own.
    at = [(float(d.get_attribute("cx")), float(d.get_attribute("cy")))
          for d in dots]
    check(at[0] != at[1] and
          all(abs(a - b) < 1 for a, b in zip(at[0], at[1])),
          "LIMPLEY STOKE and FRESHFORD are not side by side: %r" % at)
    check(dots[0].get_attribute("aria-label") ==
          "Centre on LIMPLEY STOKE, WIL",
          "the dot says " + dots[0].get_attribute("aria-label"))
    # Both dots take the keyboard, so the one beneath opens too.
    dots[0].send_keys(Keys.RETURN)
    wait_for(driver, "the page centred on LIMPLEY STOKE", lambda d:
             centre(d) == "LIMPLEY STOKE, WIL" and
             "near=LIMPLEY+STOKE" in d.current_url)
    driver.back()
    wait_for(driver, "BATH again", lambda d: centre(d) == "BATH, SOM" and
             d.find_elements(By.CSS_SELECTOR, hit % freshford))
    row = driver.find_element(
        By.CSS_SELECTOR, "#near-table tr[data-record='%d'] button" % freshford)
    row.click()
    wait_for(driver, "the page centred on FRESHFORD from its row", lambda d:
             centre(d) == "FRESHFORD, SOM" and "near=FRESHFORD" in
             d.current_url)
    # The targets are large enough for a finger.
    wait_for(driver, "the map round FRESHFORD", lambda d:
             d.find_elements(By.CSS_SELECTOR, "#map circle.hit"))
    sizes = js(driver, """
        return [...document.querySelectorAll('#map .hit, #map .hit-label')]
            .map((e) => e.getBoundingClientRect())
            .map((r) => Math.min(r.width, r.height));""")
    check(sizes and min(sizes) >= 23.9, "targets smaller than 24 pixels: %r"
          % sorted(sizes)[:5])
    labels = driver.find_elements(By.CSS_SELECTOR, "#map .hit-label")
    check(labels, "no name on the map takes a click")


def refused_radius_clears_the_answer(driver, url):
    """A radius that the server would refuse, in the form and in the
    address: the old answer goes and the message is beside the form."""
    driver.get(url + "?near=WICK&county=CAI&radius=25")
    wait_for(driver, "WICK's answer", lambda d: rows_of(d) and
             d.find_elements(By.CSS_SELECTOR, "#map svg"))
    ask_radius(driver, "0x10")
    wait_for(driver, "the old answer gone", near_cleared, refusal=True)
    text = message_beside(driver, "near-form", "near-message")
    # The server's own words for this radius, which the page gives without
    # sending it.
    expected = "RADIUS '0x10': not a distance greater than 0"
    check(text == expected, "the page says %r, not %r" % (text, expected))
    # The same from the address, refused by the server.
    driver.get(url + "?near=WICK&county=CAI&radius=25")
    wait_for(driver, "WICK's answer", lambda d: rows_of(d), refusal=True)
    driver.get(url + "?near=WICK&county=CAI&radius=1e308")
    wait_for(driver, "the refusal of 1e308", lambda d: near_cleared(d) and
             d.find_element(By.ID, "near-message").text, refusal=True)
    message_beside(driver, "near-form", "near-message")
    # A good radius brings an answer back, without the message.
    ask_radius(driver, "25")
    wait_for(driver, "WICK's answer again", lambda d: rows_of(d) and
             d.find_element(By.ID, "near-message").text == "", refusal=True)
    refusals_only(driver, ["radius=1e308"])


def damaged_file_is_refused(driver, url, gazetteer):
    """A damaged file moved over the gazetteer: the page shows the
    refusal, with the advice to run the check, and no answer."""
    driver.get(url + "?near=WICK&county=CAI&radius=25")
    # The whole answer, its neighbours too, before the file is damaged.
    wait_for(driver, "WICK's answer", lambda d: rows_of(d) and
             neighbours_done(d))
    with open(gazetteer, "rb") as f:
        good = f.read()
    # Two records swapped: every record keeps its 67 bytes and CR LF.
    damaged = good[67:134] + good[:67] + good[134:]
    for content, name in [(damaged, "damaged"), (good, "mended")]:
        with open(gazetteer + "." + name, "wb") as f:
            f.write(content)
    os.rename(gazetteer + ".damaged", gazetteer)
    ask_radius(driver, "20")
    wait_for(driver, "the refusal of the damaged file", lambda d:
             near_cleared(d) and "velmoran-gazetteer check" in
             d.find_element(By.ID, "near-message").text, refusal=True)
    text = message_beside(driver, "near-form", "near-message")
    check("out of order" in text, "the refusal says: " + text)
    os.rename(gazetteer + ".mended", gazetteer)
    ask_radius(driver, "25")
    wait_for(driver, "WICK's answer from the mended file", lambda d:
             rows_of(d) and d.find_element(By.ID, "near-message").text
             == "", refusal=True)
    refusals_only(driver, ["radius=20"])


def frame_of(driver):
    """The map's frame as the server drew it: x, y, width, height."""
    # One call, as the map may be replaced at any moment.
    return js(driver, """
        const rect = document.querySelector('#map rect.frame');
        return rect && ['x', 'y', 'width', 'height'].map(
            (a) => parseFloat(rect.getAttribute(a)));""")


def label_pixels(driver):
    """The height of the smallest name on the map, on the screen."""
    return js(driver, """
        const sizes = [...document.querySelectorAll(
            '#map text.label, #map text.centre-name')]
            .map((t) => t.getScreenCTM().a * parseFloat(
                t.getAttribute('font-size')));
        return sizes.length ? Math.min(...sizes) : null;""")


def map_moves_ask_for_new_extents(driver, url):
    """The wheel, the + button, a drag, the keyboard and two fingers move
    the map; each time the map of the new extent comes from the server."""
    driver.get(url + "?near=WICK&county=CAI&radius=25")
    wait_for(driver, "WICK's map", lambda d: frame_of(d) is not None)
    start = frame_of(driver)
    size = label_pixels(driver)
    check(size is not None and size >= 10.99, "names of %r pixels" % size)
    area = driver.find_element(By.ID, "map")
    check(area.rect["width"] >= driver.find_element(
        By.ID, "near-area").rect["width"] - 1, "the map is narrower than "
        "the page")
    webdriver.ActionChains(driver).scroll_from_origin(
        ScrollOrigin.from_element(area), 0, -300).perform()
    wait_for(driver, "the map zoomed in by the wheel", lambda d:
             frame_of(d) and frame_of(d)[2] < start[2] * 0.7)
    wheeled = frame_of(driver)
    driver.find_element(By.ID, "zoom-in").click()
    wait_for(driver, "the map zoomed in by +", lambda d: frame_of(d) and
             abs(frame_of(d)[2] - wheeled[2] / 1.5) < wheeled[2] * 0.02)
    zoomed = frame_of(driver)
    size = label_pixels(driver)
    check(size is None or size >= 10.99, "names of %r pixels" % size)
    # Dragged to the right, the map shows what lies further west.
    webdriver.ActionChains(driver).move_to_element(area) \
        .click_and_hold().move_by_offset(60, 0).move_by_offset(60, 0) \
        .release().perform()
    wait_for(driver, "the map dragged", lambda d: frame_of(d) and
             frame_of(d)[0] < zoomed[0] - zoomed[2] * 0.05)
    dragged = frame_of(driver)
    area.send_keys(Keys.ARROW_DOWN)
    wait_for(driver, "the map moved by the keyboard", lambda d: frame_of(d)
             and frame_of(d)[1] > dragged[1])
    # Two fingers drawn apart to three times their distance.
    moved = frame_of(driver)
    middle = js(driver, """
        const r = document.getElementById('map').getBoundingClientRect();
        return [r.left + r.width / 2, r.top + Math.min(r.height, 500) / 2];""")

    def touch(kind, spread):
        points = [] if spread is None else [
            {"x": middle[0] + side * spread, "y": middle[1], "id": n}
            for n, side in enumerate((-1, 1))]
        driver.execute_cdp_cmd("Input.dispatchTouchEvent",
                               {"type": kind, "touchPoints": points})
    touch("touchStart", 40)
    for spread in range(50, 130, 10):
        touch("touchMove", spread)
    touch("touchEnd", None)
    wait_for(driver, "the map zoomed in by two fingers", lambda d:
             frame_of(d) and abs(frame_of(d)[2] - moved[2] / 3) <
             moved[2] * 0.05)
    driver.find_element(By.ID, "zoom-reset").click()
    wait_for(driver, "the whole answer again", lambda d: frame_of(d) and
             abs(frame_of(d)[2] - start[2]) < start[2] * 0.001)


def cards_at_375_pixels(driver, url):
    """At 375 pixels a long table is a card a parish, no word in it needs
    breaking, and the forms and downloads come before it."""
    driver.get(url + "?near=BATH&county=SOM&radius=20")
    # The map arrives after the table and pushes what follows it down, so
    # the layout is read once both are there.
    wait_for(driver, "BATH's long table and its map", lambda d:
             len(rows_of(d)) > 100 and frame_of(d) is not None)
    check(js(driver, """return getComputedStyle(document.querySelector(
              '#near-table tbody tr')).display""") == "block",
          "a row is not a card")
    # With words that may not break at all, every word fits its line.
    overflowing = js(driver, """
        const cells = [...document.querySelectorAll('#near-table td')];
        for (const c of cells) c.style.overflowWrap = 'normal';
        const wide = cells.filter((c) => c.scrollWidth > c.clientWidth)
            .map((c) => c.textContent);
        for (const c of cells) c.style.overflowWrap = '';
        return wide;""")
    check(not overflowing, "cells whose words do not fit: %r" %
          overflowing[:5])
    # The tops in one call: the page may move between two calls.
    tops = js(driver, """
        return ['near-table', 'near-form', 'near-downloads', 'second-form']
            .map((id) => document.getElementById(id)
                 .getBoundingClientRect().top);""")
    for above, top in zip(["near-form", "near-downloads", "second-form"],
                          tops[1:]):
        check(top < tops[0], "%s is below the table (%r)" % (above, tops))


def neighbour_links(driver):
    """The neighbouring parishes listed, each as the text of its link, its
    address and the text of its line, read in one call."""
    return js(driver, """
        return [...document.querySelectorAll('#neighbours-list li')].map(
            (li) => [li.querySelector('a').textContent,
                     li.querySelector('a').getAttribute('href'),
                     li.textContent]);""")


def land_spots(driver):
    """Spots of the map round the centre, 3 to 6 km from it, where a
    click meets neither a dot nor a name: each as its grid position (km)
    and its offset from the middle of the map's box, read in one call."""
    return js(driver, """
        const box = document.getElementById('map');
        box.scrollIntoView({block: 'start'});
        const svg = box.querySelector('svg');
        const view = svg.querySelector('g.view');
        const centre = svg.querySelector('circle.centre');
        const rect = box.getBoundingClientRect();
        const ctm = view.getScreenCTM();
        const cx = parseFloat(centre.getAttribute('cx'));
        const cy = parseFloat(centre.getAttribute('cy'));
        const spots = [];
        for (const r of [3, 3.5, 4, 5, 6]) {
          for (let a = 0; a < 360; a += 15) {
            const p = svg.createSVGPoint();
            p.x = cx + r * Math.cos(a * Math.PI / 180);
            p.y = cy + r * Math.sin(a * Math.PI / 180);
            const s = p.matrixTransform(ctm);
            const x = Math.round(s.x);
            const y = Math.round(s.y);
            // Clear by a few pixels, whatever rounding the click meets.
            const clear = [[0, 0], [3, 0], [-3, 0], [0, 3], [0, -3]].every(
                ([ox, oy]) => {
                  const e = document.elementFromPoint(x + ox, y + oy);
                  return e && box.contains(e) && !e.closest('.hit, .hit-label');
                });
            if (!clear) continue;
            const q = svg.createSVGPoint();
            q.x = x;
            q.y = y;
            const grid = q.matrixTransform(ctm.inverse());
            spots.push([grid.x, -grid.y, x - (rect.left + rect.width / 2),
                        y - (rect.top + rect.height / 2)]);
          }
        }
        return spots;""")


def neighbours_and_clicks_on_land(driver, url, tool_bin, sample):
    """A parish's answer lists its neighbouring parishes, as the tool's
    neighbours answer does, each a link to its own answer; a click on the
    land away from the dots opens the parish whose area holds the spot: on
    land inland, the parish whose square's centre is nearest."""
    driver.get(url + "?near=BATH&county=SOM&radius=10")
    wait_for(driver, "BATH's neighbours and map", lambda d:
             neighbour_links(d) and frame_of(d) is not None)
    answer = json.loads(subprocess.run(
        [tool_bin, "neighbours", "BATH", "--county", "SOM", "--format",
         "json", "--file", sample], capture_output=True, check=True).stdout)
    expected = [p for p in answer["parishes"]
                if p["record"] != answer["centre"]["record"]]
    links = neighbour_links(driver)
    check([link[0] for link in links] == [p["name"] for p in expected],
          "the neighbours listed: %r" % links)
    check(all(p["county"] in link[2] for p, link in zip(expected, links)),
          "the neighbours' counties: %r" % links)
    for link in links:
        check("radius=10" in link[1] and "county=" in link[1] and
              link[1].startswith("/?near="), "a link to %r" % link[1])
    bordering = [p for p in expected if not p["shares_cell"]][0]
    driver.find_element(
        By.CSS_SELECTOR, "#neighbours-list li[data-record='%d'] a" %
        bordering["record"]).click()
    named = "%s, %s" % (bordering["name"], bordering["county"])
    wait_for(driver, "the page centred on " + named, lambda d:
             centre(d) == named and neighbour_links(d) and
             "radius=10" in d.current_url)
    driver.back()
    wait_for(driver, "BATH again", lambda d: centre(d) == "BATH, SOM" and
             neighbour_links(d) and frame_of(d) is not None)

    # The spot's parish, worked out here from the tool's answer round BATH:
    # every square within 10 miles is in it, and a spot 6 km from BATH has
    # no nearer square outside it. Inland, as BATH is, every spot is land.
    around = json.loads(subprocess.run(
        [tool_bin, "near", "BATH", "10", "--county", "SOM", "--format",
         "json", "--file", sample], capture_output=True, check=True).stdout)

    chosen = None
    for x, y, dx, dy in land_spots(driver):
        ranked = sorted(((p["grid_x"] + 0.5 - x) ** 2 +
                         (p["grid_y"] + 0.5 - y) ** 2, p["record"], p)
                        for p in around["parishes"])
        first, second = ranked[0][0] ** 0.5, ranked[1][0] ** 0.5
        # Clear of a border between two areas, and not BATH's own, so that
        # the click shows.
        if second - first > 0.3 and ranked[0][2]["record"] != \
                answer["centre"]["record"]:
            chosen = (dx, dy, ranked[0][2])
            break
    check(chosen is not None, "no spot of land clear of the dots and names")
    dx, dy, parish = chosen
    area = driver.find_element(By.ID, "map")
    webdriver.ActionChains(driver).move_to_element_with_offset(
        area, int(round(dx)), int(round(dy))).click().perform()
    named = "%s, %s" % (parish["name"], parish["county"])
    wait_for(driver, "the page centred on %s by a click on its land" % named,
             lambda d: centre(d) == named and
             "near=" + parish["name"].replace(" ", "+") in d.current_url)


def search_by_reference_and_county(driver, url):
    """A map reference in place of a name, and a search kept to one
    county."""
    driver.get(url)
    Select(driver.find_element(By.ID, "search-kind")).select_by_value("at")
    driver.find_element(By.ID, "search-name").send_keys(
        "ST 75 64", Keys.RETURN)
    wait_for(driver, "the parishes round ST 75 64", lambda d: centre(d) ==
             "ST 75 64" and any(r and r[0] == "BATH" for r in rows_of(d)))
    check("at=ST+75+64" in driver.current_url, driver.current_url)
    Select(driver.find_element(By.ID, "search-kind")).select_by_value(
        "exact")
    wait_for(driver, "the counties in the search", lambda d: len(
        d.find_elements(By.CSS_SELECTOR, "#search-county option")) > 10)
    Select(driver.find_element(By.ID, "search-county")).select_by_value("CAI")
    name = driver.find_element(By.ID, "search-name")
    name.clear()
    name.send_keys("WICK", Keys.RETURN)
    wait_for(driver, "WICK in CAI alone", lambda d: [
        r[:2] for r in rows_of(d, "find-table")] == [["WICK", "CAI (SCT)"]])


# A small tree, as a genealogy program writes one: a place of the sample
# twice, one abroad, one misspelt.
FAMILY_TREE = (
    "0 HEAD\n1 GEDC\n2 VERS 5.5.1\n1 CHAR UTF-8\n"
    "0 @I1@ INDI\n1 NAME John /Smith/\n"
    "1 BIRT\n2 DATE 1 JAN 1800\n2 PLAC Freshford, Somerset, England\n"
    "1 BURI\n2 PLAC Boston, Massachusetts, USA\n"
    "0 @I2@ INDI\n1 NAME Mary /Jones/\n"
    "1 BIRT\n2 PLAC Freshfrd, Somerset\n"
    "1 DEAT\n2 PLAC Freshford, Somerset, England\n"
    "0 @F1@ FAM\n1 HUSB @I1@\n1 WIFE @I2@\n"
    "1 MARR\n2 PLAC Durham, Co. Durham\n"
    "0 TRLR\n")


def tree_rows(driver):
    return rows_of(driver, "tree-table")


def family_tree(driver, url, tool_bin, sample, work, downloads):
    """A tree chosen on this computer is sent, its places shown in the
    table and on the map; a click on a dot opens that parish's radius
    answer; every download, the tree with positions among them, is what
    the tool writes."""
    path = os.path.join(work, "smith.ged")
    with open(path, "w", encoding="utf-8") as f:
        f.write(FAMILY_TREE)
    driver.get(url)
    driver.find_element(By.ID, "tree-file").send_keys(path)
    driver.find_element(By.CSS_SELECTOR, "#tree-form button").click()
    wait_for(driver, "the tree's four places", lambda d: len(tree_rows(d)) == 4,
             lambda d: "%r" % tree_rows(d))
    rows = {r[0]: r for r in tree_rows(driver)}
    check(set(rows) == {"Freshford, Somerset, England",
                        "Boston, Massachusetts, USA", "Freshfrd, Somerset",
                        "Durham, Co. Durham"}, "the places: %r" % rows)
    freshford = rows["Freshford, Somerset, England"]
    check(freshford[1] == "2" and "FRESHFORD" in freshford,
          "Freshford's row: %r" % freshford)
    summary = driver.find_element(By.ID, "tree-summary").text
    check("smith.ged" in summary, "the summary: " + summary)

    # Its dot on the map opens what lies around it.
    record = tool_record(tool_bin, sample, "FRESHFORD", "SOM")
    hit = wait_for(driver, "FRESHFORD's dot on the tree's map", lambda d: js(
        d, "return document.querySelector("
           "'#tree-map circle.hit[data-record=\"' + arguments[0] + '\"]')",
        str(record)))
    driver.execute_script("arguments[0].scrollIntoView({block: 'center'})",
                          hit)
    webdriver.ActionChains(driver).move_to_element(hit).click().perform()
    wait_for(driver, "the page centred on FRESHFORD",
             lambda d: centre(d) == "FRESHFORD, SOM" and
             "near=FRESHFORD" in d.current_url,
             lambda d: "%s at %s" % (centre(d), d.current_url))

    # The downloads are the tool's answers to the same file.
    for fmt, suffix in [("gedcom", ".ged"), ("csv", ".csv"),
                        ("text", ".txt"), ("json", ".json"),
                        ("geojson", ".geojson"),
                        ("geojsonseq", ".geojsons"), ("svg", ".svg")]:
        before = set(os.listdir(downloads))
        driver.find_element(
            By.CSS_SELECTOR, "#tree-downloads a[data-format=%s]" % fmt).click()
        wait_for(driver, "the %s download" % fmt, lambda d: [
            n for n in os.listdir(downloads)
            if n.endswith(suffix) and n not in before])
        files = [n for n in settled_download(downloads, suffix)
                 if n not in before]
        check(len(files) == 1, "downloaded: %r" % files)
        with open(os.path.join(downloads, files[0]), "rb") as f:
            downloaded = f.read()
        expected = subprocess.run(
            [tool_bin, "places", path, "--format", fmt, "--file", sample],
            capture_output=True).stdout
        check(downloaded == expected,
              "the %s download differs from the tool's:\n%s\n---\n%s"
              % (fmt, downloaded.decode(errors="replace"),
                 expected.decode(errors="replace")))


def run(web_bin, tool_bin, sample, screenshot):
    work = tempfile.mkdtemp(prefix="velmoran-browser-")
    downloads = os.path.join(work, "downloads")
    os.mkdir(downloads)
    gazetteer = gazetteer_copy(sample, work)
    server, url = start_server(web_bin, gazetteer)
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
            r and r[0] == "THURSO" for r in rows_of(d)) and
            "radius=25" in d.current_url,
            lambda d: "%s at %s" % (rows_of(d), d.current_url))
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
        table = rows_of(driver)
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
                 lambda d: centre(d) == "WICK, CAI" and rows_of(d) == table,
                 lambda d: "%s: %s" % (centre(d), rows_of(d)))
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
                 lambda d: centre(d) == "WICK, CAI" and rows_of(d) == table,
                 lambda d: "%s: %s" % (centre(d), rows_of(d)))

        # The answers that can be trusted and the map that moves, a step
        # each.
        shared_square_opens_its_own(driver, url, tool_bin, gazetteer)
        refused_radius_clears_the_answer(driver, url)
        damaged_file_is_refused(driver, url, gazetteer)
        map_moves_ask_for_new_extents(driver, url)
        if CELLS:
            neighbours_and_clicks_on_land(driver, url, tool_bin, gazetteer)
        else:
            print("a build without parish cells: no neighbours, no clicks on "
                  "land")
        search_by_reference_and_county(driver, url)
        family_tree(driver, url, tool_bin, gazetteer, work, downloads)
        driver.get(state)

        # At 375 pixels wide nothing scrolls sideways.
        driver.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
            "width": 375, "height": 800, "deviceScaleFactor": 1,
            "mobile": True})
        driver.refresh()
        wait_for(driver, "the answer at 375 pixels",
                 lambda d: rows_of(d) == table and dot_at(d, 311, 968))
        widths = driver.execute_script(
            "return [document.documentElement.scrollWidth,"
            " document.documentElement.clientWidth, window.innerWidth]")
        check(widths[1] == 375, "the window is not 375 wide: %r" % widths)
        check(widths[0] <= widths[1],
              "sideways scrolling at 375 pixels: %r" % widths)
        cards_at_375_pixels(driver, url)

        refusals_only(driver, [])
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
          "distance, Chapman codes, reload, a shared square, refusals, a "
          "damaged file, moves of the map, neighbours and clicks on land, "
          "search by reference and county, a family tree, "
          "375 pixels, no console error")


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
    CELLS = server_has_cells(sys.argv[1])
    run(sys.argv[1], sys.argv[2], sys.argv[3],
        sys.argv[4] if len(sys.argv) == 5 else None)

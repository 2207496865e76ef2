#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The trainee's page in a real browser against a real class server.

A headless chromium, driven through chromedriver, joins a class of the
built morvika-class on the loopback, presses Start, comes back after a
reload by the token it kept, opens the pump's menu by mouse and chooses
"Starta", watches the pump's speed label climb, sets V2's travel-time
constant through the dialog by touch, and reads the end notice. The
lesson then ends on a condition, so the plant stands still at a known
step: its picture on the page (the calls the page replayed, and colours of
its canvas where the window draws its symbols) must be the operator
window's for the same step and commands, as window_picture draws it: the
same calls, in an order that may differ only where the window drew a label
again that its neighbour may have touched.

  trainee_page_browser_test.py MORVIKA_CLASS WINDOW_PICTURE [--screenshot FILE]

--screenshot makes the README's picture of the page, with the pump just
started: the browser then has one device pixel to the CSS pixel, too few
for the check of the canvas's colours, which is left out.

Exits 0 when every check holds, 1 when one fails, 77 (skipped) when
chromium, chromedriver or selenium is missing. A watchdog ends the test
and every process it started after LIMIT_S seconds, whatever hangs.
"""

import json
import os
import select
import signal
import subprocess
import sys
import tempfile
import time

LIMIT_S = 240
WAIT_S = 60
CODE = "135790"
W, H = 790, 571

LESSON = """format = 1
title = "Page test"
description = "Start the pump, then set the travel time of V2 to 0.7."
pass_mark = 50
show_score = true

[[event]]
at = "0:01"
message = "Start the pump <now>."

[[check]]
name = "Pump running at the end"
name_sv = "Pumpen går vid slutet"
weight = 1.5
kind = "end"
condition = "P1.speed > 0.99"

[end]
when = "V2.gt > 0.65 and P1.speed > 0.99"
at = "5:00"
"""

try:
    from selenium import webdriver
    from selenium.common.exceptions import WebDriverException
    from selenium.webdriver.chrome.service import Service
    from selenium.webdriver.common.actions.action_builder import ActionBuilder
    from selenium.webdriver.common.actions.pointer_input import PointerInput
    from selenium.webdriver.common.actions import interaction
    from selenium.webdriver.common.action_chains import ActionChains
    from selenium.webdriver.common.by import By
    from selenium.webdriver.common.keys import Keys
except ImportError:
    print("skipped: python3-selenium is not installed")
    sys.exit(77)

CHROMIUM = "/usr/bin/chromium"
CHROMEDRIVER = "/usr/bin/chromedriver"


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print("ok:", what, flush=True)


def wait_for(what, holds, seconds=WAIT_S, every=0.05):
    deadline = time.monotonic() + seconds
    while True:
        value = holds()
        if value:
            print("ok:", what, flush=True)
            return value
        if time.monotonic() > deadline:
            raise Failed("timed out waiting: " + what)
        time.sleep(every)


def descendants(pid):
    """Every process below `pid`, from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as stat:
                fields = stat.read().rsplit(")", 1)[1].split()
            children.setdefault(int(fields[1]), []).append(int(entry))
        except (OSError, IndexError):
            continue
    found, todo = [], [pid]
    while todo:
        for child in children.get(todo.pop(), []):
            found.append(child)
            todo.append(child)
    return found


def kill_started():
    """Ends every process this test started (its descendants), by id."""
    for pid in descendants(os.getpid()):
        try:
            os.kill(pid, signal.SIGKILL)
        except OSError:
            pass


def on_watchdog(signum, frame):
    print(f"FAILED: the test took longer than {LIMIT_S} s", flush=True)
    kill_started()
    os._exit(1)


def start_server(program, folder):
    lesson = os.path.join(folder, "lesson.toml")
    with open(lesson, "w") as f:
        f.write(LESSON)
    results = os.path.join(folder, "results")
    server = subprocess.Popen(
        [program, "--listen", "127.0.0.1:0", "--code", CODE, "--lesson", lesson,
         "--results", results],
        stdout=subprocess.PIPE, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL)
    deadline = time.monotonic() + WAIT_S
    seen = b""
    while time.monotonic() < deadline:
        ready, _, _ = select.select([server.stdout], [], [], 1.0)
        if not ready:
            continue
        line = server.stdout.readline()
        if not line:
            break
        seen += line
        marker = b"listening on 127.0.0.1:"
        if marker in line:
            return server, int(line.split(marker)[1].strip()), results
    raise Failed("the server did not start: " + seen.decode(errors="replace"))


def start_browser(folder, device_scale):
    options = webdriver.ChromeOptions()
    options.binary_location = CHROMIUM
    for argument in ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage",
                     "--no-first-run", "--disable-extensions", "--lang=en-GB",
                     "--window-size=1280,900",
                     # Three device pixels to the CSS pixel: a picture pixel
                     # covers at least one whole device pixel of the canvas.
                     "--force-device-scale-factor=%d" % device_scale,
                     "--user-data-dir=" + os.path.join(folder, "profile")]:
        options.add_argument(argument)
    if os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("prefs", {"intl.accept_languages": "en-GB,en"})
    service = Service(CHROMEDRIVER, log_path=os.path.join(folder, "chromedriver.log"))
    driver = webdriver.Chrome(service=service, options=options)
    driver.set_page_load_timeout(WAIT_S)
    driver.set_script_timeout(WAIT_S)
    return driver


def replayed(driver):
    return driver.execute_script("return window.morvikaPage.replayed();")


def settled(driver):
    """The replayed calls once the page has drawn all it was sent."""
    return driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "requestAnimationFrame(() => requestAnimationFrame(() =>"
        " done(window.morvikaPage.replayed())));")


def label(calls, prefix, near):
    """The number of the label starting with `prefix` nearest `near`."""
    best = None
    for call in calls:
        if call[0] == "t" and call[5].startswith(prefix):
            distance = abs(call[3] - near[0]) + abs(call[4] - near[1])
            if best is None or distance < best[0]:
                best = (distance, float(call[5][len(prefix):]))
    return None if best is None else best[1]


def text_position(calls, text):
    for call in calls:
        if call[0] == "t" and call[5] == text:
            return call[3], call[4]
    raise Failed("no text " + text + " on the page")


def canvas_point(driver, x, y):
    """The offset from the canvas's centre, in CSS pixels, of picture (x, y)."""
    scale = driver.execute_script("return window.morvikaPage.scale();")
    canvas = driver.find_element(By.ID, "canvas")
    return canvas, (x + 0.5) * scale - canvas.size["width"] / 2, \
        (y + 0.5) * scale - canvas.size["height"] / 2


def menu_items(driver):
    menu = driver.find_element(By.ID, "menu")
    if not menu.is_displayed():
        return None
    return [b.text for b in menu.find_elements(By.TAG_NAME, "button")]


def press_menu_item(driver, text, touch):
    button = next(b for b in driver.find_element(By.ID, "menu").find_elements(By.TAG_NAME, "button")
                  if b.text == text)
    tap(driver, button, touch)


def tap(driver, element, touch, dx=0, dy=0):
    if not touch:
        ActionChains(driver).move_to_element_with_offset(element, int(dx), int(dy)).click().perform()
        return
    actions = ActionBuilder(driver, mouse=PointerInput(interaction.POINTER_TOUCH, "finger"))
    actions.pointer_action.move_to(element, int(dx), int(dy)).pointer_down().pointer_up()
    actions.perform()


def drop_and_rejoin(driver, port):
    """The connection cut from outside, as a Wi-Fi drop would: the page
    rejoins by itself."""
    try:
        cut = subprocess.run(["ss", "-K", "dst", "127.0.0.1", "dport", "=", str(port)],
                             capture_output=True, timeout=WAIT_S)
    except (OSError, subprocess.TimeoutExpired) as error:
        print("not checked: a dropped connection (%s)" % error)
        return
    connection = driver.find_element(By.ID, "connection")
    deadline = time.monotonic() + 10
    while "Connection lost" not in connection.text:
        if time.monotonic() > deadline:
            # ss closes sockets only where the kernel lets it.
            if cut.returncode == 0:
                raise Failed("the page did not see its connection cut")
            print("not checked: a dropped connection (ss -K: %s)"
                  % cut.stderr.decode(errors="replace").strip())
            return
        time.sleep(0.02)
    print("ok: the page tells of the connection lost:", connection.text)
    wait_for("the page rejoins by itself",
             lambda: connection.text == "" and driver.execute_script(
                 "return window.morvikaPage.joined();"))


def fits(driver):
    """The canvas fits a laptop's screen with the panel beside it, and a
    tablet's upright with the panel below, keeping the picture's aspect."""
    for width, height, beside in [(1366, 768, True), (768, 1024, False)]:
        driver.set_window_size(width, height)

        def laid_out():
            box = driver.execute_script("""
                const c = document.getElementById('canvas').getBoundingClientRect();
                const p = document.getElementById('panel').getBoundingClientRect();
                return [c.left, c.top, c.right, c.bottom, p.left, p.top,
                        window.innerWidth, window.innerHeight];""")
            left, top, right, bottom, panel_left, panel_top, room_w, room_h = box
            aspect = (right - left) / (bottom - top)
            return (right <= room_w and bottom <= room_h and abs(aspect - W / H) < 0.01
                    and (panel_left >= right if beside else panel_top >= bottom)
                    and (right - left) > 0.5 * (room_w if not beside else room_w / 2))
        wait_for("the page fits %d x %d, the panel %s" % (width, height,
                 "beside" if beside else "below"), laid_out, seconds=10)


def run(program, window_picture, screenshot):
    # A name with markup in it must show as the very text; the README's
    # picture shows a plain one.
    name = "Anna" if screenshot else "Anna <b>&amp;"
    folder = tempfile.mkdtemp(prefix="morvika-page-")
    server, port, results = start_server(program, folder)
    driver = start_browser(folder, 1 if screenshot else 3)
    try:
        driver.get(f"http://127.0.0.1:{port}/")
        check(driver.title == "Morvika – trainee", "the page is served, in English")
        driver.find_element(By.NAME, "code").send_keys(CODE)
        driver.find_element(By.NAME, "name").send_keys(name, Keys.ENTER)
        wait_for("Enter in the name field joins",
                 lambda: driver.find_element(By.ID, "class-view").is_displayed())
        check(driver.find_element(By.ID, "trainee").text == name,
              "the name is shown as text, not as markup")
        wait_for("the briefing with Start",
                 lambda: driver.find_element(By.ID, "start").is_displayed())
        check(driver.find_element(By.ID, "briefing-title").text == "Page test",
              "the briefing's title")
        calls = wait_for("the plant's picture", lambda: len(replayed(driver)) > 100 and replayed(driver))
        check(label(calls, "speed : ", (440, 475)) == 0.0, "the pump stands in the briefing")

        driver.find_element(By.ID, "start").click()
        wait_for("Start runs the plant",
                 lambda: not driver.find_element(By.ID, "briefing").is_displayed())
        wait_for("the plant clock runs",
                 lambda: driver.find_element(By.ID, "clock").text not in ("", "0:00"))

        driver.refresh()
        wait_for("a reload comes back to the plant by the token kept",
                 lambda: driver.find_element(By.ID, "class-view").is_displayed()
                 and driver.find_element(By.ID, "trainee").text == name)
        check(not driver.find_element(By.ID, "join-view").is_displayed(), "without the join form")
        calls = wait_for("the picture again", lambda: len(replayed(driver)) > 100 and replayed(driver))
        messages = wait_for("the lesson's message, once after the reload", lambda: [
            m.text for m in driver.find_elements(By.CSS_SELECTOR, "#messages li")])
        check(messages == ["Start the pump <now>."], "the message as text: %s" % messages)
        drop_and_rejoin(driver, port)

        # The pump by mouse: its symbol is the circle.
        ellipse = next(c for c in calls if c[0] == "e")
        px, py = ellipse[2] + ellipse[4] // 2, ellipse[3] + ellipse[5] // 2
        canvas, dx, dy = canvas_point(driver, px, py)
        tap(driver, canvas, False, dx, dy)
        items = wait_for("the pump's menu", lambda: menu_items(driver))
        check(items == ["Starta", "Stoppa", "Gtidskonst"], "the pump's menu items: %s" % items)
        scale = driver.execute_script("return window.morvikaPage.scale();")
        menu = driver.find_element(By.ID, "menu")
        check(abs(menu.location["x"] - canvas.location["x"] - (px - 20) * scale) <= 2 and
              abs(menu.location["y"] - canvas.location["y"] - (py - 60) * scale) <= 2,
              "the menu stands where the window puts it")
        # The page itself notes every speed it draws, however slowly this
        # test is served under load.
        driver.execute_script("""
            window.speedsSeen = [];
            setInterval(() => {
              for (const call of window.morvikaPage.replayed()) {
                if (call[0] === 't' && call[5].startsWith('speed : ')) {
                  const value = Number(call[5].slice(8));
                  const seen = window.speedsSeen;
                  if (seen.length === 0 || seen[seen.length - 1] !== value) seen.push(value);
                }
              }
            }, 10);""")
        press_menu_item(driver, "Starta", False)
        speeds = wait_for("the pump's speed label climbs to 1.0", lambda: (lambda seen: seen and
                          seen[-1] >= 1.0 and seen)(driver.execute_script(
                              "return window.speedsSeen;")))
        check(speeds == sorted(speeds) and any(0.0 < s < 1.0 for s in speeds),
              "through values between: %s" % speeds)
        if screenshot:
            driver.save_screenshot(screenshot)

        # V2 by touch: its name stands 5 left of and 30 above its position.
        nx, ny = text_position(replayed(driver), "V2")
        canvas, dx, dy = canvas_point(driver, nx + 5, ny + 30)
        tap(driver, canvas, True, dx, dy)
        items = wait_for("the valve's menu by touch", lambda: menu_items(driver))
        check(items == ["Öppna", "Stäng", "Gtidkonst"], "the valve's menu items: %s" % items)
        press_menu_item(driver, "Gtidkonst", True)
        dialog = driver.find_element(By.ID, "dialog")
        wait_for("the travel-time dialog", dialog.is_displayed)
        check("Ändra gångtidskonstant" in dialog.text, "the dialog's title")
        field = driver.find_element(By.ID, "gt")
        check(field.get_attribute("value") == "0.5", "the field shows V2's constant, one decimal")
        for _ in range(2):
            tap(driver, driver.find_element(By.ID, "gt-up"), True)
        check(field.get_attribute("value") == "0.7", "two steps up give 0.7")
        tap(driver, driver.find_element(By.ID, "gt-ok"), True)

        wait_for("the end notice", lambda: driver.find_element(By.ID, "end").is_displayed())
        score = driver.find_element(By.ID, "end-score").text
        check(score.startswith("Score: 100 %") and "passed" in score, "the score: " + score)
        check("Pump running at the end: 1.5 of 1.5 points" in
              driver.find_element(By.ID, "end-checks").text, "the checks")

        # The plant stands still now; its picture against the window's.
        csv = os.path.join(results, "class.csv")
        wait_for("the results", lambda: os.path.exists(csv))
        with open(csv, encoding="utf-8") as f:
            row = f.read().splitlines()[1].split(",")
        step, solution = int(row[3]), os.path.join(results, row[1])
        page_calls = settled(driver)
        window = json.loads(subprocess.run([window_picture, str(step), solution], check=True,
                                           capture_output=True, timeout=WAIT_S).stdout)
        check(any(c[0] == "t" and c[5] == "gt : 0.7" for c in page_calls), "V2's gt label reads 0.7")
        # The same calls; their order may differ where the window drew a label
        # again that a neighbour's overdrawn text may have touched, which the
        # page's picture, holding each label apart, has no need to.
        check(sorted(map(json.dumps, page_calls)) == sorted(map(json.dumps, window["calls"])),
              "the page replayed the window's drawing calls for step %d (%d calls)"
              % (step, len(page_calls)))
        wrong = driver.execute_script("""
            const canvas = document.getElementById('canvas');
            const k = canvas.width / 790;
            const context = canvas.getContext('2d');
            const wrong = [];
            for (const [x, y, colour] of arguments[0]) {
              const cx = Math.floor((x + 0.5) * k), cy = Math.floor((y + 0.5) * k);
              const data = context.getImageData(cx - 1, cy - 1, 3, 3).data;
              let found = false;
              for (let i = 0; i < data.length; i += 4) {
                const rgb = (data[i] << 16) | (data[i + 1] << 8) | data[i + 2];
                found = found || rgb === colour;
              }
              if (!found) wrong.push([x, y, colour]);
            }
            return wrong;""", window["pixels"])
        check(screenshot or (len(window["pixels"]) > 50 and not wrong),
              "the canvas has the window's colours at %d points; wrong at %s"
              % (len(window["pixels"]), wrong))
        # The same page in Swedish, as a browser asking for it gets it: it
        # rejoins by the token the tab kept.
        agent = driver.execute_script("return navigator.userAgent;")
        driver.execute_cdp_cmd("Emulation.setUserAgentOverride",
                               {"userAgent": agent, "acceptLanguage": "sv-SE,sv;q=0.9"})
        driver.refresh()
        check(driver.title == "Morvika – elev", "the page in Swedish")
        wait_for("the end notice in Swedish",
                 lambda: "av 1,5 poäng" in driver.find_element(By.ID, "end-checks").text)
        check(driver.find_element(By.ID, "end-score").text == "Resultat: 100 % (godkänt)",
              "the score in Swedish: " + driver.find_element(By.ID, "end-score").text)
        check("Pumpen går vid slutet: 1,5 av 1,5 poäng" in
              driver.find_element(By.ID, "end-checks").text,
              "the check's Swedish name, numbers with a decimal comma")
        fits(driver)
        errors = [e for e in driver.get_log("browser")
                  if e["level"] == "SEVERE" and "favicon.ico" not in e["message"]]
        check(not errors, "no errors in the page: %s" % errors)
        # The class ends: the page says so rather than that its connection
        # was lost.
        server.terminate()
        server.wait(timeout=WAIT_S)
        wait_for("the class's end told on the page",
                 lambda: driver.find_element(By.ID, "connection").text.startswith(
                     "Klassen har avslutats."))
    finally:
        try:
            driver.quit()
        except WebDriverException:
            pass
        server.terminate()
        try:
            server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            pass
        kill_started()


def main():
    arguments = sys.argv[1:]
    screenshot = None
    if "--screenshot" in arguments:
        at = arguments.index("--screenshot")
        screenshot = arguments[at + 1]
        del arguments[at:at + 2]
    if len(arguments) != 2:
        print(__doc__)
        return 2
    for needed in (CHROMIUM, CHROMEDRIVER):
        if not os.access(needed, os.X_OK):
            print("skipped: " + needed + " is not installed")
            return 77
    signal.signal(signal.SIGALRM, on_watchdog)
    signal.alarm(LIMIT_S)
    try:
        run(arguments[0], arguments[1], screenshot)
    except Failed as failure:
        print("FAILED:", failure, flush=True)
        return 1
    print("1 passed, 0 failed")
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Morvika developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""A trainee in a real browser, for the Class tab's test: a headless
chromium joins the class at PORT with CODE as NAME on the trainee page,
clicks the pump and chooses "Starta", and waits for the page's speed label
to reach 1.0; it then prints "started" and stays in the class until its
standard input is closed (the test's end, or the test's death), then quits.

  class_tab_browser_trainee.py PORT CODE NAME

Exits 0 once it left the class in order, 1 when a step fails, 77 (skipped)
when chromium, chromedriver or selenium is missing. A watchdog ends it and
every process it started after the trainee page test's limit.
"""

import os
import signal
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "classroom"))

import trainee_page_browser_test as page  # noqa: E402  (exits 77 without selenium)
from selenium.common.exceptions import WebDriverException  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402
from selenium.webdriver.common.keys import Keys  # noqa: E402


def run(port, code, name):
    folder = tempfile.mkdtemp(prefix="morvika-class-tab-")
    driver = page.start_browser(folder, 1)
    try:
        driver.get(f"http://127.0.0.1:{port}/")
        driver.find_element(By.NAME, "code").send_keys(code)
        driver.find_element(By.NAME, "name").send_keys(name, Keys.ENTER)
        page.wait_for("joined", lambda: driver.find_element(By.ID, "class-view").is_displayed())
        calls = page.wait_for("the plant's picture",
                              lambda: len(page.replayed(driver)) > 100 and page.replayed(driver))
        # The pump's symbol is the circle.
        ellipse = next(c for c in calls if c[0] == "e")
        px, py = ellipse[2] + ellipse[4] // 2, ellipse[3] + ellipse[5] // 2
        canvas, dx, dy = page.canvas_point(driver, px, py)
        page.tap(driver, canvas, False, dx, dy)
        page.wait_for("the pump's menu", lambda: page.menu_items(driver))
        page.press_menu_item(driver, "Starta", False)
        page.wait_for("the pump's speed label at 1.0",
                      lambda: (page.label(page.replayed(driver), "speed : ", (440, 475)) or 0) >= 1.0)
        print("started", flush=True)
        sys.stdin.read()
    finally:
        try:
            driver.quit()
        except WebDriverException:
            pass
        page.kill_started()


def main():
    if len(sys.argv) != 4:
        print(__doc__)
        return 2
    for needed in (page.CHROMIUM, page.CHROMEDRIVER):
        if not os.access(needed, os.X_OK):
            print("skipped: " + needed + " is not installed")
            return 77
    signal.signal(signal.SIGALRM, page.on_watchdog)
    signal.alarm(page.LIMIT_S)
    try:
        run(int(sys.argv[1]), sys.argv[2], sys.argv[3])
    except page.Failed as failure:
        print("FAILED:", failure, flush=True)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""The score table page in a real browser: headless Chromium through Selenium opens the game's
submission address on the real server (run as nobody on a free loopback port), reads the row,
its mark and the French line as shown, checks that the page fits a phone and a desktop
without sideways scrolling, and runs the axe-core accessibility engine inside the page, which
must report no violation. Screenshots are saved in the folder given.

Usage: browser_check.py PROGRAM AXE_JS SCREENSHOT_FOLDER"""

import os
import shutil
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "http"))
from scores_harness import (Server, check, check_value, private_folder, request,  # noqa: E402
                            submission)
from selenium import webdriver  # noqa: E402
from selenium.webdriver.chrome.service import Service  # noqa: E402
from selenium.webdriver.common.by import By  # noqa: E402

PROGRAM, AXE, SHOTS = (os.path.abspath(a) for a in sys.argv[1:4])


def browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage",
                 "--lang=fr", "--no-first-run", "--disable-extensions"):
        options.add_argument(flag)
    return webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)


def axe_violations(driver):
    with open(AXE, encoding="utf-8") as f:
        driver.execute_script(f.read())
    result = driver.execute_async_script(
        "const done = arguments[arguments.length - 1];"
        "axe.run(document, {resultTypes: ['violations']})"
        ".then(r => done(r.violations.map(v => v.id + ': ' + v.help + ' ' +"
        " v.nodes.map(n => n.target.join(' ')).join(', '))))"
        ".catch(e => done(['axe failed: ' + e]));")
    return result


def main():
    os.makedirs(SHOTS, exist_ok=True)
    folder = private_folder("vantu-browser-")
    server = Server(PROGRAM, os.path.join(folder, "scores.sqlite"))
    driver = browser()
    try:
        for i, (nickname, score) in enumerate([("Lea", 900), ("Tom", 700), ("Max", 700)]):
            check_value("fill", request(server.port, submission(nickname, score)).status, 200)
        driver.set_page_load_timeout(20)
        driver.set_script_timeout(30)
        for name, width, height in [("phone", 390, 844), ("desktop", 1280, 800)]:
            driver.set_window_size(width, height)
            # The address the game opens, typed into the browser as the game's opener does.
            driver.get(f"http://127.0.0.1:{server.port}{submission('abc', 800)}")
            check_value("lang", driver.find_element(By.TAG_NAME, "html").get_attribute("lang"),
                        "fr")
            line = driver.find_element(By.CSS_SELECTOR, "p[role=status]").text
            expected = ("Score enregistré : 800. Ton rang : 2e." if name == "phone" else
                        "Meilleur score gardé : 800 ; ce score de 800 ne le dépasse pas. "
                        "Ton rang : 2e.")
            check_value(f"{name}: French line", line, expected)
            marked = driver.find_elements(By.CSS_SELECTOR, "tr.toi")
            check_value(f"{name}: one marked row", len(marked), 1)
            cells = [c.text for c in marked[0].find_elements(By.CSS_SELECTOR, "td, th")]
            check_value(f"{name}: the marked row", cells[:3], ["2", "abc (toi)", "800"])
            headers = [h.text for h in driver.find_elements(By.CSS_SELECTOR, "thead th")]
            check_value(f"{name}: header cells", headers, ["Rang", "Pseudo", "Score", "Date"])
            ranks = [r.find_element(By.TAG_NAME, "td").text
                     for r in driver.find_elements(By.CSS_SELECTOR, "tbody tr")]
            check_value(f"{name}: ranks", ranks, ["1", "2", "3", "3"])
            background = driver.execute_script(
                "return getComputedStyle(document.documentElement).backgroundColor")
            check_value(f"{name}: the game's background", background, "rgb(71, 99, 122)")
            sideways = driver.execute_script(
                "return document.documentElement.scrollWidth - "
                "document.documentElement.clientWidth")
            check(f"{name}: fits without sideways scrolling", sideways <= 0, sideways)
            driver.save_screenshot(os.path.join(SHOTS, f"scores-{name}.png"))
            violations = axe_violations(driver)
            check_value(f"{name}: axe-core violations", violations, [])
            print(f"ok {name}: row, mark, French line, no axe-core violation", flush=True)
        # A refusal is a page of its own, in French, and as accessible.
        driver.get(f"http://127.0.0.1:{server.port}/vantu1_top20.php?abc&800&1")
        check("refusal line", "numéro de contrôle" in
              driver.find_element(By.CSS_SELECTOR, "p[role=status]").text)
        check_value("refusal: axe-core violations", axe_violations(driver), [])
        print("ok refusal page", flush=True)
    finally:
        driver.quit()
        server.close()
        shutil.rmtree(folder, ignore_errors=True)
    print("all browser checks passed")


if __name__ == "__main__":
    main()

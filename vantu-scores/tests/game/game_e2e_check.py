#!/usr/bin/env python3
"""End to end: the real game under a private Xvfb, pointed at the real score table server (run
as nobody on a free loopback port) by the player's own vantu_server.ini. A nickname is typed,
the score page reached and "Soumettre le score sur le net" clicked; the system's opener
(xdg-open, with the player's default http handler set to a headless Chromium) opens the
address, and the table then holds the nickname and its score.

Usage: game_e2e_check.py SERVER_PROGRAM GAME_PROGRAM"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "http"))
from scores_harness import Server, check, private_folder, request  # noqa: E402

SERVER, GAME = (os.path.abspath(a) for a in sys.argv[1:3])
NICKNAME = "Joueur_e2e"


def free_display():
    for number in range(150, 250):
        if not os.path.exists(f"/tmp/.X11-unix/X{number}") and \
                not os.path.exists(f"/tmp/.X{number}-lock"):
            return f":{number}"
    raise RuntimeError("no free X display")


def xdotool(env, *args):
    return subprocess.run(["xdotool", *args], env=env, capture_output=True, text=True,
                          timeout=30).stdout.split()


def wait_for(what, condition, seconds=20):
    deadline = time.time() + seconds
    while time.time() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.2)
    raise AssertionError(f"timed out waiting for {what}")


def main():
    home = tempfile.mkdtemp(prefix="vantu-e2e-")
    folder = private_folder("vantu-e2e-table-")
    server = Server(SERVER, os.path.join(folder, "scores.sqlite"))
    display = free_display()
    xvfb = subprocess.Popen(["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    game = None
    try:
        config = os.path.join(home, "config")
        data = os.path.join(home, "data")
        os.makedirs(os.path.join(config, "Vantu_1"))
        os.makedirs(os.path.join(data, "applications"))
        with open(os.path.join(config, "Vantu_1", "vantu_server.ini"), "w") as f:
            f.write(f"ScoreHost=127.0.0.1:{server.port}\r\n")
        # The player's opener for http: a headless browser that loads the page and keeps it.
        opener = os.path.join(home, "headless-open")
        with open(opener, "w") as f:
            f.write("#!/bin/sh\n"
                    f"exec chromium --headless=new --no-sandbox --disable-gpu --no-first-run "
                    f"--user-data-dir={home}/browser --dump-dom \"$1\" > {home}/opened.html "
                    "2>/dev/null\n")
        os.chmod(opener, 0o755)
        with open(os.path.join(data, "applications", "vantu-headless.desktop"), "w") as f:
            f.write("[Desktop Entry]\nType=Application\nName=Headless browser\n"
                    f"Exec={opener} %u\nMimeType=x-scheme-handler/http;\nNoDisplay=true\n")
        with open(os.path.join(config, "mimeapps.list"), "w") as f:
            f.write("[Default Applications]\nx-scheme-handler/http=vantu-headless.desktop\n")
        # The game runs from a folder of its own, so its profile lands there.
        game_folder = os.path.join(home, "game")
        os.makedirs(game_folder)
        shutil.copy2(GAME, game_folder)
        env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": home, "DISPLAY": display,
               "XDG_CONFIG_HOME": config, "XDG_DATA_HOME": data,
               "XDG_DATA_DIRS": data + ":/usr/share", "XDG_RUNTIME_DIR": home,
               "QT_QPA_PLATFORM": "xcb", "LANG": "C.UTF-8"}
        wait_for("Xvfb", lambda: os.path.exists(f"/tmp/.X11-unix/X{display[1:]}"))
        game = subprocess.Popen([os.path.join(game_folder, os.path.basename(GAME))], env=env,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        first = wait_for("the nickname page",
                         lambda: xdotool(env, "search", "--onlyvisible", "--name", "Vantu v1"))
        xdotool(env, "windowfocus", "--sync", first[0])
        xdotool(env, "type", "--delay", "20", NICKNAME)
        xdotool(env, "key", "Return")

        def score_page():
            shown = xdotool(env, "search", "--onlyvisible", "--name", "Vantu v1")
            return first[0] not in shown and shown

        page = wait_for("the score page in place of the nickname page", score_page)

        def recorded():
            entries = json.loads(request(server.port, "/top20.json").body)["entries"]
            return [e for e in entries if e["nickname"] == NICKNAME]

        # The centre of "Soumettre le score sur le net" (4740 by 570 twips at 3330,5730). On a
        # loaded machine the page may take a moment to take clicks; a second click of the same
        # score changes nothing in the table.
        rows = None
        for _ in range(3):
            time.sleep(0.5)
            xdotool(env, "mousemove", "--window", page[-1], "380", "401", "click", "1")
            try:
                rows = wait_for("the submission in the table", recorded, seconds=15)
                break
            except AssertionError:
                continue
        check("the submission reached the table", rows, server.log_text())
        check("the game's score is recorded", rows[0]["score"] == 0 and rows[0]["rank"] == 1,
              rows)

        def opened_page():
            # The browser writes the page once it has loaded it whole.
            try:
                with open(os.path.join(home, "opened.html"), encoding="utf-8") as f:
                    return f.read()
            except OSError:
                return ""

        opened = wait_for("the browser's page", lambda: "</html>" in opened_page() and
                          opened_page())
        check("the browser showed the recorded line", "Score enregistré : 0." in opened, opened)
        check("the log has the game's request",
              " 127.0.0.1 200 /vantu1_top20.php" in server.log_text(), server.log_text())
        print(f"ok: the game submitted {NICKNAME} and the table holds it", flush=True)
    finally:
        if game is not None:
            game.kill()
            game.wait()
        xvfb.terminate()
        xvfb.wait()
        server.close()
        shutil.rmtree(home, ignore_errors=True)
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()

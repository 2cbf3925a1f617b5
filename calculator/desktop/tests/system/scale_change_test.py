#!/usr/bin/env python3
"""The calculator started at scale 2 after it was left at scale 1 (a laptop docked to another
screen, QT_SCALE_FACTOR changed): its place was saved near the lower right corner at scale 1,
and at scale 2 the main window, the Functions and Settings window and the large stack window
must each lie whole on the screen, the large stack beside the calculator rather than over it.
Also at a fractional scale (1.5). Keeps the screenshots for the README."""

import os
import signal
import time

from session import eventually, run_test, wait_for

WIDTH, HEIGHT = 1920, 1200


def run_checks(s, args):
    s.start_xvfb(WIDTH, HEIGHT)
    s.start(["openbox", "--sm-disable"])
    wait_for("openbox", lambda: "window id" in s.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], False))
    folder = s.program_folder(args.program, args.skins,
                              ["SkinFile=@SKINS@/lagoon.osk", "ConfirmQuit= 0",
                               "ShowFunctionWindow= 0", "WindowPositionX= 1600",
                               "WindowPositionY= 940"])
    program = os.path.join(folder, "Ostrel")

    def visible_windows():
        # Not the one-pixel helper windows the toolkit maps.
        return {w: g for w, g in s.visible_windows().items() if g["WIDTH"] > 40}

    def start(scale):
        s.env["QT_SCALE_FACTOR"] = str(scale)
        calculator = s.start([program])
        main_id = wait_for(f"the calculator at scale {scale}", lambda: next(
            iter(visible_windows()), None), timeout=20)
        time.sleep(0.8)
        return calculator, main_id

    def stop(calculator):
        calculator.send_signal(signal.SIGTERM)
        calculator.wait(timeout=10)

    def shot(name):
        path = os.path.join(s.folder, name)
        s.run(["import", "-window", "root", path])
        return path

    def keep(path, name):
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            s.run(["convert", path, "-resize", "50%", os.path.join(args.screenshots, name)])

    # Scale 1: the window where it was saved; leaving writes that place again.
    calculator, main_id = start(1)
    at = visible_windows()[main_id]
    s.check((at["X"], at["Y"]) == (1600, 940), f"at scale 1 the saved place is kept: {at}")
    keep(shot("scale-1.png"), "x11-scale-1-before.png")
    stop(calculator)
    ini = open(os.path.join(folder, "ostrel.ini"), encoding="latin-1").read()
    s.check("WindowPositionX= 1600" in ini, "the place is saved at scale 1")

    for scale in (2, 1.5):
        calculator, main_id = start(scale)
        # F1 and F2: the Functions and Settings and the large stack windows come up too.
        s.run(["xdotool", "windowactivate", "--sync", main_id], False)
        s.run(["xdotool", "key", "F2"])
        time.sleep(0.3)
        s.run(["xdotool", "windowactivate", "--sync", main_id], False)
        s.run(["xdotool", "key", "F1"])
        eventually(lambda: len(visible_windows()) >= 3, timeout=5)
        time.sleep(0.8)
        windows = visible_windows()
        s.check(len(windows) >= 3, f"scale {scale}: three windows shown ({len(windows)})")
        for wid, g in windows.items():
            inside = (g["X"] >= 0 and g["Y"] >= 0 and g["X"] + g["WIDTH"] <= WIDTH
                      and g["Y"] + g["HEIGHT"] <= HEIGHT)
            s.check(inside, f"scale {scale}: window {wid} lies whole on the screen: {g}")
        main = windows.get(main_id)
        stack = [g for w, g in windows.items() if w != main_id and g["WIDTH"] < g["HEIGHT"]]
        if main and stack:
            g = stack[0]
            # A fractional scale rounds each edge to a pixel on its own: one may be shared.
            apart = (g["X"] + g["WIDTH"] <= main["X"] + 1
                     or g["X"] + 1 >= main["X"] + main["WIDTH"]
                     or g["Y"] + g["HEIGHT"] <= main["Y"] + 1
                     or g["Y"] + 1 >= main["Y"] + main["HEIGHT"])
            s.check(apart, f"scale {scale}: the large stack {g} lies beside the calculator {main}")
        if scale == 2:
            keep(shot("scale-2.png"), "x11-scale-2-after-scale-1.png")
        stop(calculator)


if __name__ == "__main__":
    run_test("ostrel-scale-change", ("Xvfb", "openbox", "xdotool", "xprop", "import", "convert"),
             run_checks)

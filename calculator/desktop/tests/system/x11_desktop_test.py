#!/usr/bin/env python3
"""The calculator on X11 under a window manager (openbox) with a real XEmbed tray (trayer):
the outline through the X shape extension, the tray icon, its left click and its menu, and
window moves with each mouse button."""

import os
import re
import time

from session import eventually, run_test, wait_for

WIDTH, HEIGHT = 640, 480
ROOT_COLOUR = "#3a6ea5"


def zone(osk, name, default):
    text = open(osk, encoding="latin-1").read()
    values = []
    for axis, fallback in zip("xy", default):
        found = re.search(rf"^{name}_{axis}=\s*(-?\d+)", text, re.M)
        values.append(int(found.group(1)) if found else fallback)
    return values


def run_checks(s, args):
    probe = lambda *a: s.run([args.probe, *a])
    s.start_xvfb(WIDTH, HEIGHT)
    s.start(["openbox", "--sm-disable"])
    wait_for("openbox", lambda: "window id" in s.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], False))
    # After the window manager: the server resets the root when its last client leaves.
    probe("root-colour", ROOT_COLOUR)
    s.start(["trayer", "--edge", "top", "--align", "right", "--widthtype", "pixel", "--width",
             "96", "--height", "26", "--SetDockType", "true", "--transparent", "false",
             "--tint", "0xd0d0d0"])
    wait_for("trayer", lambda: s.run(["xdotool", "search", "--onlyvisible", "--class",
                                      "trayer"], False))

    skin_bmp = os.path.join(args.skins, "lagoon.bmp")
    osk = os.path.join(args.skins, "lagoon.osk")
    key = probe("pixels", skin_bmp, "0,0").split()[0]
    hole = tuple(int(v) for v in probe("hole", skin_bmp).split(","))
    folder = s.program_folder(args.program, args.skins,
                              ["SkinFile=@SKINS@/lagoon.osk", "ConfirmQuit= 0",
                               "WindowPositionX= 120", "WindowPositionY= 140"])
    # Starts at the same moment (a double-clicked menu entry, autostart racing the user) leave
    # one calculator: the others bring it back and end.
    program = os.path.join(folder, "Ostrel")
    starts = [s.start([program]) for _ in range(10)]
    ended = lambda: [p for p in starts if p.poll() is not None]
    eventually(lambda: len(ended()) >= 9, timeout=30)
    time.sleep(0.5)
    running = [p for p in starts if p.poll() is None]
    s.check(len(running) == 1, f"of 10 starts at once {len(running)} calculator(s) run")
    s.check(all(p.returncode == 0 for p in ended()),
            "the starts that found it running end with 0: "
            f"{[p.returncode for p in ended()]}")
    if not running:
        raise AssertionError("no calculator runs")
    calculator = running[0]
    for extra in running[1:]:  # the rest of the test needs one calculator
        extra.terminate()
        extra.wait(timeout=10)

    visible_windows = s.visible_windows

    main_id = wait_for("the calculator", lambda: next(
        (w for w, g in visible_windows().items() if g["WIDTH"] > 150), None))
    time.sleep(0.5)
    geometry = visible_windows()[main_id]
    origin = (geometry["X"], geometry["Y"])

    # The outline: the hole and the surroundings are not part of the window, the picture is.
    shape = probe("shape", main_id, "0,0", f"{hole[0]},{hole[1]}", "60,60").split()
    s.check(int(shape[0]) > 1 and shape[1:] == ["0", "0", "1"],
            f"X shape: {shape[0]} rectangles, corner and hole outside, picture inside")

    shot = os.path.join(s.folder, "x11.png")
    s.run(["import", "-window", "root", shot])
    s.check(probe("count", shot, key) == "0", "the key colour is nowhere on the screen")
    seen = probe("pixels", shot, f"{origin[0] + hole[0]},{origin[1] + hole[1]}").split()[0]
    s.check(seen == ROOT_COLOUR, f"the hole shows the desktop ({seen})")

    # Numbers on the stack, as in use (and in the README's picture).
    s.type_numbers(main_id)

    # The tray: an icon docked in trayer.
    tray = [g for g in visible_windows().values() if g["WIDTH"] <= 32 and g["HEIGHT"] <= 32]
    s.check(len(tray) == 1 and tray[0]["Y"] < 26 and tray[0]["X"] > WIDTH - 96,
            "the tray icon sits in trayer")
    icon = (tray[0]["X"] + tray[0]["WIDTH"] // 2, tray[0]["Y"] + tray[0]["HEIGHT"] // 2)

    def click(point, button=1):
        s.run(["xdotool", "mousemove", str(point[0]), str(point[1]), "sleep", "0.2",
               "click", str(button)])

    def new_windows(before, min_height=0):
        return [g for w, g in visible_windows().items()
                if w not in before and g["HEIGHT"] > min_height]

    def main_shown():
        return main_id in visible_windows()

    quit_zone = zone(osk, "quit_zone", (236, 10))
    click((origin[0] + quit_zone[0] + 10, origin[1] + quit_zone[1] + 10))
    s.check(eventually(lambda: not main_shown()), "the hide zone hides the calculator")
    click(icon)
    s.check(eventually(main_shown), "a left click on the tray icon shows it again")

    def open_tray_menu():
        before = set(visible_windows())
        click(icon, 3)
        return eventually(lambda: new_windows(before, 60))

    def show_calc():
        menu = open_tray_menu()
        if menu:
            time.sleep(0.3)
            # "Show Calc" is the first of the four entries.
            click((menu[0]["X"] + 30, menu[0]["Y"] + menu[0]["HEIGHT"] // 8))

    # A minimized calculator comes back: Iconify, then "Show desktop" with the Functions and
    # Settings window open as well, then a second start.
    s.run(["xdotool", "windowminimize", main_id])
    s.check(eventually(lambda: not main_shown()), "Iconify minimizes the calculator")
    click(icon)
    s.check(eventually(main_shown), "after Iconify a left click on the tray icon shows it")
    commands_zone = zone(osk, "commands_zone", (216, 113))
    g = visible_windows()[main_id]
    before = set(visible_windows())
    click((g["X"] + commands_zone[0] + 10, g["Y"] + commands_zone[1] + 10))
    functions_id = eventually(lambda: next(
        (w for w in visible_windows() if w not in before), None))
    s.check(functions_id is not None, "the functions zone opens the Functions and Settings window")
    s.run(["xdotool", "key", "super+d"])
    s.check(eventually(lambda: not main_shown() and functions_id not in visible_windows()),
            "Show desktop minimizes both windows")
    show_calc()
    s.check(eventually(lambda: main_shown() and functions_id in visible_windows()),
            "after Show desktop \"Show Calc\" brings both windows back")
    active = s.run(["xdotool", "getactivewindow"], False)
    s.check(active in (main_id, functions_id), "a calculator window is the active window")
    g = visible_windows()[main_id]
    click((g["X"] + commands_zone[0] + 10, g["Y"] + commands_zone[1] + 10))
    eventually(lambda: functions_id not in visible_windows())
    s.run(["xdotool", "windowminimize", main_id])
    eventually(lambda: not main_shown())
    second = s.start([program])
    try:
        code = second.wait(timeout=15)
    except Exception:
        code = None
    s.check(code == 0, f"a second start ends with 0 ({code})")
    s.check(eventually(main_shown), "a second start brings the minimized calculator back")
    s.check(calculator.poll() is None, "the first calculator still runs")

    # The pickers open under their zones.
    for name, default, size in (("decimal_zone", (262, 74), (97, 211)),
                                ("rad_deg_zone", (262, 50), (57, 30))):
        g = visible_windows()[main_id]
        at = zone(osk, name, default)
        before = set(visible_windows())
        click((g["X"] + at[0] + 5, g["Y"] + at[1] + 5))
        opened = eventually(lambda: new_windows(before))
        where = (opened[0]["X"] - g["X"], opened[0]["Y"] - g["Y"]) if opened else None
        s.check(opened and (opened[0]["WIDTH"], opened[0]["HEIGHT"]) == size
                and where == (at[0], at[1] + 14),
                f"the {name} picker opens under its zone at {where}")
        time.sleep(0.6)  # past the double-click time
        click((g["X"] + at[0] + 5, g["Y"] + at[1] + 5))
        s.check(eventually(lambda: not new_windows(before)), f"its zone closes the {name} picker")

    # Closing a picker puts the calculator back on top, should the window manager have dropped
    # that state (its window menu can).
    def on_top():
        return "_NET_WM_STATE_ABOVE" in s.run(["xprop", "-id", main_id, "_NET_WM_STATE"], False)

    s.check(on_top(), "the calculator starts on top")
    g = visible_windows()[main_id]
    at = zone(osk, "decimal_zone", (262, 74))
    before = set(visible_windows())
    click((g["X"] + at[0] + 5, g["Y"] + at[1] + 5))
    eventually(lambda: new_windows(before))
    probe("wm-state", main_id, "remove", "_NET_WM_STATE_ABOVE")
    s.check(eventually(lambda: not on_top()), "the window manager drops the on-top state")
    time.sleep(0.6)
    click((g["X"] + at[0] + 5, g["Y"] + at[1] + 5))
    s.check(eventually(on_top), "closing the picker by its zone puts the calculator on top again")

    before = set(visible_windows())
    click(icon, 3)
    s.check(eventually(lambda: len(new_windows(before, 60)) == 1),
            "a right click on the tray icon opens its menu")
    time.sleep(0.3)  # drawn
    if args.screenshots:
        os.makedirs(args.screenshots, exist_ok=True)
        s.run(["import", "-window", "root",
               os.path.join(args.screenshots, "x11-openbox-trayer.png")])
    s.run(["xdotool", "key", "Escape"])
    s.check(eventually(lambda: not new_windows(before)), "Escape closes the menu")

    # Moves with each button; the window stays put once the button is up.
    functions_zone = commands_zone
    stack_zone = zone(osk, "stack", (17, 50))
    for button, name in ((1, "left"), (2, "middle"), (3, "right")):
        g = visible_windows()[main_id]
        start = (g["X"] + stack_zone[0] + 20, g["Y"] + stack_zone[1] + 20)
        s.run(["xdotool", "mousemove", *map(str, start), "sleep", "0.2", "mousedown",
               str(button), "sleep", "0.1",
               "mousemove", str(start[0] + 10), str(start[1] + 5), "sleep", "0.1",
               "mousemove", str(start[0] + 40), str(start[1] + 20), "sleep", "0.2",
               "mousemove", str(start[0] + 50), str(start[1] + 30), "sleep", "0.3",
               "mouseup", str(button), "sleep", "0.3"])
        moved = visible_windows()[main_id]
        s.run(["xdotool", "mousemove", "600", "440"])
        # A window that still followed the pointer would now head for the corner.
        eventually(lambda: visible_windows()[main_id]["X"] != moved["X"], 1.0)
        after = visible_windows()[main_id]
        s.check(moved["X"] - g["X"] >= 30 and moved["Y"] - g["Y"] >= 15,
                f"a {name} drag moves the window by ({moved['X'] - g['X']}, "
                f"{moved['Y'] - g['Y']})")
        s.check((after["X"], after["Y"]) == (moved["X"], moved["Y"]),
                f"after the {name} button is released the window no longer follows")
        # The next click reaches the zone it is meant for.
        before = set(visible_windows())
        functions = (after["X"] + functions_zone[0] + 10, after["Y"] + functions_zone[1] + 10)
        click(functions)
        s.check(eventually(lambda: len(new_windows(before)) == 1),
                f"after a {name} drag a click opens the functions window")
        time.sleep(0.6)  # past the double-click time: a second click, not a double click
        click(functions)
        eventually(lambda: not new_windows(before))

    # Quitting from the tray menu ends the program and keeps its place.
    before = set(visible_windows())
    click(icon, 3)
    menu = eventually(lambda: new_windows(before, 60))
    if menu:
        time.sleep(0.3)
        m = menu[0]
        click((m["X"] + 30, m["Y"] + m["HEIGHT"] - 12))
    try:
        calculator.wait(timeout=5)
        ended = True
    except Exception:
        ended = False
    s.check(ended, "Quit in the tray menu ends the calculator")
    ini = open(os.path.join(folder, "ostrel.ini"), encoding="latin-1").read()
    s.check("WindowPositionX= 120" not in ini, "the settings keep the moved place")


if __name__ == "__main__":
    run_test("ostrel-x11", ("Xvfb", "openbox", "trayer", "xdotool", "xprop", "import"), run_checks)

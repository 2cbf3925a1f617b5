#!/usr/bin/env python3
"""The calculator on a screen of scale 2, on X11 (Xvfb with openbox, QT_SCALE_FACTOR=2) or on
Wayland (weston, headless, output scale 2): the shown window is the double-density skin picture
pixel for pixel inside its outline, no key colour shows at its edge or anywhere, the hole shows
the desktop, the texts lie in their zones and (on X11, where the test can type and click) the
numbers typed land on the stack and a click reaches its zone.

    dense_screen_test.py --platform x11|wayland <the common arguments>
"""

import glob
import os
import re
import signal
import sys
import time

from session import eventually, run_test, wait_for

SCALE = 2
WIDTH, HEIGHT = 640 * SCALE, 480 * SCALE
ROOT_COLOUR = "#3a6ea5"
ZONE_SIZES = {"stack": (180, 80), "entry_zone": (180, 20), "rad_deg_zone": (32, 20),
              "decimal_zone": (32, 20), "commands_zone": (20, 20)}


def zones(osk):
    """Each zone's rectangle in the double picture's pixels."""
    text = open(osk, encoding="latin-1").read()
    found = {}
    for name, (w, h) in ZONE_SIZES.items():
        x = int(re.search(rf"^{name}_x=\s*(-?\d+)", text, re.M).group(1))
        y = int(re.search(rf"^{name}_y=\s*(-?\d+)", text, re.M).group(1))
        found[name] = (x * SCALE, y * SCALE, w * SCALE, h * SCALE)
    return found


def run_checks(s, args, platform):
    probe = lambda *a: s.run([args.probe, *a], check=False)
    skin = os.path.join(args.skins, "lagoon@2x.bmp")
    osk = os.path.join(args.skins, "lagoon.osk")
    key = probe("pixels", skin, "0,0").split()[0]
    hole = tuple(int(v) for v in probe("hole", skin).split(","))
    rects = zones(osk)
    settings = ["SkinFile=@SKINS@/lagoon.osk", "ConfirmQuit= 0", "Transparency= 255",
                "WindowPositionX= 60", "WindowPositionY= 70"]

    if platform == "x11":
        s.start_xvfb(WIDTH, HEIGHT)
        s.start(["openbox", "--sm-disable"])
        wait_for("openbox", lambda: "window id" in s.run(
            ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], False))
        probe("root-colour", ROOT_COLOUR)
        s.env["QT_SCALE_FACTOR"] = str(SCALE)
    else:
        # Weston takes the output size in desktop units.
        s.start_weston(WIDTH // SCALE, HEIGHT // SCALE, scale=SCALE)
        s.env["QT_QPA_PLATFORM"] = "wayland"
    shots = os.path.join(s.folder, "shots")
    os.mkdir(shots)

    def screenshot():
        before = set(glob.glob(os.path.join(shots, "*.png")))
        path = os.path.join(shots, f"shot{len(before)}.png")
        if platform == "x11":
            s.run(["import", "-window", "root", path])
            return path
        s.run(["sh", "-c", f"cd '{shots}' && exec weston-screenshooter"])
        new = set(glob.glob(os.path.join(shots, "*.png"))) - before
        if not new:
            raise AssertionError("weston-screenshooter made no picture")
        os.rename(new.pop(), path)
        return path

    if platform == "wayland":
        time.sleep(1.0)  # the desktop shell draws its background and panel
    desktop = screenshot()
    folder = s.program_folder(args.program, args.skins, settings)
    console = open(os.path.join(s.folder, "console.txt"), "w+")
    calculator = s.start([os.path.join(folder, "Ostrel")], stdout=console, stderr=console)

    def found():
        shot = screenshot()
        out = probe("locate", shot, skin, desktop, "255").split()
        if len(out) == 2 and int(out[1]) <= 30:
            return shot, tuple(int(v) for v in out[0].split(","))
        return None

    shot, at = wait_for("the calculator at scale 2", found, timeout=20, step=0.3)
    time.sleep(0.5)
    shot = screenshot()
    where = f"{at[0]},{at[1]}"

    # Pixel for pixel: the texts of the angle and decimal zones are the only drawing over the
    # picture, and they lie inside their zones.
    text_zones = [rects["rad_deg_zone"], rects["decimal_zone"]]
    compared, outside, *inside = (int(v) for v in probe(
        "compare", shot, skin, str(SCALE), where,
        *(",".join(map(str, r)) for r in text_zones)).split())
    s.check(compared > 100000 and outside == 0,
            f"the window is the double picture pixel for pixel: {compared} pixels compared, "
            f"{outside} differ outside the text zones")
    s.check(all(n > 20 for n in inside),
            f"the angle and decimal texts are drawn in their zones ({inside} pixels)")
    s.check(probe("count", shot, key) == "0", "the key colour is nowhere on the screen")
    point = f"{at[0] + hole[0]},{at[1] + hole[1]}"
    seen, behind = probe("pixels", shot, point).split()[0], probe(
        "pixels", desktop, point).split()[0]
    # Weston filters its wallpaper when it scales it, and a part repainted around a window may
    # round a step away from the first picture of the desktop; the key colour is far off.
    close = all(abs(int(seen[i:i + 2], 16) - int(behind[i:i + 2], 16)) <= 2 for i in (1, 3, 5))
    s.check(close, f"the hole shows the desktop ({seen}, desktop {behind})")

    if platform == "x11":
        main_id = s.run(["xdotool", "search", "--onlyvisible", "--class", "Ostrel"]).split()[0]
        shape = probe("shape", main_id, "0,0", f"{hole[0]},{hole[1]}", "120,120").split()
        s.check(int(shape[0]) > 1 and shape[1:] == ["0", "0", "1"],
                f"X shape at scale 2: {shape[0]} rectangles, corner and hole outside, "
                "picture inside")

        # Numbers typed land on the stack and only there.
        s.type_numbers(main_id)
        typed = screenshot()
        stack_and_entry = [rects["stack"], rects["entry_zone"]]
        compared, outside, *inside = (int(v) for v in probe(
            "compare", typed, skin, str(SCALE), where,
            *(",".join(map(str, r)) for r in stack_and_entry + text_zones)).split())
        s.check(outside == 0 and inside[0] > 200 and inside[1] > 20,
                f"typed numbers show in the stack ({inside[0]} pixels) and the input line "
                f"({inside[1]}), nothing elsewhere ({outside})")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            margin = 24 * SCALE
            probe("crop", typed, os.path.join(args.screenshots, "x11-scale-2.png"),
                  f"{max(0, at[0] - margin)},{max(0, at[1] - margin)},"
                  f"{600 + 2 * margin},{424 + 2 * margin}")

        # A click in the functions zone (at its place in screen pixels) opens the window.
        before = set(s.run(["xdotool", "search", "--onlyvisible", "--class", "Ostrel"],
                           False).split())
        x, y, w, h = rects["commands_zone"]
        s.run(["xdotool", "mousemove", str(at[0] + x + w // 2), str(at[1] + y + h // 2),
               "sleep", "0.2", "click", "1"])
        s.check(eventually(lambda: set(s.run(
            ["xdotool", "search", "--onlyvisible", "--class", "Ostrel"],
            False).split()) - before), "a click in the functions zone opens its window")

    calculator.send_signal(signal.SIGTERM)
    calculator.wait(timeout=10)
    console.seek(0)
    said = console.read().strip()
    s.check(said == "", "nothing on the console" + (": " + said if said else ""))


if __name__ == "__main__":
    platform = "x11"
    if "--platform" in sys.argv:
        at = sys.argv.index("--platform")
        platform = sys.argv[at + 1]
        del sys.argv[at:at + 2]
    tools = (("Xvfb", "openbox", "xdotool", "xprop", "import") if platform == "x11"
             else ("weston", "weston-screenshooter"))
    run_test(f"ostrel-{platform}-scale-2", tools, lambda s, args: run_checks(s, args, platform))

#!/usr/bin/env python3
"""The calculator on Wayland (weston, headless, pixman): the skin cut to its outline with no key
colour left on screen, the desktop seen through a hole, Transparency 125 blended, the pickers
under their zones, a second start that shows the running calculator, and nothing said on the
console."""

import glob
import os
import re
import signal
import subprocess
import time

from session import eventually, run_test, wait_for

WIDTH, HEIGHT = 640, 480


def run_checks(s, args):
    probe = lambda *a: s.run([args.probe, *a], check=False)
    s.start_weston(WIDTH, HEIGHT)
    shots = os.path.join(s.folder, "shots")
    os.mkdir(shots)

    def screenshot():
        before = set(glob.glob(os.path.join(shots, "*.png")))
        s.run(["sh", "-c", f"cd '{shots}' && exec weston-screenshooter"])
        new = set(glob.glob(os.path.join(shots, "*.png"))) - before
        if not new:
            raise AssertionError("weston-screenshooter made no picture")
        # Each picture gets a name of its own; its time stamp has only seconds.
        path = os.path.join(shots, f"shot{len(before)}.png")
        os.rename(new.pop(), path)
        return path

    skin_bmp = os.path.join(args.skins, "lagoon.bmp")
    key = probe("pixels", skin_bmp, "0,0").split()[0]
    hole = tuple(int(v) for v in probe("hole", skin_bmp).split(","))
    time.sleep(1.0)  # the desktop shell draws its background and panel
    desktop = screenshot()
    folder = s.program_folder(args.program, args.skins,
                              ["SkinFile=@SKINS@/lagoon.osk", "ConfirmQuit= 0",
                               "Transparency= 255"])
    s.env["QT_QPA_PLATFORM"] = "wayland"

    def show_calculator(alpha, name):
        console = open(os.path.join(s.folder, f"console-{alpha}.txt"), "w+")
        calculator = s.start([os.path.join(folder, "Ostrel")], stdout=console, stderr=console)

        def found():
            shot = screenshot()
            out = probe("locate", shot, skin_bmp, desktop, str(alpha)).split()
            if len(out) == 2 and int(out[1]) <= 30:
                return shot, tuple(int(v) for v in out[0].split(","))
            return None

        shot, at = wait_for(f"the calculator at alpha {alpha}", found, timeout=15, step=0.3)
        s.check(True, f"the skin is on screen at {at}, blended at alpha {alpha}")
        s.check(probe("count", shot, key) == "0", "the key colour is nowhere on the screen")
        point = f"{at[0] + hole[0]},{at[1] + hole[1]}"
        seen, behind = probe("pixels", shot, point).split()[0], probe(
            "pixels", desktop, point).split()[0]
        s.check(seen == behind, f"the hole shows the desktop ({seen}, desktop {behind})")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            margin = 24
            x, y = max(0, at[0] - margin), max(0, at[1] - margin)
            probe("crop", shot, os.path.join(args.screenshots, name),
                  f"{x},{y},{300 + 2 * margin},{200 + 2 * margin}")
        calculator.send_signal(signal.SIGTERM)
        calculator.wait(timeout=10)
        console.seek(0)
        said = console.read().strip()
        s.check(said == "", "nothing on the console" + (": " + said if said else ""))
        return shot, at

    show_calculator(255, "wayland-weston.png")
    with open(os.path.join(folder, "ostrel.ini"), encoding="latin-1") as ini:
        lines = [line for line in ini.read().splitlines() if not line.startswith("Transparency")]
    with open(os.path.join(folder, "ostrel.ini"), "w", newline="") as ini:
        ini.write("".join(line + "\r\n" for line in lines + ["Transparency= 125"]))
    shot, at = show_calculator(125, "wayland-weston-transparency-125.png")
    opaque = probe("locate", shot, skin_bmp, desktop, "255").split()
    s.check(len(opaque) != 2 or opaque[0] != f"{at[0]},{at[1]}" or int(opaque[1]) > 500,
            "at Transparency 125 the skin is not drawn opaque")

    # The pickers: popups of the main window that the compositor puts under their zones.
    osk = open(os.path.join(args.skins, "lagoon.osk"), encoding="latin-1").read()

    def zone(name):
        return tuple(int(re.search(rf"^{name}_{axis}=\s*(-?\d+)", osk, re.M).group(1))
                     for axis in "xy")

    with open(os.path.join(folder, "ostrel.ini"), "w", newline="") as ini:
        ini.write("SkinFile=" + os.path.join(folder, "skins", "lagoon.osk") +
                  "\r\nConfirmQuit= 0\r\nTransparency= 255\r\n")
    driver = s.start([args.picker_driver, folder], stdin=subprocess.PIPE)

    def located():
        shot = screenshot()
        out = probe("locate", shot, skin_bmp, desktop, "255").split()
        return (shot, tuple(int(v) for v in out[0].split(","))) if (
            len(out) == 2 and int(out[1]) <= 30) else None

    shown, at = wait_for("the calculator with its pickers", located, timeout=15, step=0.3)
    # Around the calculator only: the panel's clock changes on its own.
    around = f"{at[0] - 40},{at[1] - 40},{400},{340}"
    for name, size in (("decimal_zone", (97, 211)), ("rad_deg_zone", (57, 30))):
        which = "decimal" if name == "decimal_zone" else "angle"
        want = (at[0] + zone(name)[0], at[1] + zone(name)[1] + 14, *size)
        seen = []

        def still():
            # The picture to compare with: two screenshots in a row that agree around the window.
            first = screenshot()
            time.sleep(0.3)
            second = screenshot()
            return second if probe("changed", first, second, around) == "" else None

        shown = wait_for("the calculator to be still", still, timeout=10, step=0.1)

        def picker_in_place():
            # A busy compositor may show a frame or two before the popup settles: the place that
            # counts is the one it comes to.
            box = probe("changed", shown, screenshot(), around).split()
            place = tuple(int(v) for v in box[0].split(",")) if box else None
            seen.append(place)
            return place is not None and all(abs(a - b) <= 2 for a, b in zip(place, want))

        driver.stdin.write(f"{which}\n".encode())
        driver.stdin.flush()
        s.check(eventually(picker_in_place, timeout=8.0, step=0.3),
                f"the {which} picker opens under its zone: {seen[-1] if seen else None}, "
                f"wanted {want}")
        driver.stdin.write(f"{which}\n".encode())
        driver.stdin.flush()
        s.check(eventually(lambda: probe("changed", shown, screenshot(), around) == "",
                           timeout=8.0, step=0.3), f"the {which} picker closes")
    driver.stdin.close()
    driver.wait(timeout=10)

    # A second start brings back the running calculator, which started hidden in the tray, and
    # ends with 0.
    with open(os.path.join(folder, "ostrel.ini"), "a", newline="") as ini:
        ini.write("HideWindows= 1\r\n")
    program = os.path.join(folder, "Ostrel")
    with open(os.path.join(s.folder, "console-second-start.txt"), "w+") as console:
        calculator = s.start([program], stdout=console, stderr=console)
        time.sleep(2)
        s.check(located() is None, "started hidden, the calculator is not on screen")
        second = s.start([program], stdout=console, stderr=console)
        try:
            code = second.wait(timeout=15)
        except subprocess.TimeoutExpired:
            code = None
        s.check(code == 0, f"a second start ends with 0 ({code})")
        s.check(bool(eventually(located, timeout=10, step=0.3)),
                "a second start shows the running calculator")
        s.check(calculator.poll() is None, "the first calculator still runs")
        calculator.send_signal(signal.SIGTERM)
        calculator.wait(timeout=10)
        console.seek(0)
        said = console.read().strip()
    s.check(said == "", "a second start says nothing" + (": " + said if said else ""))

    # The other windows.
    with open(os.path.join(folder, "ostrel.ini"), "a", newline="") as ini:
        ini.write("HideWindows= 0\r\nShowFunctionWindow= 1\r\n")
    with open(os.path.join(s.folder, "console-windows.txt"), "w+") as console:
        calculator = s.start([program], stdout=console, stderr=console)
        time.sleep(2)
        calculator.send_signal(signal.SIGTERM)
        calculator.wait(timeout=10)
        console.seek(0)
        said = console.read().strip()
    s.check(said == "", "the Functions and Settings window says nothing" +
            (": " + said if said else ""))

if __name__ == "__main__":
    run_test("ostrel-wayland", ("weston", "weston-screenshooter"), run_checks)

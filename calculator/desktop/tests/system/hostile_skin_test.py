#!/usr/bin/env python3
"""Skins whose outline is as fine as a picture allows, made here: a one-pixel checkerboard
("screen door" translucency) of 1600 and 2048 pixels, and a 4096-pixel picture with half of its
pixels at random of the key colour. On X11 under openbox and on Wayland (weston) each one must
give a working window that keeps running, with its shape within what the window system takes
and no key colour on screen, and the calculator must end normally and keep the skin."""

import argparse
import os
import re
import signal
import struct
import time

from session import Session, need, wait_for

KEY = (255, 0, 255)
INK = (40, 90, 160)
MAX_SHAPE_RECTANGLES = 16384


def write_bmp8(path, width, height, pixels):
    """An 8-bit BMP, rows top-down, palette entry 0 the key colour and 1 the ink."""
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in (KEY, INK))
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, -height, 1, 8, 0, len(pixels), 2835, 2835,
                       2, 2)
    with open(path, "wb") as out:
        out.write(header + info + palette + pixels)


def screen_door(side):
    even = b"\x00\x01" * (side // 2)
    odd = b"\x01\x00" * (side // 2)
    return (even + odd) * (side // 2)


def half_key_noise(side):
    table = bytes(0 if i < 128 else 1 for i in range(256))
    pixels = bytearray(os.urandom(side * side).translate(table))
    pixels[0] = 0  # the top-left pixel gives the key colour
    return bytes(pixels)


PICTURES = [("screen-door-1600", 1600, screen_door), ("screen-door-2048", 2048, screen_door),
            ("noise-4096", 4096, half_key_noise)]


def make_skins(folder, skins):
    """The pictures in the program's skins folder, with a copy of a shipped description each;
    returns (name, osk, side)."""
    shipped = open(os.path.join(skins, "lagoon.osk"), encoding="latin-1").read()
    made = []
    for name, side, pattern in PICTURES:
        write_bmp8(os.path.join(folder, name + ".bmp"), side, side, pattern(side))
        osk = os.path.join(folder, name + ".osk")
        with open(osk, "w", encoding="latin-1", newline="") as out:
            out.write(re.sub(r"^bitmap_file=.*$", f"bitmap_file={name}.bmp", shipped,
                             flags=re.M))
        made.append((name, osk, side))
    return made


def write_settings(folder, osk):
    with open(os.path.join(folder, "ostrel.ini"), "w", newline="") as ini:
        ini.write("".join(line + "\r\n" for line in [
            "WindowPositionX= 0", "WindowPositionY= 0", "ConfirmQuit= 0", "SkinFile=" + osk]))


def end_and_check(s, calculator, folder, osk, name):
    calculator.send_signal(signal.SIGTERM)
    try:
        status = calculator.wait(timeout=20)
    except Exception:
        status = None
    s.check(status == 0, f"{name}: the calculator ends normally ({status})")
    ini = open(os.path.join(folder, "ostrel.ini"), encoding="latin-1").read()
    s.check("SkinFile=" + osk in ini, f"{name}: the settings keep the skin")


def run_x11(s, args):
    probe = lambda *a: s.run([args.probe, *a], check=False)
    s.start_xvfb(1024, 768)
    s.start(["openbox", "--sm-disable"])
    wait_for("openbox", lambda: "window id" in s.run(
        ["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], False))
    probe("root-colour", "#3a6ea5")
    folder = s.program_folder(args.program, args.skins, [])
    for name, osk, side in make_skins(os.path.join(folder, "skins"), args.skins):
        write_settings(folder, osk)
        started = time.monotonic()
        calculator = s.start([os.path.join(folder, "Ostrel")])

        def main_window():
            out = s.run(["xdotool", "search", "--onlyvisible", "--class", "Ostrel"], False)
            for wid in out.split():
                geometry = s.run(["xdotool", "getwindowgeometry", "--shell", wid], False)
                values = dict(l.split("=", 1) for l in geometry.splitlines() if "=" in l)
                if int(values.get("WIDTH", 0)) >= 1000:
                    return wid
            return None

        wid = wait_for(f"the {name} window", main_window, timeout=40, step=0.2)
        shown = time.monotonic() - started
        time.sleep(2)
        s.check(calculator.poll() is None, f"{name}: the window is up after {shown:.1f} s and "
                "the calculator keeps running")
        shape = probe("shape", wid, "1,0", "0,0").split()
        s.check(len(shape) == 3 and 0 < int(shape[0]) <= MAX_SHAPE_RECTANGLES
                and shape[1] == "1",
                f"{name}: X shape of {shape[0] if shape else '?'} rectangles, ink inside")
        shot = os.path.join(s.folder, f"x11-{name}.png")
        s.run(["import", "-window", "root", shot])
        s.check(probe("count", shot, "#ff00ff") == "0",
                f"{name}: the key colour is nowhere on the screen")
        s.check(int(probe("count", shot, "#285aa0")) > 100000,
                f"{name}: the ink of the picture is on the screen")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            probe("crop", shot, os.path.join(args.screenshots, f"hostile-x11-{name}.png"),
                  "0,0,320,240")
        end_and_check(s, calculator, folder, osk, name)


def run_wayland(s, args):
    probe = lambda *a: s.run([args.probe, *a], check=False)
    s.start_weston(1024, 768)
    shots = os.path.join(s.folder, "shots")
    os.mkdir(shots)
    folder = s.program_folder(args.program, args.skins, [])
    s.env["QT_QPA_PLATFORM"] = "wayland"
    taken = []

    def screenshot():
        before = set(os.listdir(shots))
        s.run(["sh", "-c", f"cd '{shots}' && exec weston-screenshooter"])
        new = set(os.listdir(shots)) - before
        if not new:
            raise AssertionError("weston-screenshooter made no picture")
        path = os.path.join(shots, f"shot{len(taken)}.png")
        os.rename(os.path.join(shots, new.pop()), path)
        taken.append(path)
        return path

    time.sleep(1.0)
    for name, osk, side in make_skins(os.path.join(folder, "skins"), args.skins):
        write_settings(folder, osk)
        started = time.monotonic()
        console = open(os.path.join(s.folder, f"console-{name}.txt"), "w+")
        calculator = s.start([os.path.join(folder, "Ostrel")], stdout=console, stderr=console)

        def inked():
            shot = screenshot()
            return shot if int(probe("count", shot, "#285aa0")) > 100000 else None

        shot = wait_for(f"the {name} skin on screen", inked, timeout=40, step=0.3)
        shown = time.monotonic() - started
        time.sleep(2)
        s.check(calculator.poll() is None, f"{name}: the skin is on screen within {shown:.1f} s "
                "and the calculator keeps running")
        shot = screenshot()
        s.check(probe("count", shot, "#ff00ff") == "0",
                f"{name}: the key colour is nowhere on the screen")
        if args.screenshots:
            os.makedirs(args.screenshots, exist_ok=True)
            probe("crop", shot, os.path.join(args.screenshots, f"hostile-wayland-{name}.png"),
                  "0,0,320,240")
        end_and_check(s, calculator, folder, osk, name)
        console.seek(0)
        said = console.read().strip()
        s.check(said == "", f"{name}: nothing on the console" + (": " + said if said else ""))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--desktop", choices=("x11", "wayland"), required=True)
    parser.add_argument("--program", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--skins", required=True)
    # Every system test is given the same tools; this one drives no picker.
    parser.add_argument("--picker-driver")
    parser.add_argument("--screenshots")
    args = parser.parse_args()
    if args.desktop == "x11":
        need("Xvfb", "openbox", "xdotool", "xprop", "import")
    else:
        need("weston", "weston-screenshooter")
    s = Session("ostrel-hostile-" + args.desktop)
    try:
        (run_x11 if args.desktop == "x11" else run_wayland)(s, args)
    except Exception as error:
        s.check(False, f"{type(error).__name__}: {error}")
    s.finish()


if __name__ == "__main__":
    main()

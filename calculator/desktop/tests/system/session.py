"""Display servers, window managers and a calculator of their own for one system test.

Every server picks a free display or socket name and keeps its files in a private runtime
folder, so that tests can run side by side with each other and with other sessions."""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

SKIP = 77  # CTest's code for a test that cannot run here


def need(*tools):
    missing = [t for t in tools if shutil.which(t) is None]
    if missing:
        print("skipped: missing " + " ".join(missing))
        sys.exit(SKIP)


def wait_for(what, check, timeout=15.0, step=0.1):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        value = check()
        if value:
            return value
        time.sleep(step)
    raise AssertionError("timed out waiting for " + what)


def eventually(check, timeout=4.0, step=0.1):
    """Whether the check comes true within the time; the desktop answers when it can."""
    try:
        return wait_for("", check, timeout, step)
    except AssertionError:
        return False


class Session:
    def __init__(self, name):
        self.folder = tempfile.mkdtemp(prefix=name + "-")
        self.runtime = os.path.join(self.folder, "runtime")
        os.mkdir(self.runtime, 0o700)
        self.env = dict(os.environ)
        for key in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "SESSION_MANAGER",
                    "DBUS_SESSION_BUS_ADDRESS"):
            self.env.pop(key, None)
        self.env["XDG_RUNTIME_DIR"] = self.runtime
        self.env["HOME"] = self.folder
        self.processes = []
        self.failures = []

    def start(self, args, **kwargs):
        kwargs.setdefault("stdout", subprocess.DEVNULL)
        kwargs.setdefault("stderr", subprocess.DEVNULL)
        process = subprocess.Popen(args, env=self.env, cwd=self.folder, **kwargs)
        self.processes.append(process)
        return process

    def run(self, args, check=True):
        result = subprocess.run(args, env=self.env, cwd=self.folder, capture_output=True,
                                text=True, timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{args[0]} failed: {result.stderr.strip()}")
        return result.stdout.strip()

    def start_xvfb(self, width, height):
        read_end, write_end = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                    f"{width}x{height}x24", "-nolisten", "tcp"], pass_fds=(write_end,))
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise AssertionError("Xvfb did not start")
                number += chunk
        self.env["DISPLAY"] = ":" + number.decode().strip()

    def start_weston(self, width, height, scale=1):
        socket = "ostrel-test-" + str(os.getpid())
        self.start(["weston", "--backend=headless-backend.so", "--use-pixman", "--debug",
                    "--no-config", f"--socket={socket}", f"--width={width}",
                    f"--height={height}", f"--scale={scale}", "--idle-time=0"])
        wait_for("weston", lambda: os.path.exists(os.path.join(self.runtime, socket)))
        self.env["WAYLAND_DISPLAY"] = socket

    def program_folder(self, program, skins, settings):
        """A copy of the program beside its skins, with the settings lines given."""
        folder = os.path.join(self.folder, "Ostrel")
        os.mkdir(folder)
        shutil.copy2(program, folder)
        shutil.copytree(skins, os.path.join(folder, "skins"))
        lines = [line.replace("@SKINS@", os.path.join(folder, "skins")) for line in settings]
        with open(os.path.join(folder, "ostrel.ini"), "w", newline="") as ini:
            ini.write("".join(line + "\r\n" for line in lines))
        return folder

    def type_numbers(self, window):
        """Types a few numbers into the calculator's window with xdotool (X11): three on the
        stack and one in the input line, as someone at work would have them."""
        self.run(["xdotool", "windowactivate", "--sync", window], False)
        for number in ("1234.5", "42", "3.14159"):
            self.run(["xdotool", "type", "--delay", "60", number])
            self.run(["xdotool", "key", "Return"])
        self.run(["xdotool", "type", "--delay", "60", "7"])
        time.sleep(0.8)

    def visible_windows(self):
        """The calculator's shown windows (X11), each id with its X, Y, WIDTH and HEIGHT."""
        out = self.run(["xdotool", "search", "--onlyvisible", "--class", "Ostrel"], False)
        windows = {}
        for wid in out.split():
            geometry = self.run(["xdotool", "getwindowgeometry", "--shell", wid], False)
            values = dict(line.split("=", 1) for line in geometry.splitlines() if "=" in line)
            if "WIDTH" in values:
                windows[wid] = {k: int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT")}
        return windows

    def check(self, condition, message):
        status = "ok  " if condition else "FAIL"
        print(f"{status} {message}", flush=True)
        if not condition:
            self.failures.append(message)

    def stop(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.send_signal(signal.SIGTERM)
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        shutil.rmtree(self.folder, ignore_errors=True)

    def finish(self):
        self.stop()
        if self.failures:
            print(f"{len(self.failures)} check(s) failed")
            sys.exit(1)
        print("all checks passed")


def run_test(name, tools, run_checks):
    """Parses the common arguments, runs the checks in a session of their own and ends the
    process with the test's result."""
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True, help="the Ostrel program")
    parser.add_argument("--probe", required=True, help="the ostrel_desktop_probe tool")
    parser.add_argument("--skins", required=True, help="the shipped skins folder")
    parser.add_argument("--picker-driver", help="the ostrel_picker_driver tool")
    parser.add_argument("--screenshots", help="where to keep the screenshots for the README")
    args = parser.parse_args()
    need(*tools)
    s = Session(name)
    try:
        run_checks(s, args)
    except Exception as error:  # a step that cannot go on fails the test, servers stopped
        s.check(False, f"{type(error).__name__}: {error}")
    s.finish()

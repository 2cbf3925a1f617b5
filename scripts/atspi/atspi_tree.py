"""Reading a program's accessible tree through AT-SPI, for the accessibility tests."""
import os
import subprocess
import sys
import time

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import GLib  # noqa: E402
import pyatspi  # noqa: E402

# Roles of structure rather than of controls: they need no name of their own.
STRUCTURE_ROLES = {
    "filler", "panel", "grouping", "scroll pane", "viewport", "application", "unknown-structure",
    "separator", "redundant object", "layered pane",
}

failures = []


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)
    return condition


def finish():
    if failures:
        print(f"{len(failures)} accessibility check(s) failed", flush=True)
        sys.exit(1)
    print("All accessibility checks passed", flush=True)
    sys.exit(0)


def pump(seconds):
    """Lets AT-SPI events arrive for a while."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.02)


def wait_for(predicate, timeout=15.0, what="condition"):
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        try:
            value = predicate()
        except Exception:  # objects come and go while the program starts
            value = None
        if value:
            return value
        pump(0.1)
    raise TimeoutError(f"timed out waiting for {what}")


def start_program(command, app_name):
    """Starts the program and returns (process, its accessible application)."""
    # The accessibility bus and its registry first, so that the program finds them when it
    # starts rather than racing their start-up.
    wait_for(lambda: pyatspi.Registry.getDesktop(0) is not None, 30, "the AT-SPI registry")
    process = subprocess.Popen(command, cwd=os.path.dirname(command[0]) or None)

    def app():
        if process.poll() is not None:
            raise SystemExit(f"{app_name} ended at start with status {process.returncode}")
        desktop = pyatspi.Registry.getDesktop(0)
        for i in range(desktop.childCount):
            candidate = desktop.getChildAtIndex(i)
            if candidate is not None and candidate.name == app_name and candidate.childCount:
                if candidate.get_process_id() == process.pid:
                    return candidate
        return None

    try:
        return process, wait_for(app, 60, f"{app_name} on the accessibility bus")
    except TimeoutError:
        desktop = pyatspi.Registry.getDesktop(0)
        names = [desktop.getChildAtIndex(i).name for i in range(desktop.childCount)]
        print(f"applications on the bus: {names}", flush=True)
        stop_program(process)
        raise


def stop_program(process):
    process.terminate()
    try:
        process.wait(10)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()


def states(obj):
    return {pyatspi.stateToString(s) for s in obj.getState().getStates()}


def children(obj):
    for i in range(obj.childCount):
        child = obj.getChildAtIndex(i)
        if child is not None:
            yield child


def walk(obj):
    yield obj
    try:
        kids = list(children(obj))
    except Exception:  # an object that went away while being read
        kids = []
    for child in kids:
        yield from walk(child)


def is_shown(obj):
    try:
        return {"showing", "visible"} <= states(obj)
    except Exception:  # gone: no longer shown
        return False


def find(root, predicate, shown_only=True):
    for obj in walk(root):
        if predicate(obj) and (not shown_only or is_shown(obj)):
            return obj
    return None


def by_name(root, name, role=None):
    return find(root, lambda o: o.name == name and (role is None or o.getRoleName() == role))


def text_of(obj):
    text = obj.queryText()
    return text.getText(0, -1)


def press(obj, action="Press"):
    actions = obj.queryAction()
    names = [actions.getName(i) for i in range(actions.nActions)]
    if not check(action in names, f"{describe(obj)} has no {action} action ({names})"):
        return
    actions.doAction(names.index(action))


def describe(obj):
    return f"{obj.getRoleName()} {obj.name!r}"


def path(obj):
    parts = []
    while obj is not None and obj.getRoleName() != "application":
        parts.append(describe(obj))
        obj = obj.parent
    return " / ".join(reversed(parts))


def check_named(window, label):
    """Every shown control of the window has a name and a known role."""
    checked = 0
    for obj in walk(window):
        if not is_shown(obj):
            continue
        try:
            role, name = obj.getRoleName(), obj.name
        except Exception:  # went away between two reads
            continue
        check(role not in ("unknown", "invalid"), f"{label}: {path(obj)} has no role")
        if role in STRUCTURE_ROLES:
            continue
        checked += 1
        check(name.strip() != "", f"{label}: {path(obj)} has no name")
    print(f"{label}: {checked} shown controls checked", flush=True)
    return checked


class EventLog:
    """Records AT-SPI events of some types while the test runs."""

    def __init__(self, *types):
        self.events = []
        self._types = types
        pyatspi.Registry.registerEventListener(self._record, *types)

    def _record(self, event):
        try:
            source = event.source.name
            role = event.source.getRoleName()
            if role in ("list item", "page tab"):
                # A row or a tab stands for its list or tab bar.
                source, role = event.source.parent.name, event.source.parent.getRoleName()
        except Exception:
            source, role = None, None
        self.events.append((event.type, role, source, event.any_data, event.detail1))

    def clear(self):
        self.events = []

    def close(self):
        pyatspi.Registry.deregisterEventListener(self._record, *self._types)


def keys(*names):
    """Types keys with the X test extension into the focused window."""
    subprocess.run(["xdotool", "key", "--delay", "80", *names], check=True)
    pump(0.3)

"""What Orca says while the two pickers are used from the keyboard alone, and that their keys
reach them and nothing else: on Wayland the compositor gives a picker no keyboard of its own.
A picker stays open, untimed, while a screen reader listens. Usage: picker_speech_check.py
path/to/Ostrel"""
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import check, find, finish, keys, pump, start_program, stop_program  # noqa: E402
from orca_speech import OrcaSpeech  # noqa: E402

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Ostrel")
shutil.copy(sys.argv[1], binary)
os.mkdir(os.path.join(folder, "skins"))
orca = OrcaSpeech()
orca.mark()
process, app = start_program([binary], "Ostrel")


def window(name):
    return find(app, lambda o: o.name == name and o.getRoleName() in ("window", "frame"))


def zone(prefix):
    return find(app, lambda o: o.name.startswith(prefix) and o.getRoleName() == "push button")


def hears(key_names, wanted, what=None):
    return orca.hears(lambda: keys(*key_names), wanted, what)


def arrives(key_name, row, place, what):
    """The picker opened with the key says its selected row and that row's place."""
    hears([key_name], row, what)
    pump(1)
    said = orca.since()
    check(any(place in line for line in said), f"{what}: its place {place!r} said: {said}")


try:
    orca.wait_for("Changes", 30, "the main window's focus at start")
    hears(["5", "Return"], "5.000000000000000")
    # On arrival the picker says the row in force and its place.
    arrives("F6", "15 decimal places", "1 of 16", "the decimal places picker on arrival")
    hears(["Down"], "14 decimal places", "the row that Down moves to")
    check(window("Ostrel 3 - Large Stack") is None, "Down in the picker leaves the large stack shut")
    said = hears(["Return"], "Decimal places = 14", "the decimal places chosen with Enter")
    check(not any("copied" in line for line in said), f"Enter in the picker copies nothing: {said}")
    check(zone("Decimal places = 14") is not None, "F6, Down, Enter sets 14 decimal places")
    check(window("Decimal places") is None, "the choice closes the picker")

    arrives("F5", "Radians", "1 of 2", "the angle mode picker on arrival")
    # Ten seconds close a picker nobody listens to; this one is listened to.
    time.sleep(11)
    pump(0.5)
    check(window("Angle mode") is not None, "the picker stays open while Orca runs")
    hears(["Down", "Return"], "Mode = degrees", "the angle mode chosen from the keyboard")
    arrives("F6", "14 decimal places", "2 of 16", "the decimal places picker opened again")
    keys("Escape")
    pump(1)
    check(window("Decimal places") is None, "Escape closes the decimal places picker")
    check(zone("Decimal places = 14") is not None, "Escape leaves the decimal places as they were")
finally:
    stop_program(process)
    orca.stop()
finish()

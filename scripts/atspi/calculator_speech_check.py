"""What Orca says while the calculator is used from the keyboard alone: results, errors, stack
changes and mode changes in the main window, with the large stack window shown, and in the
Functions and Settings window (a function run from its list, a skin changed); keys that change
nothing on screen; the window keys. Usage: calculator_speech_check.py path/to/Ostrel"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import (check, find, finish, keys, pump, start_program, states,  # noqa: E402
                        stop_program)
from orca_speech import OrcaSpeech  # noqa: E402

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Ostrel")
shutil.copy(sys.argv[1], binary)
os.mkdir(os.path.join(folder, "skins"))
shipped = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources",
                       "calculator", "skins")
for name in ("lagoon.osk", "lagoon.bmp", "lagoon@2x.bmp"):
    shutil.copy(os.path.join(shipped, name), os.path.join(folder, "skins"))
orca = OrcaSpeech()
orca.mark()
# A desktop without a web browser or a viewer for the help file.
os.environ["BROWSER"] = "false"
os.environ["XDG_DATA_DIRS"] = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
process, app = start_program([binary], "Ostrel")
N = "000000000000000"  # the 15 decimal places of a new calculator


def window(name):
    return find(app, lambda o: o.name == name and o.getRoleName() in ("window", "frame"))


def hears(key_names, wanted, what=None):
    return orca.hears(lambda: keys(*key_names), wanted, what)


def said_once(key_names, wanted, what):
    hears(key_names, wanted, what)
    pump(1.5)
    lines = [line for line in orca.since() if wanted in line]
    check(len(lines) == 1, f"{what} is said once: {orca.since()}")


def tab_to(name):
    """Tab until Orca names the control."""
    for _ in range(8):
        orca.mark()
        keys("Tab")
        pump(0.8)
        if any(line.startswith(name) for line in orca.since()):
            return
    check(False, f"Tab reaches {name!r}")


def focused():
    """The control with the keyboard focus (a list's current row keeps a focused state)."""
    return find(app, lambda o: "focused" in states(o) and o.getRoleName() != "list item")


try:
    orca.wait_for("Changes", 30, "the main window's focus at start")
    # Keys that change nothing on screen are said all the same.
    hears(["u"], "nothing to undo", "u with nothing to undo")
    hears(["BackSpace"], "input line empty", "Backspace on an empty input line")
    hears(["1", "2", "Return"], f"12.{N}")
    hears(["3", "plus"], f"15.{N}, +    ...addition")
    hears(["5", "Return", "7", "Return"], f"7.{N}")
    hears(["d"], f"dropped 7.{N}, top 5.{N}", "what d dropped")
    hears(["Delete"], f"dropped 5.{N}, top 15.{N}", "what Delete dropped")
    hears(["4", "BackSpace"], "input line empty")
    hears(["4", "Return"], f"4.{N}")
    hears(["Escape"], f"selected 1 : 4.{N}", "the item that Escape selects")
    hears(["ctrl+c"], f"copied 4.{N}")
    # F12 goes back through what was said.
    hears(["F12"], f"copied 4.{N}", "the newest change again")
    hears(["F12"], f"selected 1 : 4.{N}", "the change before it")

    # The large stack window, shown by the arrow keys, has the focus under some window managers:
    # results and errors are said all the same.
    hears(["Up"], f"selected 2 : 15.{N}")
    check(window("Ostrel 3 - Large Stack") is not None, "Up shows the large stack window")
    # Each row is said once, whether the list or the main window has the keyboard.
    said_once(["Down"], f"4.{N}", "the row that Down selects")
    said_once(["Up"], f"15.{N}", "the row that Up selects")
    hears(["3", "plus"], f"7.{N}, +    ...addition", "a result with the large stack shown")
    hears(["0", "slash"], "DIVISION BY ZERO", "an error with the large stack shown")
    hears(["F3"], "Mode = degrees")
    hears(["F4"], "Decimal places = 0")
    hears(["F2"], "")
    check(window("Ostrel 3 - Large Stack") is None, "F2 hides the large stack window")

    # The Functions and Settings window.
    hears(["F1"], "Functions and Settings")
    functions = window("Ostrel 3.17 - Functions and Settings")
    hears(["2", "Return", "3", "plus"], "5, +    ...addition",
          "a result typed in the Functions and Settings window")
    # Space runs the selected row of the functions list, said as a typed function is.
    list_focus = focused()
    check(list_focus is not None and list_focus.name == "Functions",
          f"the functions list has the keyboard: {list_focus and list_focus.name!r}")
    hears(["4", "Return", "space"], "9, +    ...addition", "Space on the addition row")
    hears(["0", "slash"], "DIVISION BY ZERO", "an error typed in the Functions and Settings window")
    hears(["F4"], "Decimal places = 1")
    hears(["c"], "stack empty", "c typed in the functions list")
    # A skin changed from the keyboard: the button keeps it, and the new skin is named.
    hears(["Tab", "Tab"], "1 of 1, not selected", "the skin list on arrival")
    hears(["Tab"], "Change skin", "the Change skin button")
    hears(["space"], "no skin selected", "Change skin with no skin selected")
    hears(["shift+Tab", "space"], "lagoon.osk", "the skin selected with Space")
    hears(["Tab", "space"], "skin lagoon.osk", "the new skin's name")
    pump(1)
    button = focused()
    check(button is not None and button.name == "Change skin",
          f"Change skin keeps the keyboard: {button and button.name!r}")
    # What nothing opened is said: the screen shows nothing.
    tab_to("View webpage (skins, latest version)")
    hears(["space"], "no web browser opened the web page", "View webpage without a browser")
    tab_to("View help file")
    hears(["space"], "no viewer opened the help file", "View help file without a viewer")
    hears(["4", "Return"], "4.0", "a number typed in the Functions and Settings window")
    said_once(["Escape"], "selected 1 : 4.0", "the item that Escape selects as it closes the window")
    orca.wait_for("Changes", 10, "the main window again after Escape")
    check(not any("RPN calculator" in line for line in orca.since()),
          f"the main window's description is not said again: {orca.since()}")
    check(window("Ostrel 3.17 - Functions and Settings") is None,
          "Escape closes the Functions and Settings window")

    # The window keys: the pickers, always on top, the menu.
    hears(["F5"], "Angle mode", "the angle mode picker")
    hears(["Up", "Return"], "Mode = radians", "the angle mode chosen from the keyboard")
    hears(["F6"], "Decimal places", "the decimal places picker")
    hears(["Escape"], "Changes", "the main window again after the picker")
    check(window("Decimal places") is None, "Escape closes the decimal places picker")
    hears(["F7"], "not always on top")
    hears(["Menu"], "Show Calc", "the tray menu opened with the Menu key")
    keys("Escape")
    hears(["ctrl+q"], "Quit Ostrel", "the quit confirmation")
    keys("Return")
    process.wait(15)
    check(process.returncode == 0, f"Ctrl-Q, Enter quits ({process.returncode})")
finally:
    if process.poll() is None:
        stop_program(process)
    orca.stop()
finish()

"""The calculator through AT-SPI: names and roles in every window, a calculation followed from
the accessible tree alone, the zones pressed through their action, and the Tab order of the
Functions and Settings window. Usage: calculator_check.py path/to/Ostrel"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import (by_name, check, check_named, children, describe, EventLog,  # noqa: E402
                        finish, find, is_shown, keys, press, pump, start_program, states,
                        stop_program, text_of, wait_for)

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Ostrel")
shutil.copy(sys.argv[1], binary)
os.mkdir(os.path.join(folder, "skins"))
process, app = start_program([binary], "Ostrel")


def said(status):
    """The newest line of what the status has said."""
    lines = text_of(status).rstrip("\n").split("\n")
    return lines[-1]


def window(name):
    return find(app, lambda o: o.name == name and o.getRoleName() in ("window", "frame"))


try:
    main = wait_for(lambda: window("Ostrel"), what="the main window")
    wait_for(lambda: "active" in states(main), what="the main window to be active")
    stack = by_name(main, "Stack")
    entry = by_name(main, "Input line")
    status = find(main, lambda o: o.getRoleName() == "status bar", shown_only=False)
    check(stack is not None and stack.getRoleName() == "text", "the stack zone is a text")
    check(entry is not None and entry.getRoleName() == "text", "the input line is a text")
    check(status is not None and "focused" in states(status),
          "the main window's focus is the status that speaks changes")
    for name in ("Functions and Settings (F1)", "Large stack (F2)", "Hide",
                 "Currently always on top", "Mode = radians. Click or F3 to change",
                 "Decimal places = 15. Click or F4 to change"):
        zone = by_name(main, name)
        check(zone is not None and zone.getRoleName() == "push button",
              f"the zone {name!r} is a push button")
        check(zone is not None and zone.description != "", f"the zone {name!r} is described")
    check_named(main, "main window")

    # A calculation typed with the keyboard, followed from the tree alone.
    log = EventLog("object:text-changed:insert")
    keys("1", "2", "Return")
    wait_for(lambda: text_of(stack) != "", what="the stack zone's text after 12 Enter")
    check(text_of(stack) == "12.000000000000000", f"stack reads {text_of(stack)!r} after 12 Enter")
    # What Enter said has arrived before the next key is counted.
    wait_for(lambda: said(status) == "12.000000000000000", what="12 to be spoken")
    wait_for(lambda: any(e[1] == "status bar" for e in log.events), what="the spoken 12")
    log.clear()
    keys("3", "plus")
    wait_for(lambda: "addition" in said(status), what="the addition to be spoken")
    pump(0.3)
    check(text_of(stack) == "15.000000000000000",
          f"stack reads {text_of(stack)!r}, one line per item, after 3 +")
    check(text_of(entry) == "+    ...addition", f"input line reads {text_of(entry)!r}")
    check(said(status) == "15.000000000000000, +    ...addition",
          f"the status says {said(status)!r}")
    selection = status.queryText().getSelection(0)
    check(text_of(status)[selection[0]:selection[1]] == "15.000000000000000, +    ...addition\n",
          "the newest line is selected, which makes Orca speak its insertion")
    spoken = [e[3] for e in log.events if e[1] == "status bar"]
    check(len(spoken) == 1, f"one change spoken after 3 +, not {spoken}")
    stack_inserts = [e[3] for e in log.events if e[0].endswith("insert") and e[2] == "Stack"]
    check(all("12.0" not in text for text in stack_inserts),
          f"the stack zone reports only its changed lines: {stack_inserts}")
    check(any("15.0" in text for text in stack_inserts),
          f"the stack zone reports its new line: {stack_inserts}")
    log.close()

    keys("5", "Return", "5", "Return")
    wait_for(lambda: text_of(stack).count("\n") == 2, what="two more items")
    check(text_of(stack).split("\n") ==
          ["15.000000000000000", "5.000000000000000", "5.000000000000000"],
          f"the top item is the last line: {text_of(stack)!r}")
    # The arrow keys open the large stack window and select an item in it.
    keys("Up")
    wait_for(lambda: "selected" in said(status), what="the selected item to be spoken")
    check(window("Ostrel 3 - Large Stack") is not None, "Up shows the large stack window")
    check(said(status) == "selected 2 : 5.000000000000000",
          f"the arrow key's selection is said: {said(status)!r}")
    keys("Escape")
    keys("ampersand")
    check(text_of(entry) == "&", f"a hexadecimal entry reads one '&': {text_of(entry)!r}")
    keys("Escape")

    # The zones pressed through their accessible action.
    press(by_name(main, "Currently always on top"))
    wait_for(lambda: by_name(main, "Currently not always on top"), what="on top to be cleared")
    press(by_name(main, "Currently not always on top"))
    wait_for(lambda: by_name(main, "Currently always on top"), what="on top to be set again")

    press(by_name(main, "Large stack (F2)"))
    wait_for(lambda: window("Ostrel 3 - Large Stack") is None, what="the large stack to close")
    press(by_name(main, "Large stack (F2)"))
    large = wait_for(lambda: window("Ostrel 3 - Large Stack"), what="the large stack window")
    rows = [row.name for row in children(by_name(large, "Large stack", "list"))]
    check(len(rows) == 3 and rows[0].split() == ["3", ":", "15.000000000000000"],
          f"large stack rows carry place and value: {rows}")
    check_named(large, "large stack window")

    press(by_name(main, "Mode = radians. Click or F3 to change"))
    angle = wait_for(lambda: window("Angle mode"), what="the angle mode picker")
    check([row.name for row in children(by_name(angle, "Angle mode", "list"))] ==
          ["Radians", "Degrees"], "the angle picker lists Radians and Degrees")
    check_named(angle, "angle mode picker")
    press(by_name(main, "Decimal places = 15. Click or F4 to change"))
    decimals = wait_for(lambda: window("Decimal places"), what="the decimal places picker")
    check_named(decimals, "decimal places picker")

    press(by_name(main, "Functions and Settings (F1)"))
    title = "Ostrel 3.17 - Functions and Settings"
    functions = wait_for(lambda: window(title), what="the Functions and Settings window")
    wait_for(lambda: "active" in states(functions), what="the Functions window to be active")
    tab_bar = find(functions, lambda o: o.getRoleName() == "page tab list")
    tabs = [tab for tab in children(tab_bar) if tab.getRoleName() == "page tab"]
    check([tab.name.strip() for tab in tabs] ==
          ["Skins", "At launch", "Controls", "Decimal", "On exit"], "the five tabs")
    for tab in tabs:
        press(tab)
        wait_for(lambda: by_name(functions, tab.name.strip(), "filler"),
                 what=f"the page {tab.name!r} in front")
        check_named(functions, f"Functions and Settings, page {tab.name.strip()!r}")

    # Tab moves through the page in front from top to bottom, then to the buttons.
    expected = {
        "Skins": ["Functions", None, "Skins", "Change skin", "Set default skin", "Transparency",
                  "View webpage (skins, latest version)", "View help file", "Functions"],
        "Decimal": ["Functions", None, 'Fill with "0" to the desired decimal rank',
                    "Keep internally the full precision",
                    "Update stack when changing decimal rank",
                    "Show numbers in engineering format",
                    "View webpage (skins, latest version)", "View help file", "Functions"],
    }
    for page, order in expected.items():
        press(next(tab for tab in tabs if tab.name.strip() == page))
        by_name(functions, "Functions", "list").queryComponent().grabFocus()
        pump(0.3)
        focus = EventLog("object:state-changed:focused")
        seen = ["Functions"]
        for _ in order[1:]:
            focus.clear()
            keys("Tab")
            gained = [e[2] for e in focus.events if e[4] == 1]
            seen.append(gained[-1] if gained else "(nothing)")
        focus.close()
        got = [name if want is not None else None for name, want in zip(seen, order)]
        check(got == order, f"Tab order on the page {page!r}: {seen}")

    press(by_name(main, "Functions and Settings (F1)"))
    wait_for(lambda: window(title) is None, what="the Functions window to close")
    check(os.path.isfile(os.path.join(folder, "ostrel.ini")),
          "closing the Functions window through its zone writes the settings")
finally:
    stop_program(process)
finish()

"""The setup wizard through AT-SPI: every shown control of the pages before the installation is
named, Tab moves through the folder page from top to bottom, and the Cancel confirmation can be
answered. Nothing is installed. Usage: install_check.py path/to/Install"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import (by_name, check, check_named, children, EventLog, finish, find,  # noqa: E402
                        keys, press, pump, start_program, stop_program, text_of, wait_for)

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Install")
shutil.copy(sys.argv[1], binary)
process, app = start_program([binary], "Install")


def page(marker):
    """The shown page that holds a control of that name."""
    for window in children(app):
        if window.name.startswith("Ostrel install") and by_name(window, marker) is not None:
            return window
    return None


try:
    welcome = wait_for(lambda: page("This assistant will install"), what="the welcome page")
    check_named(welcome, "welcome page")
    press(by_name(welcome, "Next >"))

    folder_page = wait_for(lambda: page("Installation path"), what="the folder page")
    check_named(folder_page, "folder page")
    by_name(folder_page, "Installation path").queryComponent().grabFocus()
    pump(0.3)
    focus = EventLog("object:state-changed:focused")
    seen = ["Installation path"]
    for _ in range(4):
        focus.clear()
        keys("Tab")
        gained = [e[2] for e in focus.events if e[4] == 1]
        seen.append(gained[-1] if gained else "(nothing)")
    focus.close()
    # The drive list reports its focus through the volume shown in it.
    check(seen[0] == "Installation path" and seen[1] not in ("(nothing)", "Folders") and
          seen[2:] == ["Folders", "Cancel", "Next >"], f"Tab order of the folder page: {seen}")
    # Never the real installation folder, should anything be installed below.
    path = os.path.join(folder, "installed")
    by_name(folder_page, "Installation path").queryEditableText().setTextContents(path)
    press(by_name(folder_page, "Next >"))

    shortcuts = wait_for(lambda: page("Shortcuts to create ?"), what="the shortcuts page")
    check_named(shortcuts, "shortcuts page")
    press(by_name(shortcuts, "Cancel"))
    confirm = wait_for(lambda: find(app, lambda o: o.name == "Please confirm"),
                       what="the Cancel confirmation")
    check_named(confirm, "Cancel confirmation")
    press(by_name(confirm, "No"))
    wait_for(lambda: find(app, lambda o: o.name == "Please confirm") is None,
             what="the confirmation to close")
    check(page("Shortcuts to create ?") is not None, "No keeps the shortcuts page")

    # An installation from a folder without the program's files fails at its first check (the
    # path typed above is a folder of the test's own): the error box and the log page are read.
    press(by_name(shortcuts, "Next >"))
    error = wait_for(lambda: find(app, lambda o: o.getRoleName() == "alert"),
                     what="the error box")
    check_named(error, "error box")
    press(by_name(error, "OK"))
    log_page = wait_for(lambda: page("Installation log"), what="the log page")
    check_named(log_page, "log page")
    check(text_of(by_name(log_page, "Installation log")) != "", "the log can be read")
    check(not os.path.exists(path), "nothing was installed")
finally:
    stop_program(process)
finish()

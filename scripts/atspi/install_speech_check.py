"""What Orca says through the setup wizard driven by the keyboard alone: every page from the
welcome page to the end of a successful installation (from the payload folder) and of a failed
one (from a folder without the payload). Usage: install_speech_check.py path/to/Install
path/to/payload-folder"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import check, finish, keys, pump, start_program, stop_program  # noqa: E402
from orca_speech import OrcaSpeech  # noqa: E402

work = os.environ.get("ATSPI_TEST_WORK")
orca = OrcaSpeech()


def hears(key_names, wanted, what=None):
    return orca.hears(lambda: keys(*key_names), wanted, what)


def type_text(text):
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    pump(0.3)


def install(with_payload):
    label = "successful installation" if with_payload else "failed installation"
    folder = tempfile.mkdtemp(dir=work)
    if with_payload:
        for name in os.listdir(sys.argv[2]):
            source = os.path.join(sys.argv[2], name)
            if os.path.isfile(source):
                shutil.copy(source, folder)
    binary = os.path.join(folder, "Install")
    shutil.copy(sys.argv[1], binary)
    target = os.path.join(folder, "installed")
    orca.mark()
    process, _ = start_program([binary], "Install")
    try:
        orca.wait_for("Ostrel install, Welcome. This assistant will install Ostrel on your system.",
                      30, f"{label}: the welcome page's heading and text")
        orca.wait_for("This assistant will install", 10, f"{label}: the welcome page's text")
        hears(["Return"], "Installation path :", f"{label}: the folder page's text")
        # From Next, Tab goes round to the path box, the drive list and the folder list.
        hears(["Tab", "Tab", "Tab"], "Folders", f"{label}: the folder list")
        # On arrival the folder list says its selected row and that row's place.
        orca.wait_for(" of ", 10, f"{label}: the folder list's row and place on arrival")
        hears(["Up"], "Installation path: ", f"{label}: a folder chosen with an arrow key")
        hears(["Return"], "Installation path: ", f"{label}: Enter in the folder list")
        check("Shortcuts to create ?" not in " ".join(orca.since()),
              f"{label}: Enter in the folder list stays on the folder page")
        # Text typed in the drive box does not switch the drive.
        said = hears(["shift+Tab"], "combo box", f"{label}: the drive box")
        check(any(line.endswith("combo box.") and line != "Drive combo box." for line in said),
              f"{label}: the drive box says its drive: {said}")
        orca.mark()
        type_text("zz")
        pump(1)
        check(not any(line.startswith("Drive ") for line in orca.since()),
              f"{label}: typing in the drive box changes no drive: {orca.since()}")
        hears(["shift+Tab"], "Installation path", f"{label}: the path box")
        keys("ctrl+a")
        type_text(target)
        hears(["Return"], "Shortcuts to create ?", f"{label}: the shortcuts page's text")
        if with_payload:
            hears(["Return"], "Installation done", f"{label}: the success")
            hears(["Return"], "Installation complete !", f"{label}: the end page's text")
            keys("Return")
            check(os.path.isdir(target), f"{label}: the folder was installed")
            process.wait(15)
            uninstall(target)
        else:
            hears(["Return"], "OK", f"{label}: the error box")
            hears(["Return"], "Installation failed: ", f"{label}: the failure and its cause")
            keys("Return")
            check(not os.path.exists(target), f"{label}: nothing was installed")
        process.wait(15)
    finally:
        if process.poll() is None:
            stop_program(process)


def uninstall(target):
    """The removal: its question names the folder, its log is read line by line."""
    orca.mark()
    removal = subprocess.Popen([os.path.join(target, "Uninstall")], cwd=target)
    try:
        orca.wait_for(f"Uninstall Ostrel from {target} ?", 30, "the removal's question and folder")
        hears(["Return"], "Removal log", "the removal log, named, with the keyboard")
        for _ in range(150):
            if not os.path.exists(target):
                break
            pump(0.1)
        check(not os.path.exists(target), "the removal removed the installation folder")
        # Ctrl-Home goes to the start; the arrow keys read whole lines.
        hears(["ctrl+Home", "Down", "Up"], "Preparing to uninstall Ostrel", "the log's first line")
        hears(["Down", "Down"], "del : ", "the log read line by line")
        hears(["Tab"], "Close", "the Close button")
        keys("Return")
        removal.wait(15)
    finally:
        if removal.poll() is None:
            stop_program(removal)


try:
    install(with_payload=True)
    install(with_payload=False)
finally:
    orca.stop()
finish()

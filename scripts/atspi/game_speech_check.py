"""What Orca says through the game played from the keyboard alone: the score page with its rules
and scores, the start and the end of a game, and the submit button reached with Tab.
Usage: game_speech_check.py path/to/Vantu_1"""
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import check, finish, keys, pump, start_program, stop_program  # noqa: E402
from orca_speech import OrcaSpeech  # noqa: E402

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Vantu_1")
shutil.copy(sys.argv[1], binary)
orca = OrcaSpeech()
orca.mark()
process, app = start_program([binary], "Vantu_1")


def hears(key_names, wanted, what=None, timeout=10.0):
    return orca.hears(lambda: keys(*key_names), wanted, what, timeout)


try:
    orca.wait_for("Choisis ton pseudo", 30, "the nickname page")
    subprocess.run(["xdotool", "type", "--delay", "60", "abc"], check=True)
    pump(0.3)
    said = hears(["Return"], "Ton meilleur score : 0", "the score page's scores")
    check(any("Règles" in line for line in said), f"the rules are said: {said}")
    hears(["Tab", "Tab"], "Soumettre le score sur le net", "the submit button reached with Tab")
    hears(["Return"], "C'est parti", "the start of a game")
    # Left alone, the mobile soon hits a wall.
    orca.wait_for("Partie terminée. Score : ", 60, "the end of the game")
    orca.wait_for("Ton dernier score : ", 15, "the score page again")
finally:
    stop_program(process)
    orca.stop()
finish()

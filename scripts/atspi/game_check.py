"""The game's pages through AT-SPI: every shown control is named, the drawn buttons are push
buttons whose press action works, from the nickname page to the play field.
Usage: game_check.py path/to/Vantu_1"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from atspi_tree import (by_name, check, check_named, children, finish, press,  # noqa: E402
                        start_program, stop_program, wait_for)

folder = tempfile.mkdtemp(dir=os.environ.get("ATSPI_TEST_WORK"))
binary = os.path.join(folder, "Vantu_1")
shutil.copy(sys.argv[1], binary)
ini = os.path.join(os.path.dirname(sys.argv[1]), "vantu_server.ini")
if os.path.isfile(ini):
    shutil.copy(ini, folder)
process, app = start_program([binary], "Vantu_1")


def page(marker):
    for window in children(app):
        if by_name(window, marker) is not None:
            return window
    return None


try:
    first = wait_for(lambda: page("Choisis ton pseudo"), what="the nickname page")
    check_named(first, "nickname page")
    nickname = by_name(first, "Choisis ton pseudo", "text")
    check(nickname is not None, "the nickname box is named after its caption")
    nickname.queryEditableText().setTextContents("abc")
    valider = by_name(first, "Valider")
    check(valider.getRoleName() == "push button", "Valider is a push button")
    press(valider)

    scores = wait_for(lambda: page("Jouer"), what="the score page")
    check_named(scores, "score page")
    check(by_name(scores, "Soumettre le score sur le net", "push button") is not None,
          "the submit button is a push button")
    press(by_name(scores, "Jouer"))
    # Read at once: left alone, the dot soon hits a wall and the score page comes back.
    game = wait_for(lambda: page("Terrain de jeu"), timeout=30, what="the play field")
    check_named(game, "game window")
finally:
    stop_program(process)
finish()

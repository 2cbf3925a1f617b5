#pragma once

#include <QString>

class QKeyEvent;

namespace ostrel::engine {
class Calculator;
}

namespace ostrel::desktop {

class MainWindow;

// What the calculator says beyond its zones: an emptied stack, a dropped item or input line
// (read from the engine after each change), a copied item, the windows hidden.
void ConnectCalculatorSpeech(MainWindow& window, const engine::Calculator& calculator);
// Before the interpreter takes the key: a key that will change nothing on screen is said all the
// same, so that it is not taken for a key lost ("nothing to undo", "input line empty").
void SayKeyWithoutEffect(MainWindow& window, const engine::Calculator& calculator,
                         const QKeyEvent& event);
void SayCopied(MainWindow& window, const QString& text);
void SayWindowsHidden(MainWindow& window);
// A row of the functions list was run: its description follows the result, as when the
// function's name is typed.
void SayFunctionRun(MainWindow& window, const QString& description);
// The skin now shown, by the name of its description file, or "default".
void SaySkinApplied(MainWindow& window, const QString& name);
// A file or page handed to the desktop that nothing opened.
void SayNotOpened(MainWindow& window, const QString& text);
// "Change skin" with no skin chosen in the list does nothing on screen.
void SayNoSkinSelected(MainWindow& window);

}  // namespace ostrel::desktop

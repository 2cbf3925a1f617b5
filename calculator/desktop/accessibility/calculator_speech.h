#pragma once

#include <QString>

namespace ostrel::engine {
class Calculator;
}

namespace ostrel::desktop {

class MainWindow;

// What the calculator says beyond its zones: an emptied stack, a dropped item or input line
// (read from the engine after each change), a copied item, the windows hidden.
void ConnectCalculatorSpeech(MainWindow& window, const engine::Calculator& calculator);
void SayCopied(MainWindow& window, const QString& text);
void SayWindowsHidden(MainWindow& window);

}  // namespace ostrel::desktop

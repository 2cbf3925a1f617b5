#pragma once

#include <QListWidget>

class QKeyEvent;

namespace ostrel::desktop {

// The copy shortcut typed in one of the calculator's lists belongs to the calculator: the event
// is left to it (ignored) and true returned, so that the list does not handle it.
bool LeaveCopyToCalculator(QKeyEvent* event);

// A list whose typed characters and copy shortcut belong to the calculator: typing digits must
// not jump to a row, and Ctrl-C must not replace what the calculator put on the clipboard.
class QuietList : public QListWidget {
    Q_OBJECT
  public:
    explicit QuietList(QWidget* parent = nullptr);

    void keyboardSearch(const QString&) override {}

  signals:
    void pressed(QMouseEvent* event);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

}  // namespace ostrel::desktop

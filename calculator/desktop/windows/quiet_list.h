#pragma once

#include <QListWidget>

namespace ostrel::desktop {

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

#pragma once

#include <QWidget>

#include "windows/large_stack_list.h"
#include "windows/quiet_list.h"

namespace ostrel::desktop {

class WindowDrag;

// frmLargeStack: every stack item, the deepest first; a double click brings a row's item to
// place 1. Dragging the list moves the window.
class LargeStackWindow : public QWidget {
    Q_OBJECT
  public:
    explicit LargeStackWindow(QWidget* parent = nullptr);

    LargeStackList* List() const { return list_; }

  signals:
    // Zero-based row of the double click.
    void rowDoubleClicked(int row);

  private:
    LargeStackList* list_;
    WindowDrag* drag_;
};

}  // namespace ostrel::desktop

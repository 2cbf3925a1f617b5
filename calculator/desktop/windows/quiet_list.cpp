/*
 * A read-only, single-selection list that lets the copy shortcut pass through it and reports mouse
 * presses.
 */
#include "windows/quiet_list.h"

#include <QKeyEvent>

namespace ostrel::desktop {

QuietList::QuietList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

bool LeaveCopyToCalculator(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        // An ignored key event goes on to the parent widget.
        event->ignore();
        return true;
    }
    return false;
}

void QuietList::keyPressEvent(QKeyEvent* event) {
    if (!LeaveCopyToCalculator(event)) {
        QListWidget::keyPressEvent(event);
    }
}

void QuietList::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so receivers find the selection already updated.
    QListWidget::mousePressEvent(event);
    emit pressed(event);
}

}  // namespace ostrel::desktop

#include "page_frame.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>

#include "common/design_colours.h"
#include "look.h"

namespace vantu {

PageFrame::PageFrame(const QSize& clientSize, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint) {
    setWindowTitle(look::kCaption);
    setFixedSize(clientSize);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    // Every colour of the pages is the design's, whatever the desktop theme.
    ostrel::UseDesignColours(this, look::kWindowBack);
}

QPoint PageFrame::centredPlace() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return {};
    }
    const QRect area = screen->availableGeometry();
    return {area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2};
}

void PageFrame::closeEvent(QCloseEvent* event) {
    // The program itself only ever hides its windows, so a close comes from the user: the close
    // box or the window menu.
    event->accept();
    emit closedByUser();
}

}  // namespace vantu

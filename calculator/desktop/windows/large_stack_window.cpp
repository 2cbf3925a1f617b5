/*
 * Builds a frameless tool window filled by one list and fixes its font, colours and scroll bar
 * policy. A press in the list goes to the WindowDrag object, as there is no title bar to move the
 * window by, and a double click leaves as rowDoubleClicked with the row number.
 */
#include "windows/large_stack_window.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "accessibility/window_accessibility.h"
#include "common/design_colours.h"
#include "windows/number_font.h"
#include "windows/window_drag.h"

namespace ostrel::desktop {

LargeStackWindow::LargeStackWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      list_(new LargeStackList(this)),
      drag_(new WindowDrag(this)) {
    setObjectName(QStringLiteral("frmLargeStack"));
    setWindowTitle(QStringLiteral("Ostrel 3 - Large Stack"));
    resize(349, 530);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);

    list_->setObjectName(QStringLiteral("lstLargeStack"));
    list_->setFont(NumberFont(9.75, false));
    // The tooltip colours, and selected rows, of the design rather than of the desktop theme,
    // whose own may lack contrast.
    QPalette palette = DesignPalette(QColor(Qt::white));
    // Both groups are set so that the list keeps its colours when the window loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Base, palette.color(group, QPalette::ToolTipBase));
        palette.setColor(group, QPalette::Text, palette.color(group, QPalette::ToolTipText));
    }
    setPalette(palette);
    list_->setToolTip(QStringLiteral("Double clic to move item to place1"));
    list_->setFrameShape(QFrame::Box);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    // The viewport is the widget that receives the list's mouse events, so the event's position is
    // relative to it and not to the list.
    connect(list_, &LargeStackList::pressed, this,
            [this](QMouseEvent* event) { drag_->Start(list_->viewport(), event); });
    connect(list_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    DescribeLargeStackWindow(*this);
}

}  // namespace ostrel::desktop

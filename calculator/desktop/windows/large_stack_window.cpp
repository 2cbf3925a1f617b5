#include "windows/large_stack_window.h"

#include <QMouseEvent>
#include <QVBoxLayout>

#include "accessibility/window_accessibility.h"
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
    QPalette palette = list_->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    list_->setPalette(palette);
    list_->setToolTip(QStringLiteral("Double clic to move item to place1"));
    list_->setFrameShape(QFrame::Box);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    connect(list_, &LargeStackList::pressed, this,
            [this](QMouseEvent* event) { drag_->Start(list_->viewport(), event); });
    connect(list_, &QListView::doubleClicked, this,
            [this](const QModelIndex& index) { emit rowDoubleClicked(index.row()); });
    DescribeLargeStackWindow(*this);
}

}  // namespace ostrel::desktop

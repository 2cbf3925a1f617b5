#include "page_button.h"

#include <QMouseEvent>
#include <QPainter>

#include "look.h"
#include "page_accessible.h"

namespace vantu {

PageButton::PageButton(const QString& caption, const QFont& font, const QRect& shape,
                       const QRect& hitArea, QWidget* page)
    : QWidget(page),
      caption_(caption),
      shape_(shape.translated(-hitArea.topLeft())),
      captionColor_(look::kFieldBack) {
    // Before anything makes the button known to assistive technologies.
    InstallPageAccessibleFactory();
    setGeometry(hitArea);
    setFont(font);
    setMouseTracking(true);
    setAccessibleName(caption);
}

void PageButton::setCaptionColor(const QColor& color) {
    if (color != captionColor_) {
        captionColor_ = color;
        update();
    }
}

void PageButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(look::kLight, 1));
    painter.setBrush(look::kSteel);
    painter.drawRoundedRect(QRectF(shape_).adjusted(0.5, 0.5, -0.5, -0.5), 9, 9);
    painter.setPen(captionColor_);
    painter.drawText(shape_, Qt::AlignCenter, caption_);
}

void PageButton::mouseMoveEvent(QMouseEvent* event) {
    emit hovered();
    event->accept();
}

void PageButton::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void PageButton::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release of the left button on the hit area.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    pressed_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

}  // namespace vantu

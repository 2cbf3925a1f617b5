#include "page_button.h"

#include <QKeyEvent>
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
    // Tab only: a click leaves the focus where the player is typing.
    setFocusPolicy(Qt::TabFocus);
}

void PageButton::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PageButton::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    update();
}

void PageButton::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    update();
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
    if (hasFocus()) {
        // The keyboard's place: a dotted line inside the rounded rectangle.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(look::kWhite, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(shape_.adjusted(4, 4, -5, -5));
    }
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

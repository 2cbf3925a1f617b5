#include "zone_label.h"

#include <QMouseEvent>

namespace ostrel::desktop {

QString LabelText(const QString& text) {
    QString shown = text;
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

ZoneLabel::ZoneLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    setTextFormat(Qt::PlainText);
}

void ZoneLabel::SetZoneText(const QString& text) {
    setText(LabelText(text));
}

void ZoneLabel::mousePressEvent(QMouseEvent* event) {
    leftPressedInside_ = event->button() == Qt::LeftButton;
    event->accept();
    emit pressed(event);
}

void ZoneLabel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = leftPressedInside_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftPressedInside_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

void ZoneLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

}  // namespace ostrel::desktop

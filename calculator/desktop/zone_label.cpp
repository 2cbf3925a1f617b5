/*
 * A label that turns text changes and mouse input into signals. SetZoneText compares the lines as
 * read out before and after, and reports only a real difference, so a change of padding alone is
 * silent. A press records whether it was the left button, and the release decides from that
 * whether to emit a click; Press emits the same signal without the mouse.
 */
#include "zone_label.h"

#include <QAccessible>
#include <QMouseEvent>

#include "zone_accessible.h"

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
    const QStringList before = ReadLines();
    setText(LabelText(text));
    const QStringList after = ReadLines();
    if (before != after) {
        ReportTextChange(this, before, after);
        emit readLinesChanged(before, after);
    }
}

QStringList ZoneLabel::ReadLines() const {
    QStringList lines;
    for (const QString& line : text().split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

void ZoneLabel::Press() {
    emit clicked();
}

bool ZoneLabel::event(QEvent* event) {
    // A button zone is named by its tip, which changes with what the zone shows.
    if (event->type() == QEvent::ToolTipChange && kind_ == Kind::Button) {
        QAccessibleEvent nameChanged(this, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&nameChanged);
    }
    return QLabel::event(event);
}

void ZoneLabel::mousePressEvent(QMouseEvent* event) {
    leftPressedInside_ = event->button() == Qt::LeftButton;
    event->accept();
    emit pressed(event);
}

void ZoneLabel::mouseReleaseEvent(QMouseEvent* event) {
    // Dragging out of the zone before letting go cancels the click.
    const bool click = leftPressedInside_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    leftPressedInside_ = false;
    event->accept();
    if (click) {
        emit clicked();
    }
}

// Qt delivers the second press here instead of to mousePressEvent, so leftPressedInside_ stays
// false and the second release emits no further clicked.
void ZoneLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton) {
        emit doubleClicked();
    }
}

}  // namespace ostrel::desktop

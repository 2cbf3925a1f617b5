#include "windows/zone_label.h"

#include <QAccessible>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "accessibility/zone_accessible.h"

namespace ostrel::desktop {

QString LabelText(const QString& text) {
    QString shown = text;
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

ZoneLabel::ZoneLabel(QWidget* parent) : QLabel(parent) {
    // Before anything makes the zone known to assistive technologies.
    InstallAccessibleFactory();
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

void ZoneLabel::SetPaintOpacity(qreal opacity) {
    if (opacity != paintOpacity_) {
        paintOpacity_ = opacity;
        update();
    }
}

void ZoneLabel::paintEvent(QPaintEvent* event) {
    if (paintOpacity_ >= 1.0 || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // The text is drawn alone first. The skin under it, already painted with the window's alpha,
    // then loses the text's coverage and gets the text added at that alpha: the same pixels as
    // an opaque window made translucent as a whole.
    const qreal ratio = devicePixelRatioF();
    QImage textImage(size() * ratio, QImage::Format_ARGB32_Premultiplied);
    textImage.setDevicePixelRatio(ratio);
    textImage.fill(Qt::transparent);
    {
        QPainter textPainter(&textImage);
        textPainter.setFont(font());
        style()->drawItemText(&textPainter, contentsRect(),
                              QStyle::visualAlignment(layoutDirection(), alignment()), palette(),
                              isEnabled(), text(), foregroundRole());
    }
    QPainter painter(this);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationOut);
    painter.drawImage(0, 0, textImage);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.setOpacity(paintOpacity_);
    painter.drawImage(0, 0, textImage);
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

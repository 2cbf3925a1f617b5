#include "windows/zone_label.h"

#include <QAccessible>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include "accessibility/zone_accessible.h"

namespace ostrel::desktop {

QString LabelText(const QString& text) {
    QString shown = text;
    return shown.replace(QStringLiteral("&&"), QStringLiteral("&"));
}

ZoneLabel::ZoneLabel(QWidget* parent) : QWidget(parent) {
    // Before anything makes the zone known to assistive technologies.
    InstallAccessibleFactory();
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
    layout_.SetFont(font(), this);
}

void ZoneLabel::setAlignment(Qt::Alignment alignment) {
    if (alignment != alignment_) {
        alignment_ = alignment;
        update();
    }
}

void ZoneLabel::SetZoneText(const QString& text) {
    const QString shown = LabelText(text);
    if (shown == layout_.Text()) {
        return;
    }
    // The bands of the lines drawn before and after the change; only those that moved or
    // changed are drawn again.
    const QRect area = contentsRect();
    const ZoneTextLayout::Placement before = layout_.Place(area, alignment_);
    std::vector<QString> textsBefore;
    std::vector<QRect> bandsBefore;
    for (int line = 0; line < before.DrawnLines; ++line) {
        textsBefore.push_back(layout_.LineText(line));
        bandsBefore.push_back(layout_.LineBand(before, line, area));
    }
    layout_.SetText(shown);
    const ZoneTextLayout::Placement after = layout_.Place(area, alignment_);
    QRegion changed;
    if (before.Clipped != after.Clipped) {
        changed = area;
    }
    const int lines = std::max(before.DrawnLines, after.DrawnLines);
    for (int line = 0; line < lines && changed != QRegion(area); ++line) {
        const auto index = static_cast<std::size_t>(line);
        const bool drawnBefore = line < before.DrawnLines;
        const bool drawnAfter = line < after.DrawnLines;
        if (drawnBefore && drawnAfter && textsBefore[index] == layout_.LineText(line) &&
            before.LineOrigins[index] == after.LineOrigins[index] &&
            before.LineTops[index] == after.LineTops[index]) {
            continue;
        }
        if (drawnBefore) {
            changed += bandsBefore[index];
        }
        if (drawnAfter) {
            changed += layout_.LineBand(after, line, area);
        }
    }
    update(changed);

    const QStringList readBefore = readLines_;
    readLines_.clear();
    for (int line = 0; line < layout_.LineCount(); ++line) {
        const QString trimmed = layout_.LineText(line).trimmed();
        if (!trimmed.isEmpty()) {
            readLines_ << trimmed;
        }
    }
    if (readBefore != readLines_) {
        ReportTextChange(this, readBefore, readLines_);
        emit readLinesChanged(readBefore, readLines_);
    }
}

QStringList ZoneLabel::ReadLines() const {
    return readLines_;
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
    return QWidget::event(event);
}

void ZoneLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        layout_.SetFont(font(), this);
        update();
    }
    QWidget::changeEvent(event);
}

void ZoneLabel::DrawText(QPainter& painter, const QRect& exposed) {
    // The pen a label's style gives its text: the palette's text colour for the window's state.
    QStyleOption option;
    option.initFrom(this);
    painter.setPen(QPen(option.palette.brush(foregroundRole()), painter.pen().widthF()));
    layout_.Draw(painter, contentsRect(), alignment_, exposed);
}

void ZoneLabel::SetPaintOpacity(qreal opacity) {
    if (opacity != paintOpacity_) {
        paintOpacity_ = opacity;
        update();
    }
}

void ZoneLabel::paintEvent(QPaintEvent* event) {
    if (text().isEmpty()) {
        return;
    }
    // A window moved to a screen of another resolution draws its font at another size.
    layout_.SetFont(font(), this);
    if (paintOpacity_ >= 1.0) {
        QPainter painter(this);
        DrawText(painter, event->rect());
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
        DrawText(textPainter, rect());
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

#include "windows/zone_text_layout.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QStyle>
#include <QTextOption>
#include <QtMath>
#include <algorithm>

namespace ostrel::desktop {
namespace {

// drawText's line width when it does not wrap: wide enough for any line.
constexpr qreal kUnboundedLineWidth = 0x01000000;
constexpr std::size_t kMostLinesKept = 16;

// The part of an alignment that places text vertically, as drawText reads it.
qreal VerticalOffset(Qt::Alignment alignment, qreal space) {
    if (alignment & Qt::AlignBottom) {
        return space;
    }
    if (alignment & Qt::AlignVCenter) {
        return space / 2;
    }
    return 0;
}

qreal HorizontalOffset(Qt::Alignment alignment, qreal space) {
    if (alignment & Qt::AlignRight) {
        return space;
    }
    if (alignment & Qt::AlignHCenter) {
        return space / 2;
    }
    return 0;
}

// A plain label's flags: the alignment mirrored for a right-to-left text, its direction forced,
// tabs expanded.
int DrawTextFlags(const QString& text, Qt::Alignment alignment) {
    const Qt::LayoutDirection direction = text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight;
    return static_cast<int>(QStyle::visualAlignment(direction, alignment)) |
           (direction == Qt::LeftToRight ? Qt::TextForceLeftToRight : Qt::TextForceRightToLeft) |
           Qt::TextExpandTabs;
}

}  // namespace

void ZoneTextLayout::SetFont(const QFont& font, const QPaintDevice* device) {
    // Fonts compare equal whatever resolution they were taken at; the resolution decides the
    // size in pixels.
    const int dotsPerInch = device != nullptr ? device->logicalDpiY() : 0;
    if (font == requestedFont_ && font.resolveMask() == requestedFont_.resolveMask() &&
        dotsPerInch == dotsPerInch_) {
        return;
    }
    requestedFont_ = font;
    dotsPerInch_ = dotsPerInch;
    font_ = device != nullptr ? QFont(font, device) : font;
    for (Line& line : lines_) {
        LayOut(line, line.Layout->text());
    }
}

void ZoneTextLayout::SetText(const QString& text) {
    if (text == text_ && !lines_.empty()) {
        return;
    }
    text_ = text;
    drawnWhole_ =
        text.contains(QLatin1Char('\t')) || text.contains(QChar(0x9c)) || text.isRightToLeft();
    const QStringList parts = text.split(QLatin1Char('\n'));
    std::vector<Line> lines;
    lines.reserve(static_cast<std::size_t>(parts.size()));
    for (qsizetype i = 0; i < parts.size(); ++i) {
        Line line;
        line.Text = parts[i];
        // drawText breaks lines with a separator that stays at the end of the line: it leaves
        // the line's trailing blanks out of its width, except on the last line.
        QString laidOut = parts[i];
        if (i + 1 < parts.size()) {
            laidOut += QChar(QChar::LineSeparator);
        }
        // Lines that only moved keep their layout: a push moves every stack line up by one.
        // A text of many lines is not a stack; its lines are laid out afresh.
        const auto kept = lines_.size() > kMostLinesKept
                              ? lines_.end()
                              : std::find_if(lines_.begin(), lines_.end(), [&](const Line& old) {
                                    return old.Layout != nullptr && old.Layout->text() == laidOut;
                                });
        if (kept != lines_.end()) {
            line.Layout = std::move(kept->Layout);
        } else {
            LayOut(line, laidOut);
        }
        lines.push_back(std::move(line));
    }
    lines_ = std::move(lines);
}

void ZoneTextLayout::LayOut(Line& line, const QString& laidOut) const {
    line.Layout = std::make_unique<QTextLayout>(laidOut, font_);
    QTextOption option;
    option.setTextDirection(Qt::LeftToRight);
    line.Layout->setTextOption(option);
    line.Layout->setCacheEnabled(true);
    line.Layout->beginLayout();
    QTextLine first = line.Layout->createLine();
    if (first.isValid()) {
        first.setLineWidth(kUnboundedLineWidth);
    }
    line.Layout->endLayout();
}

ZoneTextLayout::Placement ZoneTextLayout::Place(const QRect& rect,
                                                Qt::Alignment logicalAlignment) const {
    Placement placement;
    const Qt::Alignment alignment = QStyle::visualAlignment(Qt::LeftToRight, logicalAlignment);
    if (text_.isEmpty()) {
        return placement;
    }
    // Lines start on whole pixels, one leading apart, and none is laid out once the text is
    // as tall as the rectangle.
    const qreal leading = QFontMetricsF(font_).leading();
    std::vector<qreal> tops;
    qreal height = -leading;
    qreal width = 0;
    for (const Line& line : lines_) {
        const QTextLine laidOut = line.Layout->lineAt(0);
        height = qCeil(height + leading);
        tops.push_back(height);
        height += laidOut.ascent() + laidOut.descent();
        width = qMax(width, laidOut.naturalTextWidth());
        if (height >= rect.height()) {
            break;
        }
    }
    placement.DrawnLines = static_cast<int>(tops.size());
    const qreal top = VerticalOffset(alignment, rect.height() - height);
    for (int i = 0; i < placement.DrawnLines; ++i) {
        const qreal advance =
            lines_[static_cast<std::size_t>(i)].Layout->lineAt(0).horizontalAdvance();
        placement.LineOrigins.emplace_back(HorizontalOffset(alignment, rect.width() - advance),
                                           top);
    }
    placement.LineTops = std::move(tops);
    const QRectF bounds(rect.x() + HorizontalOffset(alignment, rect.width() - width),
                        rect.y() + top, width, height);
    placement.Clipped = !QRectF(rect).contains(bounds);
    return placement;
}

void ZoneTextLayout::Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment,
                          const QRect& exposed) const {
    if (text_.isEmpty()) {
        return;
    }
    if (drawnWhole_) {
        painter.save();
        painter.setFont(font_);
        painter.drawText(rect, DrawTextFlags(text_, alignment), text_);
        painter.restore();
        return;
    }
    const Placement placement = Place(rect, alignment);
    if (placement.Clipped) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    for (int i = 0; i < placement.DrawnLines; ++i) {
        if (!LineBand(placement, i, rect).intersects(exposed)) {
            continue;
        }
        const auto index = static_cast<std::size_t>(i);
        const QPointF& origin = placement.LineOrigins[index];
        QTextLayout& layout = *lines_[index].Layout;
        layout.lineAt(0).setPosition(QPointF(0, placement.LineTops[index]));
        layout.draw(&painter, QPointF(rect.x() + origin.x(), rect.y() + origin.y()));
    }
    if (placement.Clipped) {
        painter.restore();
    }
}

QRect ZoneTextLayout::LineBand(const Placement& placement, int line, const QRect& rect) const {
    if (drawnWhole_ || line >= placement.DrawnLines) {
        return rect;
    }
    const auto index = static_cast<std::size_t>(line);
    const QTextLine laidOut = lines_[index].Layout->lineAt(0);
    const qreal lineHeight = laidOut.ascent() + laidOut.descent();
    const QPointF origin = rect.topLeft() + placement.LineOrigins[index];
    const qreal width = qMax(laidOut.horizontalAdvance(), laidOut.naturalTextWidth());
    // A quarter of a line around the line's box holds accents, descenders and overhanging
    // glyphs drawn past it.
    const qreal margin = lineHeight / 4;
    const QRectF band(origin.x() - margin, origin.y() + placement.LineTops[index] - margin,
                      width + 2 * margin, lineHeight + 2 * margin);
    return band.toAlignedRect().intersected(rect);
}

}  // namespace ostrel::desktop

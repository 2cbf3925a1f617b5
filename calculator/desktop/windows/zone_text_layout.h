#pragma once

#include <QFont>
#include <QRect>
#include <QString>
#include <QTextLayout>
#include <memory>
#include <vector>

class QPainter;
class QPaintDevice;

namespace ostrel::desktop {

// A zone's plain text, one layout per line, drawn where QPainter::drawText(rect, flags, text)
// draws it. Shaping a line is most of the cost of drawing it; a zone whose text changes by one
// line after a key keeps the other lines' layouts and repaints the changed line alone.
class ZoneTextLayout {
  public:
    // Where the lines go inside a rectangle. A line is drawn at the rectangle's top left corner
    // plus its origin, lowered by its top, in the order of additions drawText uses, so that
    // both round to the same pixels.
    struct Placement {
        std::vector<QPointF> LineOrigins;
        std::vector<qreal> LineTops;
        // The lines that are drawn: drawText stops below the rectangle.
        int DrawnLines = 0;
        // The text reaches out of the rectangle and is clipped to it.
        bool Clipped = false;
    };

    // The font is taken as drawn on the device (its resolution decides the pixel size); the
    // lines are laid out again when either changed.
    void SetFont(const QFont& font, const QPaintDevice* device);
    // Lines are separated by "\n".
    void SetText(const QString& text);
    const QString& Text() const { return text_; }
    int LineCount() const { return static_cast<int>(lines_.size()); }
    const QString& LineText(int line) const { return lines_[static_cast<std::size_t>(line)].Text; }

    Placement Place(const QRect& rect, Qt::Alignment alignment) const;
    // Draws with the painter's pen where a plain label with this alignment draws its text; lines
    // whose band misses the exposed part of the rectangle are left out.
    void Draw(QPainter& painter, const QRect& rect, Qt::Alignment alignment,
              const QRect& exposed) const;
    // The part of the rectangle that the drawn line covers, with room for glyphs reaching out
    // of their line's box.
    QRect LineBand(const Placement& placement, int line, const QRect& rect) const;

  private:
    struct Line {
        QString Text;
        std::unique_ptr<QTextLayout> Layout;
    };

    void LayOut(Line& line, const QString& laidOut) const;

    QString text_;
    // A text that drawText lays out otherwise than line by line from the left (tabs, length
    // variants, right-to-left text) is drawn by drawText itself.
    bool drawnWhole_ = false;
    QFont requestedFont_;
    int dotsPerInch_ = -1;
    QFont font_;
    std::vector<Line> lines_;
};

}  // namespace ostrel::desktop

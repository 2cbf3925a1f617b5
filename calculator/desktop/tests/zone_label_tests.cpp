/*
 * Compares pictures to make sure that the program's own text drawing looks like Qt's. ZoneLabel is
 * held against a plain QLabel, ZoneTextLayout against drawText on devices of other resolutions,
 * and the number font against the same font with shaping. Further tests change a zone's text in a
 * shown window, to see that little is drawn again and nothing old stays behind, and read back the
 * lines it reports. The comparisons ask for equal images without tolerance, so both sides must
 * share font, colour, size and pixel density.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include "windows/number_font.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {
namespace {

// One setting of font, size and alignment, applied alike to the zone and to the label it is
// compared with.
struct ZoneLook {
    const char* Name;
    const char* Family;
    double Points;
    bool Bold;
    QFont::StyleHint Hint;
    QSize Size;
    Qt::Alignment Alignment;
};

// The zones of the main window, and alignments no zone uses today.
const ZoneLook kLooks[] = {
    {"stack",
     "Courier New",
     9.75,
     false,
     QFont::TypeWriter,
     {180, 80},
     Qt::AlignRight | Qt::AlignTop},
    {"entry",
     "Courier New",
     9.75,
     true,
     QFont::TypeWriter,
     {180, 20},
     Qt::AlignRight | Qt::AlignVCenter},
    {"mode", "Arial", 8.25, true, QFont::SansSerif, {32, 20}, Qt::AlignCenter},
    {"bottom left",
     "Arial",
     12,
     false,
     QFont::SansSerif,
     {120, 60},
     Qt::AlignLeft | Qt::AlignBottom},
};

// Texts that take every path of the drawing: full and empty lines, trailing blanks, more lines
// than fit, lines wider than the zone, other scripts and fallback fonts, and texts drawn whole.
const char* const kTexts[] = {
    "1.000000000000000\n-2.500000000000000\n3.14\n4e+300\n5",
    "\n\n\n\n12345",
    "12   \n  7",
    "12\n7\n",
    "12   \n  7\n",
    "x",
    "one\ntwo\nthree\nfour\nfive\nsix\nseven\neight",
    "123456789012345678901234567890123456789012345678901234567890",
    "&FF && &",
    "caf\u00e9 \u221e \u03c0 \u00c9",
    "\u6570\u5b57\n42",
    "a\tb\n\tc",
    "\u05e9\u05dc\u05d5\u05dd 12",
    "Error : Stack empty",
};

QFont LookFont(const ZoneLook& look) {
    QFont font(QString::fromLatin1(look.Family));
    font.setPointSizeF(look.Points);
    font.setBold(look.Bold);
    // Guides the choice of a substitute where the family is not installed. Both widgets then get
    // the same substitute, so the comparison still holds.
    font.setStyleHint(look.Hint);
    return font;
}

void Dress(QWidget& widget, const ZoneLook& look) {
    widget.setFont(LookFont(look));
    QPalette palette = widget.palette();
    // The colour in which labels draw their text; one that is neither black nor white shows
    // whether the zone uses the palette.
    palette.setColor(QPalette::WindowText, QColor(20, 90, 160));
    widget.setPalette(palette);
    widget.resize(look.Size);
}

QImage Render(QWidget& widget, qreal ratio) {
    // The image is sized in device pixels and then told its ratio, so drawing keeps using the
    // widget's units: a 120 by 60 zone at ratio 2 fills 240 by 120 pixels.
    QImage image(widget.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    // Draws without the window background, so the white fill stays behind the text for both
    // widgets.
    widget.render(&image, {}, {}, QWidget::DrawChildren);
    return image;
}

// A zone draws its text exactly where, and as, a plain label draws the same text: same
// glyphs, same places, same clipping, at both pixel densities.
TEST(ZoneLabelDrawing, DrawsTextAsAPlainLabelDoes) {
    // Four looks, 14 texts and two ratios make 112 comparisons. Each builds new widgets, so no
    // layout kept from an earlier text can hide a difference.
    for (const ZoneLook& look : kLooks) {
        for (const char* text : kTexts) {
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(look.Name) + " / " + text + " / x" +
                             std::to_string(ratio));
                QLabel label;
                // Keeps the label from taking a text for rich text, which it would otherwise
                // detect by itself.
                label.setTextFormat(Qt::PlainText);
                label.setAlignment(look.Alignment);
                Dress(label, look);
                // The label gets the text through LabelText while the zone takes it raw, so
                // SetZoneText has to treat ampersands and the like the same way.
                label.setText(LabelText(QString::fromUtf8(text)));
                ZoneLabel zone;
                zone.setAlignment(look.Alignment);
                Dress(zone, look);
                zone.SetZoneText(QString::fromUtf8(text));
                const QImage expected = Render(label, ratio);
                const QImage drawn = Render(zone, ratio);
                ASSERT_EQ(drawn, expected);
            }
        }
    }
}

// Gathers the regions the zone is asked to draw.
class PaintRegions : public QObject {
  public:
    // The union of the regions of all paint events since the filter was installed; it is not reset
    // in between.
    QRegion Drawn;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            Drawn += static_cast<QPaintEvent*>(event)->region();
        }
        // The base class returns false, so the paint event goes on to the zone, which still draws
        // itself.
        return QObject::eventFilter(watched, event);
    }
};

// A window with a patterned background under a stack zone, as the skin is under the zones:
// pixels a change forgot to draw again would keep the old text.
class ZoneWindow : public QWidget {
  public:
    // The window is the zone's parent and deletes it.
    ZoneWindow() : zone(new ZoneLabel(this)) {
        resize(200, 100);
        zone->move(10, 10);
        zone->setAlignment(kLooks[0].Alignment);
        Dress(*zone, kLooks[0]);
        // Lets the window's stripes show through around the glyphs, so drawing a line again also
        // has to bring back the stripes beneath it.
        zone->setAttribute(Qt::WA_TranslucentBackground);
    }
    ZoneLabel* zone;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Two stripes of two pixels each per step, so even a small shift or a missed strip shows
        // in the picture.
        for (int y = 0; y < height(); y += 4) {
            painter.fillRect(0, y, width(), 2, QColor(240, 220, 180));
            painter.fillRect(0, y + 2, width(), 2, QColor(200, 230, 250));
        }
    }
};

QImage OnScreen(QWidget& window) {
    QCoreApplication::processEvents();
    // Takes the pixels already on the screen. Rendering the widget instead would paint it afresh
    // and hide any stale rest of the old text.
    return window.screen()->grabWindow(window.winId()).toImage();
}

TEST(ZoneLabelDrawing, AChangeRedrawsTheChangedLinesAndLeavesNothingStale) {
    struct Change {
        const char* Name;
        const char* Before;
        const char* After;
        // True where only one line differs and the others keep their place, so the drawing must
        // stay within a band around that line.
        bool OneLineBand;
    };
    const Change changes[] = {
        {"top item changes sign", "1\n2\n3\n4\n5", "1\n2\n3\n4\n-5", true},
        {"push moves every line", "1\n2\n3\n4\n5", "2\n3\n4\n5\n6", false},
        {"shorter text", "1\n2\n3\n4\n123456789", "1\n2\n3\n4\n9", true},
        {"fewer lines", "1\n2\n3\n4\n5", "1\n2", false},
        {"text drawn whole", "1\n2\n3\n4\n5", "1\n2\n3\n4\n\t5", false},
        {"emptied", "1\n2\n3\n4\n5", "", false},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        ZoneWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.zone->SetZoneText(QString::fromUtf8(change.Before));
        // Called for its effect, not its picture: the old text has to be painted before the filter
        // goes in, or that first full drawing would count as part of the change.
        OnScreen(window);
        PaintRegions regions;
        window.zone->installEventFilter(&regions);
        window.zone->SetZoneText(QString::fromUtf8(change.After));
        const QImage changed = OnScreen(window);

        // This window has not shown the old text, so equal pictures mean that the change left
        // nothing of it behind.
        ZoneWindow fresh;
        fresh.zone->SetZoneText(QString::fromUtf8(change.After));
        fresh.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&fresh));
        EXPECT_EQ(changed, OnScreen(fresh));
        if (change.OneLineBand) {
            // One line of five, with room for accents: well under half the zone.
            EXPECT_LT(regions.Drawn.boundingRect().height(), window.zone->height() / 2);
            // A point in the topmost line, which these changes leave alone.
            EXPECT_FALSE(regions.Drawn.contains(QPoint(5, 2)));
        }
    }
}

TEST(ZoneLabelDrawing, ReadLinesLeaveOutBlankLines) {
    ZoneLabel zone;
    QStringList before;
    QStringList after;
    // The signal carries both the old and the new lines, so a listener need not keep the previous
    // ones itself.
    QObject::connect(&zone, &ZoneLabel::readLinesChanged,
                     [&](const QStringList& b, const QStringList& a) {
                         before = b;
                         after = a;
                     });
    // Blank lines go, and so do the blanks around a line: "  1.5" is read as "1.5" and "-2  " as
    // "-2".
    zone.SetZoneText(QStringLiteral("\n\n  1.5\n\n-2  "));
    EXPECT_EQ(zone.ReadLines(), (QStringList{"1.5", "-2"}));
    EXPECT_EQ(after, (QStringList{"1.5", "-2"}));
    zone.SetZoneText(QStringLiteral("R&&D"));
    // A doubled ampersand stands for one, both in the shown text and in the lines that are read.
    EXPECT_EQ(zone.text(), QStringLiteral("R&D"));
    // The old lines of the second signal are the new lines of the first.
    EXPECT_EQ(before, (QStringList{"1.5", "-2"}));
    EXPECT_EQ(after, (QStringList{"R&D"}));
}

QImage DotsPerInchImage(int dotsPerInch) {
    QImage image(200, 60, QImage::Format_ARGB32_Premultiplied);
    // QImage keeps its resolution in whole dots per metre: 96 / 0.0254 is 3779.5, stored as 3780.
    image.setDotsPerMeterX(qRound(dotsPerInch / 0.0254));
    image.setDotsPerMeterY(qRound(dotsPerInch / 0.0254));
    image.fill(Qt::white);
    return image;
}

// Laid out for one resolution, then given a device of another, the lines are laid out again
// at the new size: as drawText draws them there.
TEST(ZoneTextLayoutDrawing, FollowsTheResolutionOfTheDevice) {
    const QFont font = NumberFont(9.75, false);
    const QString text = QStringLiteral("12.5\n-3");
    const QRect rect(0, 0, 200, 60);
    const Qt::Alignment alignment = Qt::AlignRight | Qt::AlignTop;
    QImage first = DotsPerInchImage(96);
    ZoneTextLayout layout;
    layout.SetFont(font, &first);
    layout.SetText(text);
    // One denser and one coarser device than the first. At 9.75 points the font is 13 pixels high
    // at 96 dots per inch, 26 at 192 and 9.75 at 72, so a layout kept from the device before would
    // not fit.
    for (const int dotsPerInch : {192, 72}) {
        SCOPED_TRACE(dotsPerInch);
        QImage drawn = DotsPerInchImage(dotsPerInch);
        // Same font, other device, and the text is not set again: the layout has to notice the new
        // resolution and use the text it already holds.
        layout.SetFont(font, &drawn);
        {
            // The inner block ends the painter before the image is compared.
            QPainter painter(&drawn);
            layout.Draw(painter, rect, alignment, rect);
        }
        QImage expected = DotsPerInchImage(dotsPerInch);
        {
            QPainter painter(&expected);
            painter.setFont(font);
            // The flag fixes the direction of the reference text, whatever the characters in it
            // suggest.
            painter.drawText(rect, int(alignment) | Qt::TextForceLeftToRight, text);
        }
        EXPECT_EQ(drawn, expected);
    }
}

QImage DrawLine(const QFont& font, const QString& text, qreal ratio) {
    QImage image(QSize(420, 24) * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    // Leaves a margin of two units on each side of the 420 by 24 image, so that glyphs reaching a
    // little past the box still show.
    painter.drawText(QRect(2, 2, 416, 20), Qt::AlignLeft | Qt::AlignVCenter, text);
    return image;
}

// The number font skips shaping; what the calculator writes with it looks exactly as shaped.
TEST(NumberFontDrawing, CalculatorTextsLookAsWhenShaped) {
    // Digits, signs, Latin letters and a few symbols. Scripts that need shaping, such as the
    // Hebrew in kTexts, do not belong here, as the two fonts may well draw them differently.
    const char* const texts[] = {
        "0123456789 -1.234567890123456E+300",
        "   1 : 12.500000000000000",
        "  300 : -2175,25",
        "&HFF ABCDEF abcdef 1e-7",
        "Error : Stack empty",
        "Can't divide by zero ; type a number",
        "deg rad grad % + - * / ^ ( ) [ ] = < >",
        "\u00b0 \u03c0 \u221a \u00e9 \u00b1",
    };
    for (const bool bold : {false, true}) {
        const QFont unshaped = NumberFont(9.75, bold);
        // A copy that differs in its style strategy only, so any difference in the pictures comes
        // from shaping and not from family, size or weight.
        QFont shaped = unshaped;
        shaped.setStyleStrategy(QFont::PreferDefault);
        for (const char* text : texts) {
            for (const qreal ratio : {1.0, 2.0}) {
                SCOPED_TRACE(std::string(text) + (bold ? " bold x" : " x") + std::to_string(ratio));
                EXPECT_EQ(DrawLine(unshaped, QString::fromUtf8(text), ratio),
                          DrawLine(shaped, QString::fromUtf8(text), ratio));
            }
        }
    }
}

}  // namespace
}  // namespace ostrel::desktop

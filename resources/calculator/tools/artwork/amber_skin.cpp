/*
 * Describes one calculator skin and paints its picture. AmberSkinDesign holds the size, text
 * colours and zone corners, and PaintAmberSkin reads them back to put the keys where the zones
 * are. All drawing is done in design units by a callback handed to ComposeSkin together with the
 * outline; the scale goes to ComposeSkin alone. Later strokes cover earlier ones, so the order of
 * the painting steps matters.
 */
#include "paint_kit.h"
#include "skin_design.h"
#include "skin_painters.h"

#include <QPolygonF>

namespace ostrel::artwork {

// "Amber": a dark octagonal slab with an amber-on-black display.
SkinDesign AmberSkinDesign() {
    SkinDesign design;
    design.fileStem = QStringLiteral("amber");
    design.size = QSize(300, 170);
    design.stackText = QColor(255, 176, 40);
    design.entryText = QColor(255, 206, 96);
    design.angleText = design.decimalText = QColor(255, 190, 80);
    // Each pair is the top-left corner of a zone in design units. The zones must stay on the body
    // and apart from one another.
    design.stack = {20, 40};
    design.entry = {20, 138};
    design.quit = {268, 9};
    design.angle = {220, 44};
    design.decimal = {256, 44};
    design.onTop = {244, 9};
    design.largeStack = {226, 76};
    design.functions = {262, 76};
    return design;
}

namespace {

// Cuts each corner by the chamfer along both sides. For the 300 by 170 body and 14, the top edge
// runs from (14, 0) to (286, 0) and the right one from (300, 14) to (300, 156). This leaves the
// corner pixels outside the outline. The chamfer must not exceed half the shorter side, or the
// edges would cross.
QPolygonF Octagon(const QRectF& r, qreal chamfer) {
    return QPolygonF({{r.left() + chamfer, r.top()},
                      {r.right() - chamfer, r.top()},
                      {r.right(), r.top() + chamfer},
                      {r.right(), r.bottom() - chamfer},
                      {r.right() - chamfer, r.bottom()},
                      {r.left() + chamfer, r.bottom()},
                      {r.left(), r.bottom() - chamfer},
                      {r.left(), r.top() + chamfer}});
}

void DrawDarkKey(QPainter& p, const QRectF& rect, qreal radius) {
    DrawRaisedRoundedRect(p, rect, radius, QColor(74, 70, 66), QColor(30, 28, 26), QColor(6, 6, 6));
}

void DrawAmberDisplay(QPainter& p, const QRectF& rect) {
    DrawSunkenPanel(p, rect, 4, QColor(44, 30, 10), QColor(20, 13, 4), QColor(0, 0, 0));
    // Faint scan lines of the amber glass.
    p.save();
    // The clip keeps lines and glow off the panel's rim. It has to be undone by restore(), or
    // everything drawn later would be confined to this display.
    p.setClipRect(rect.adjusted(2, 2, -2, -2));
    p.setPen(QPen(QColor(255, 160, 30, 14), 1));
    // The half unit centres a line of width 1 on a single pixel row at scale 1. For a display
    // whose top is 34 the lines fall at 37.5, 40.5 and so on.
    for (qreal y = rect.top() + 3.5; y < rect.bottom(); y += 3) {
        p.drawLine(QPointF(rect.left(), y), QPointF(rect.right(), y));
    }
    // A soft glow in the middle of the glass.
    QRadialGradient glow(rect.center(), rect.width() * 0.6);
    glow.setColorAt(0, QColor(255, 150, 20, 28));
    glow.setColorAt(1, QColor(255, 150, 20, 0));
    p.fillRect(rect, glow);
    p.restore();
}

}  // namespace

QImage PaintAmberSkin(int scale) {
    const SkinDesign design = AmberSkinDesign();
    const QRectF bodyRect(0, 0, design.size.width(), design.size.height());
    QPainterPath outline;
    outline.addPolygon(Octagon(bodyRect, 14));
    // addPolygon leaves the subpath open, so the last side is closed here.
    outline.closeSubpath();

    // The callback captures local variables by reference, so it may run only while this function
    // is active.
    return ComposeSkin(design.size, scale, outline, QColor(8, 8, 8), [&](QPainter& p) {
        // Brushed dark metal.
        p.setPen(Qt::NoPen);
        p.setBrush(VerticalGradient(bodyRect, QColor(70, 67, 63), QColor(26, 25, 24)));
        p.drawPolygon(Octagon(bodyRect.adjusted(1, 1, -1, -1), 13.5));
        for (int y = 2; y < design.size.height() - 2; ++y) {
            // A fixed pattern in place of random noise, so each run paints the same picture. Row 2
            // gives 74 % 13 = 9, a white line of alpha 12; row 3 gives 122 % 13 = 5, a black line
            // of alpha 13.
            const int shade = (y * 37 + (y / 3) * 11) % 13;
            p.setPen(
                QPen(shade > 6 ? QColor(255, 255, 255, 3 + shade) : QColor(0, 0, 0, 8 + shade), 1));
            p.drawLine(QPointF(1, y + 0.5), QPointF(design.size.width() - 1, y + 0.5));
        }
        // Without this the body's gradient brush would fill the two polygons below and hide the
        // brushed lines.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 50), 1));
        p.drawPolygon(Octagon(bodyRect.adjusted(1.5, 1.5, -1.5, -1.5), 13));
        p.setPen(QPen(QColor(0, 0, 0, 200), 1));
        p.drawPolygon(Octagon(bodyRect.adjusted(0.5, 0.5, -0.5, -0.5), 14));

        // Engraved name plate.
        QFont title = ArtFont(12, QFont::Bold);
        title.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        DrawText(p, QRectF(20, 7, 150, 22), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("OSTREL"), title, QColor(255, 176, 40), QColor(0, 0, 0, 200));
        QFont subtitle = ArtFont(8, QFont::DemiBold);
        subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        DrawText(p, QRectF(100, 8, 120, 22), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("AMBER"), subtitle, QColor(170, 150, 120), QColor(0, 0, 0, 200));

        const QColor amber(255, 180, 50);
        // The key is inset by 1 on each side of its zone of 20 by 20.
        const QRectF onTop(design.onTop.x() + 1, design.onTop.y() + 1, 18, 18);
        const QRectF hide(design.quit.x() + 1, design.quit.y() + 1, 18, 18);
        DrawDarkKey(p, onTop, 4);
        DrawPinGlyph(p, onTop, amber);
        DrawDarkKey(p, hide, 4);
        DrawHideGlyph(p, hide, amber);

        // These frames are plain numbers and don't follow the design. The first surrounds the
        // stack zone, (20, 40) to (200, 120), with 6 units to spare on the left, right and top and
        // 5 below. Moving the zone means moving its frame.
        DrawAmberDisplay(p, QRectF(14, 34, 192, 91));
        DrawAmberDisplay(p, QRectF(14, 133, 192, 29));

        DrawDarkKey(p, QRectF(design.angle.x() + 0.5, design.angle.y() + 0.5, 31, 19), 4);
        DrawDarkKey(p, QRectF(design.decimal.x() + 0.5, design.decimal.y() + 0.5, 31, 19), 4);
        const QRectF large(design.largeStack.x() + 0.5, design.largeStack.y() + 0.5, 19, 19);
        const QRectF functions(design.functions.x() + 0.5, design.functions.y() + 0.5, 19, 19);
        DrawRaisedEllipse(p, large, QColor(74, 70, 66), QColor(30, 28, 26), QColor(6, 6, 6));
        DrawText(p, large, Qt::AlignCenter, QStringLiteral("S"), ArtFont(11, QFont::Bold), amber);
        DrawRaisedEllipse(p, functions, QColor(74, 70, 66), QColor(30, 28, 26), QColor(6, 6, 6));
        DrawText(p, functions.translated(0.3, 0), Qt::AlignCenter, QStringLiteral("f"),
                 SerifArtFont(13, true), amber);

        // Vent slots and a power lamp under the keys.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 5; ++i) {
            const QRectF slot(222, 110 + i * 9, 50, 4);
            p.setBrush(QColor(255, 255, 255, 30));
            // The light copy goes first and one unit lower, so the dark slot covers all but its
            // bottom edge, which looks like a lit rim.
            p.drawRoundedRect(slot.translated(0, 1), 2, 2);
            p.setBrush(QColor(6, 6, 6));
            p.drawRoundedRect(slot, 2, 2);
        }
        QRadialGradient lamp(QPointF(285, 114), 6);
        lamp.setColorAt(0, QColor(255, 230, 150));
        lamp.setColorAt(0.5, QColor(255, 150, 20));
        // Alpha 0 at radius 6, the radius of the ellipse, lets the glow fade out without a visible
        // edge.
        lamp.setColorAt(1, QColor(255, 120, 0, 0));
        p.setBrush(lamp);
        p.drawEllipse(QPointF(285, 114), 6, 6);
    });
}

}  // namespace ostrel::artwork

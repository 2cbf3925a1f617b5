/*
 * Describes a capsule-shaped skin and paints its picture. CherrySkinDesign gives the size, text
 * colours and zone corners; PaintCherrySkin takes the places of buttons and keys from it, while
 * the display panels, captions and ornaments have their own numbers. ComposeSkin receives the
 * outline and a callback that paints in design units, from the body and its gloss up to the
 * buttons, displays and lamps. The small helpers keep the cream colours of keys and discs the same
 * throughout.
 */
#include "paint_kit.h"
#include "skin_design.h"
#include "skin_painters.h"

namespace ostrel::artwork {

// "Cherry": a glossy red capsule, the title buttons in its left end, the keys in its right end.
SkinDesign CherrySkinDesign() {
    SkinDesign design;
    design.fileStem = QStringLiteral("cherry");
    design.size = QSize(360, 176);
    design.stackText = design.entryText = QColor(92, 12, 32);
    design.angleText = design.decimalText = QColor(130, 16, 42);
    // Zone corners in design units. The rounded ends leave less room near the top and bottom, so
    // zones placed there must keep clear of the curve.
    design.stack = {98, 30};
    design.entry = {98, 131};
    design.quit = {46, 98};
    design.angle = {290, 34};
    design.decimal = {290, 58};
    design.onTop = {46, 70};
    design.largeStack = {296, 86};
    design.functions = {296, 112};
    return design;
}

namespace {

void DrawCreamKey(QPainter& p, const QRectF& rect, qreal radius) {
    DrawRaisedRoundedRect(p, rect, radius, QColor(255, 252, 244), QColor(236, 206, 186),
                          QColor(80, 8, 24));
}

void DrawCreamDisc(QPainter& p, const QRectF& rect) {
    DrawRaisedEllipse(p, rect, QColor(255, 252, 244), QColor(236, 206, 186), QColor(80, 8, 24));
}

// Two cherries on one stem, on a cream badge.
void DrawCherryBadge(QPainter& p, QPointF centre) {
    DrawCreamDisc(p, QRectF(centre.x() - 19, centre.y() - 19, 38, 38));
    p.save();
    // From here on the coordinates are relative to the badge's centre; restore() at the end brings
    // back the caller's origin, pen and brush.
    p.translate(centre);
    p.setPen(QPen(QColor(40, 96, 30), 1.8, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath stems;
    stems.moveTo(-6, 5);
    // Both stems finish at (5, -12), the point where the leaf also begins.
    stems.quadTo(-3, -6, 5, -12);
    stems.moveTo(7, 6);
    stems.quadTo(5, -4, 5, -12);
    p.drawPath(stems);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 150, 50));
    QPainterPath leaf;
    leaf.moveTo(5, -12);
    leaf.quadTo(11, -17, 15, -11);
    leaf.quadTo(10, -8, 5, -12);
    p.drawPath(leaf);
    // Painted after the stems so that each fruit covers the lower end of its own: the first stem
    // starts at (-6, 5), 3 above the fruit's centre and well within its radius of 6.5.
    for (const QPointF c : {QPointF(-6, 8), QPointF(7, 9)}) {
        // Moving the gradient's centre up and left puts the highlight there. The far rim lies
        // beyond the gradient's radius of 8 and keeps its last, darkest colour.
        QRadialGradient fruit(c - QPointF(2, 2.5), 8);
        fruit.setColorAt(0, QColor(255, 140, 150));
        fruit.setColorAt(0.35, QColor(220, 30, 56));
        fruit.setColorAt(1, QColor(120, 6, 26));
        p.setBrush(fruit);
        p.drawEllipse(c, 6.5, 6.5);
    }
    p.restore();
}

}  // namespace

QImage PaintCherrySkin(int scale) {
    const SkinDesign design = CherrySkinDesign();
    const QRectF bodyRect(0, 0, design.size.width(), design.size.height());
    // Half the height, 88, turns both ends into half circles: the left one spans x from 0 to 88,
    // the right one from 272 to 360.
    const qreal radius = design.size.height() / 2.0;
    QPainterPath outline;
    outline.addRoundedRect(bodyRect, radius, radius);

    return ComposeSkin(design.size, scale, outline, QColor(60, 4, 16), [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(VerticalGradient(bodyRect, QColor(240, 76, 96), QColor(128, 12, 34)));
        // Reducing the radius by the same amount as the inset keeps this shape parallel to the
        // outline. The two rims below do likewise.
        p.drawRoundedRect(bodyRect.adjusted(1, 1, -1, -1), radius - 1, radius - 1);

        // Broad gloss over the upper half of the capsule.
        QPainterPath gloss;
        gloss.addRoundedRect(QRectF(10, 4, design.size.width() - 20, 70), 35, 35);
        // The shine runs over exactly the height of the gloss, 4 to 74, and reaches alpha 0 at the
        // bottom, so no lower edge shows on the body.
        QLinearGradient shine(0, 4, 0, 74);
        shine.setColorAt(0, QColor(255, 255, 255, 90));
        shine.setColorAt(1, QColor(255, 255, 255, 0));
        p.setBrush(shine);
        p.drawPath(gloss);

        // Clears the shine brush, which would otherwise fill both rims.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 200, 210, 90), 1));
        p.drawRoundedRect(bodyRect.adjusted(1.5, 1.5, -1.5, -1.5), radius - 1.5, radius - 1.5);
        p.setPen(QPen(QColor(60, 4, 16), 1));
        p.drawRoundedRect(bodyRect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);

        // Left end: badge, on-top and hide buttons, name.
        DrawCherryBadge(p, QPointF(56, 40));
        const QColor glyph(120, 14, 38);
        // Half a unit of inset on each side keeps the disc within its zone of 20 by 20.
        const QRectF onTop(design.onTop.x() + 0.5, design.onTop.y() + 0.5, 19, 19);
        const QRectF hide(design.quit.x() + 0.5, design.quit.y() + 0.5, 19, 19);
        DrawCreamDisc(p, onTop);
        DrawPinGlyph(p, onTop, glyph);
        DrawCreamDisc(p, hide);
        DrawHideGlyph(p, hide, glyph);
        DrawText(p, QRectF(20, 124, 72, 20), Qt::AlignCenter, QStringLiteral("Ostrel"),
                 ArtFont(14, QFont::Bold, true), QColor(255, 240, 230), QColor(90, 0, 20, 180));

        // Displays in the middle.
        const QColor caption(255, 236, 228);
        const QColor captionShadow(90, 0, 20, 170);
        DrawText(p, QRectF(96, 12, 80, 13), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Stack"), ArtFont(9, QFont::Bold), caption, captionShadow);
        // Frames the stack zone, which spans (98, 30) to (278, 110), with 6 units at the sides and
        // 4 above and below. The numbers are fixed, so they must change along with the zone.
        DrawSunkenPanel(p, QRectF(92, 26, 192, 88), 6, QColor(255, 250, 238), QColor(242, 224, 196),
                        QColor(80, 8, 24));
        DrawText(p, QRectF(96, 114, 80, 12), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Input"), ArtFont(9, QFont::Bold), caption, captionShadow);
        DrawSunkenPanel(p, QRectF(92, 127, 192, 28), 6, QColor(255, 252, 244),
                        QColor(242, 226, 200), QColor(80, 8, 24));

        // Right end: the keys.
        DrawCreamKey(p, QRectF(design.angle.x() + 0.5, design.angle.y() + 0.5, 31, 19), 9.5);
        DrawCreamKey(p, QRectF(design.decimal.x() + 0.5, design.decimal.y() + 0.5, 31, 19), 9.5);
        const QRectF large(design.largeStack.x() + 0.5, design.largeStack.y() + 0.5, 19, 19);
        const QRectF functions(design.functions.x() + 0.5, design.functions.y() + 0.5, 19, 19);
        DrawCreamDisc(p, large);
        DrawText(p, large, Qt::AlignCenter, QStringLiteral("S"), ArtFont(11, QFont::Bold), glyph);
        DrawCreamDisc(p, functions);
        DrawText(p, functions.translated(0.3, 0), Qt::AlignCenter, QStringLiteral("f"),
                 SerifArtFont(13, true), glyph);

        // Three small lamps along the right end.
        p.setPen(Qt::NoPen);
        for (int i = 0; i < 3; ++i) {
            // The lamps sit at heights 70, 88 and 106, evenly about the middle of the 176 high
            // body.
            const QPointF c(338, 70 + i * 18);
            // The gradient's centre is about 1.4 off the lamp's, so the farthest rim point is
            // about 4.9 away and still within the radius of 5.
            QRadialGradient lamp(c - QPointF(1, 1), 5);
            lamp.setColorAt(0, QColor(255, 250, 240));
            lamp.setColorAt(0.6, QColor(255, 200, 200, 200));
            lamp.setColorAt(1, QColor(120, 10, 30, 120));
            p.setBrush(lamp);
            p.drawEllipse(c, 3.5, 3.5);
        }
    });
}

}  // namespace ostrel::artwork

/*
 * Holds the layout and the painter of a skin whose outline is not a plain rectangle: a rounded
 * body joined to a round ear with a hole through it. The painter keeps two paths, the full shape
 * for filling and stroking and the same shape minus the hole as the outline for ComposeSkin. That
 * outline clips all the painting, so waves, rims and eyelet can be drawn past the edges and are
 * trimmed. Controls are placed from the layout, while the display panels and captions use literal
 * coordinates that must be kept in step with it.
 */
#include "paint_kit.h"
#include "skin_design.h"
#include "skin_painters.h"

#include <cmath>

namespace ostrel::artwork {

// "Lagoon": a sea-green tag with a round ear; the eyelet in the ear is a hole in the window.
SkinDesign LagoonSkinDesign() {
    // The stack and entry points sit 7 pixels in from the left of the panels painted below, and 3
    // and 4 pixels under their tops.
    SkinDesign design;
    design.fileStem = QStringLiteral("lagoon");
    design.size = QSize(300, 212);
    design.stackText = design.entryText = QColor(8, 44, 72);
    design.angleText = design.decimalText = QColor(6, 70, 96);
    design.stack = {66, 50};
    design.entry = {66, 160};
    design.quit = {270, 12};
    design.angle = {262, 50};
    design.decimal = {262, 74};
    design.onTop = {246, 12};
    design.largeStack = {268, 104};
    design.functions = {268, 132};
    return design;
}

namespace {

// The ear, the hole and the metal ring are all built around this point, so changing it moves them
// together. The name painted below the ear does not follow.
const QPointF kEyeletCentre(28, 40);

// Builds a closed area between a sine curve and a flat bottom, sampled every 2 units. The period
// must not be zero. The width should be a multiple of 2 so that the last sample lands on the right
// edge, as 0 to 300 does. Since y grows downwards, a baseline of 176 with amplitude 6 swings
// between 170 at the crests and 182 in the troughs.
QPainterPath WavePath(qreal left, qreal right, qreal baseline, qreal amplitude, qreal period,
                      qreal phase, qreal bottom) {
    QPainterPath wave;
    wave.moveTo(left, bottom);
    for (qreal x = left; x <= right; x += 2) {
        wave.lineTo(x, baseline + amplitude * std::sin((x + phase) * 2 * M_PI / period));
    }
    wave.lineTo(right, bottom);
    wave.closeSubpath();
    return wave;
}

void DrawPaleKey(QPainter& p, const QRectF& rect, qreal radius) {
    DrawRaisedRoundedRect(p, rect, radius, QColor(250, 255, 255), QColor(180, 226, 232),
                          QColor(4, 52, 64));
}

}  // namespace

QImage PaintLagoonSkin(int scale) {
    const SkinDesign design = LagoonSkinDesign();
    // The body starts at x 24, while the ear, of radius 26 around x 28, reaches out to x 2, so it
    // stands 22 pixels proud of the body.
    const QRectF bodyRect(24, 0, 276, 212);
    QPainterPath body;
    body.addRoundedRect(bodyRect, 22, 22);
    QPainterPath ear;
    ear.addEllipse(kEyeletCentre, 26, 26);
    QPainterPath hole;
    hole.addEllipse(kEyeletCentre, 9, 9);
    const QPainterPath shape = body.united(ear);
    // The hole spans x 19 to 37 and so crosses the body's left edge at 24. It has to be cut from
    // the union, because cutting it from the ear alone would let the body close most of it again.
    const QPainterPath outline = shape.subtracted(hole);

    return ComposeSkin(design.size, scale, outline, QColor(3, 44, 56), [&](QPainter& p) {
        const QRectF all(0, 0, design.size.width(), design.size.height());
        p.setPen(Qt::NoPen);
        p.setBrush(VerticalGradient(all, QColor(52, 190, 196), QColor(8, 82, 104)));
        // Painting uses the shape with no hole in it, so the rim strokes below do not also run
        // around the eyelet. The clip set by ComposeSkin keeps the hole open.
        p.drawPath(shape);

        // Waves rolling along the foot of the tag.
        p.setBrush(QColor(255, 255, 255, 22));
        // The waves run the full width of the picture and rely on the clip for the rounded
        // corners. They overlap, so the translucent tints add up towards the foot.
        p.drawPath(WavePath(0, 300, 176, 6, 90, 0, 212));
        p.setBrush(QColor(255, 255, 255, 18));
        p.drawPath(WavePath(0, 300, 190, 5, 70, 30, 212));
        p.setBrush(QColor(0, 40, 60, 40));
        p.drawPath(WavePath(0, 300, 200, 4, 55, 10, 212));

        // Lit rim inside the edge.
        p.setBrush(Qt::NoBrush);
        // The strokes are centred on the edge and the clip removes their outer halves. One pixel
        // of the light stroke remains inside, and the dark one then covers its outer half pixel.
        p.setPen(QPen(QColor(255, 255, 255, 70), 2));
        p.drawPath(shape);
        p.setPen(QPen(QColor(2, 40, 52), 1));
        p.drawPath(shape);

        // Metal eyelet around the hole.
        QRadialGradient metal(kEyeletCentre - QPointF(3, 3), 16);
        metal.setColorAt(0, QColor(250, 252, 255));
        metal.setColorAt(0.7, QColor(170, 186, 196));
        metal.setColorAt(1, QColor(96, 112, 124));
        p.setPen(QPen(QColor(30, 50, 60), 1));
        p.setBrush(metal);
        // This fills a whole disc of radius 14, but the clip leaves out the inner 9, so a ring 5
        // pixels wide shows.
        p.drawEllipse(kEyeletCentre, 14, 14);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(60, 80, 92), 1.2));
        p.drawEllipse(kEyeletCentre, 10, 10);

        // Name, along the left edge under the ear.
        p.save();
        // After the move and the quarter turn, text runs upwards: local x goes up from y 196 and
        // local y goes right from x 44. The text box thus covers x 30 to 54 and y 76 to 196, below
        // the ear, which ends at y 66. The save and restore keep the turn away from later drawing.
        p.translate(44, 196);
        p.rotate(-90);
        QFont name = ArtFont(16, QFont::Bold, true);
        name.setLetterSpacing(QFont::AbsoluteSpacing, 2);
        DrawText(p, QRectF(0, -14, 120, 24), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Ostrel"), name, QColor(255, 255, 255, 215),
                 QColor(0, 50, 70, 150));
        p.restore();

        // Title strip with the on-top and hide buttons.
        const QRectF strip(58, 8, 236, 28);
        p.setPen(QPen(QColor(4, 60, 76, 160), 1));
        // Translucent white lets the body gradient show through the strip, which starts at x 58,
        // clear of the ear's right edge at 54.
        p.setBrush(VerticalGradient(strip, QColor(255, 255, 255, 70), QColor(255, 255, 255, 18)));
        p.drawRoundedRect(strip.adjusted(0.5, 0.5, -0.5, -0.5), 13, 13);
        DrawText(p, QRectF(70, 8, 160, 28), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("lagoon"), ArtFont(13, QFont::Bold, true), QColor(255, 255, 255),
                 QColor(0, 60, 80, 170));
        const QColor glyph(6, 80, 100);
        const QRectF onTop(design.onTop.x() + 1, design.onTop.y() + 1, 18, 18);
        const QRectF hide(design.quit.x() + 1, design.quit.y() + 1, 18, 18);
        DrawRaisedEllipse(p, onTop, QColor(250, 255, 255), QColor(180, 226, 232),
                          QColor(4, 52, 64));
        DrawPinGlyph(p, onTop, glyph);
        DrawRaisedEllipse(p, hide, QColor(250, 255, 255), QColor(180, 226, 232), QColor(4, 52, 64));
        DrawHideGlyph(p, hide, glyph);

        // Stack and Input displays.
        const QColor caption(236, 255, 255);
        const QColor captionShadow(0, 50, 70, 170);
        DrawText(p, QRectF(64, 36, 80, 12), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Stack"), ArtFont(9, QFont::Bold), caption, captionShadow);
        DrawSunkenPanel(p, QRectF(59, 47, 193, 87), 8, QColor(236, 253, 252), QColor(188, 232, 232),
                        QColor(4, 60, 72));
        DrawText(p, QRectF(64, 144, 80, 12), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Input"), ArtFont(9, QFont::Bold), caption, captionShadow);
        DrawSunkenPanel(p, QRectF(59, 156, 193, 28), 8, QColor(246, 255, 255),
                        QColor(196, 236, 236), QColor(4, 60, 72));

        // Half-pixel offsets put the outer edge of the rim on whole pixels. These keys and the
        // round ones below share the centre line x 278.
        DrawPaleKey(p, QRectF(design.angle.x() + 0.5, design.angle.y() + 0.5, 31, 19), 9);
        DrawPaleKey(p, QRectF(design.decimal.x() + 0.5, design.decimal.y() + 0.5, 31, 19), 9);
        const QRectF large(design.largeStack.x() + 0.5, design.largeStack.y() + 0.5, 19, 19);
        const QRectF functions(design.functions.x() + 0.5, design.functions.y() + 0.5, 19, 19);
        const QColor coralTop(255, 196, 170);
        const QColor coralBottom(238, 110, 86);
        const QColor coralRim(100, 30, 20);
        DrawRaisedEllipse(p, large, coralTop, coralBottom, coralRim);
        DrawText(p, large, Qt::AlignCenter, QStringLiteral("S"), ArtFont(11, QFont::Bold),
                 QColor(255, 255, 255), QColor(120, 30, 10, 170));
        DrawRaisedEllipse(p, functions, coralTop, coralBottom, coralRim);
        DrawText(p, functions.translated(0.3, 0), Qt::AlignCenter, QStringLiteral("f"),
                 SerifArtFont(13, true), QColor(255, 255, 255), QColor(120, 30, 10, 170));
    });
}

}  // namespace ostrel::artwork

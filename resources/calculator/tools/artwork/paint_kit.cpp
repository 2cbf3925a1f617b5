/*
 * Turns vector painting into finished skin pictures and supplies the drawing helpers the painters
 * share. ComposeSkin rasterises the outline and the body separately, then merges them pixel by
 * pixel into an opaque picture in which the key colour marks the outside. The helpers draw in the
 * painter's current coordinates, so one set of numbers serves every scale. Each helper that draws
 * saves and restores the painter's state, directly or through DrawRaisedShape, so callers can use
 * them in any order without resetting pen, brush or clip.
 */
#include "paint_kit.h"

#include "skin_design.h"

#include <QLinearGradient>
#include <QRadialGradient>

namespace ostrel::artwork {

// The body callback receives a painter already scaled and clipped to the outline, and is called
// once before this returns.
QImage ComposeSkin(QSize designSize, int scale, const QPainterPath& outline, QColor base,
                   const std::function<void(QPainter&)>& paintBody) {
    const QSize size = designSize * scale;
    QImage coverage(size, QImage::Format_Grayscale8);
    // A new QImage has uninitialised pixels, so the mask must be cleared before the outline is
    // filled in white.
    coverage.fill(0);
    {
        // The inner scope ends the painter before the pixels are read below.
        QPainter p(&coverage);
        p.setRenderHint(QPainter::Antialiasing);
        p.scale(scale, scale);
        p.fillPath(outline, Qt::white);
    }

    QImage body(size, QImage::Format_ARGB32_Premultiplied);
    // The opaque base shows wherever the callback paints nothing, and along the edge it is what
    // partly covered pixels blend with.
    body.fill(base);
    {
        QPainter p(&body);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(scale, scale);
        // The clip is set after scaling because the outline is in design pixels too.
        p.setClipPath(outline);
        paintBody(p);
    }

    const QRgb key = kKeyColour.rgb();
    QImage skin(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        const uchar* cover = coverage.constScanLine(y);
        const QRgb* from = reinterpret_cast<const QRgb*>(body.constScanLine(y));
        QRgb* to = reinterpret_cast<QRgb*>(skin.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            // Coverage runs from 0 to 255, so 127 becomes the key colour and 128 stays body.
            if (cover[x] < 128) {
                to[x] = key;
                continue;
            }
            // The body is stored premultiplied, so the plain colour is recovered first and then
            // made fully opaque.
            QRgb colour = qUnpremultiply(from[x]) | 0xff000000u;
            // Only the colour bits are compared, so the alpha byte cannot hide a match.
            if ((colour & 0xffffffu) == (key & 0xffffffu)) {
                colour = qRgb(qRed(colour), qGreen(colour), qBlue(colour) + 1);
            }
            to[x] = colour;
        }
    }
    return skin;
}

// The size is in design pixels and grows with the painter's scale: 15 becomes 30 at scale 2. Qt
// substitutes another family if this one is not installed, which changes the artwork.
QFont ArtFont(int pixelSize, int weight, bool italic) {
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(pixelSize);
    font.setWeight(static_cast<QFont::Weight>(weight));
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    // Without hinting, letter shapes are not fitted to the pixel grid, so both scales keep the
    // same proportions.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont SerifArtFont(int pixelSize, bool italic) {
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Bold);
    font.setItalic(italic);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

// The gradient is fixed to the rectangle's coordinates, not to the shape it later fills. Beyond
// the rectangle the end colours simply continue.
QLinearGradient VerticalGradient(const QRectF& rect, QColor top, QColor bottom) {
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, top);
    gradient.setColorAt(1, bottom);
    return gradient;
}

namespace {

// The rectangle must be the bounds of the shape, since gradient and inset are worked out from it.
// It needs sides longer than 2, because the inset subtracts 2 and divides by the side.
void DrawRaisedShape(QPainter& p, const QPainterPath& shape, const QRectF& rect, QColor top,
                     QColor bottom, QColor rim) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 60));
    // Two offset copies build a stepped shadow that the face then covers except for a sliver
    // below. It reaches 2.2 units under the shape, so neighbours need that much room.
    p.drawPath(shape.translated(0, 1.2));
    p.setBrush(QColor(0, 0, 0, 25));
    p.drawPath(shape.translated(0, 2.2));

    p.setBrush(VerticalGradient(rect, top, bottom));
    p.drawPath(shape);

    // Lit upper edge, fading out towards the middle.
    QLinearGradient lit(rect.topLeft(), rect.bottomLeft());
    lit.setColorAt(0, QColor(255, 255, 255, 170));
    lit.setColorAt(0.5, QColor(255, 255, 255, 0));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QBrush(lit), 1.0));
    QTransform inset;
    // Qt applies these steps to the path last to first: move the centre to the origin, shrink,
    // move back. A width of 18 is scaled by 16/18, which brings the highlight one unit in on each
    // side.
    inset.translate(rect.center().x(), rect.center().y());
    inset.scale((rect.width() - 2) / rect.width(), (rect.height() - 2) / rect.height());
    inset.translate(-rect.center().x(), -rect.center().y());
    p.drawPath(inset.map(shape));

    // The rim comes last and is centred on the edge, so half a unit lies outside the rectangle.
    // Callers wanting it on whole pixels offset their rectangle by 0.5.
    p.setPen(QPen(rim, 1.0));
    p.drawPath(shape);
    p.restore();
}

}  // namespace

void DrawRaisedRoundedRect(QPainter& p, const QRectF& rect, qreal radius, QColor top, QColor bottom,
                           QColor rim) {
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    DrawRaisedShape(p, shape, rect, top, bottom, rim);
}

void DrawRaisedEllipse(QPainter& p, const QRectF& rect, QColor top, QColor bottom, QColor rim) {
    QPainterPath shape;
    shape.addEllipse(rect);
    DrawRaisedShape(p, shape, rect, top, bottom, rim);
}

void DrawSunkenPanel(QPainter& p, const QRectF& rect, qreal radius, QColor top, QColor bottom,
                     QColor rim) {
    p.save();
    // Bevel around the window: shadowed above, lit below.
    const QRectF bevel = rect.adjusted(-1.5, -1.5, 1.5, 1.5);
    // The bevel line lies 1.5 outside the panel with a pen of 1.4, so the whole panel takes up 2.2
    // units beyond its rectangle on each side.
    QLinearGradient bevelShade(bevel.topLeft(), bevel.bottomLeft());
    bevelShade.setColorAt(0, QColor(0, 0, 0, 110));
    bevelShade.setColorAt(0.5, QColor(0, 0, 0, 30));
    bevelShade.setColorAt(1, QColor(255, 255, 255, 110));
    p.setPen(QPen(QBrush(bevelShade), 1.4));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(bevel, radius + 1.5, radius + 1.5);

    QPainterPath face;
    face.addRoundedRect(rect, radius, radius);
    p.setPen(Qt::NoPen);
    p.setBrush(VerticalGradient(rect, top, bottom));
    p.drawPath(face);

    // Inner shadow along the top and left edges.
    p.setClipPath(face, Qt::IntersectClip);
    // The clip just set is intersected with the caller's, so the shadows follow the rounded
    // corners and still respect the skin outline.
    QLinearGradient topShadow(rect.topLeft(), rect.topLeft() + QPointF(0, 6));
    topShadow.setColorAt(0, QColor(0, 0, 0, 70));
    topShadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(rect.left(), rect.top(), rect.width(), 6), topShadow);
    QLinearGradient leftShadow(rect.topLeft(), rect.topLeft() + QPointF(4, 0));
    leftShadow.setColorAt(0, QColor(0, 0, 0, 40));
    leftShadow.setColorAt(1, QColor(0, 0, 0, 0));
    p.fillRect(QRectF(rect.left(), rect.top(), 4, rect.height()), leftShadow);
    // This switches off the caller's clip as well, for the rim stroke only; the restore at the end
    // brings it back.
    p.setClipping(false);

    p.setPen(QPen(rim, 1.0));
    p.setBrush(Qt::NoBrush);
    // Unlike on raised shapes, the rim is drawn wholly inside the rectangle.
    p.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    p.restore();
}

void DrawGloss(QPainter& p, const QRectF& rect, qreal radius, int alpha) {
    p.save();
    QPainterPath upper;
    // The highlight ends at the middle of the rectangle: one 29 high starting at y 6 gets gloss
    // from y 7 to 20.5. Its opacity falls to a fifth on the way, from 120 to 24.
    upper.addRoundedRect(rect.adjusted(1, 1, -1, -rect.height() / 2), radius, radius);
    QLinearGradient gloss(rect.topLeft(), QPointF(rect.left(), rect.center().y()));
    gloss.setColorAt(0, QColor(255, 255, 255, alpha));
    gloss.setColorAt(1, QColor(255, 255, 255, alpha / 5));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawPath(upper);
    p.restore();
}

void DrawText(QPainter& p, const QRectF& rect, int flags, const QString& text, const QFont& font,
              QColor colour, QColor shadow, QPointF shadowOffset) {
    p.save();
    p.setFont(font);
    // The shadow goes first so that the text covers it, and a fully transparent one, the default,
    // is skipped.
    if (shadow.alpha() > 0) {
        p.setPen(shadow);
        p.drawText(rect.translated(shadowOffset), flags, text);
    }
    p.setPen(colour);
    p.drawText(rect, flags, text);
    p.restore();
}

void DrawPinGlyph(QPainter& p, const QRectF& box, QColor colour) {
    // A push pin seen from the side, leaning right: head, collar and needle.
    p.save();
    // The numbers below are relative to the centre of the box. The glyph keeps its size whatever
    // the box, about 13.5 units long, so a small box would not contain it.
    p.translate(box.center());
    p.rotate(35);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRoundedRect(QRectF(-3.2, -6.5, 6.4, 2.6), 1, 1);
    p.drawRect(QRectF(-1.9, -4.2, 3.8, 4.6));
    p.drawRoundedRect(QRectF(-4.4, 0.2, 8.8, 2.0), 1, 1);
    p.setPen(QPen(colour, 1.3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, 2.0), QPointF(0, 7.0));
    p.restore();
}

void DrawHideGlyph(QPainter& p, const QRectF& box, QColor colour) {
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    const QPointF c = box.center();
    p.drawRoundedRect(QRectF(c.x() - 5, c.y() + 1.5, 10, 2.6), 1.2, 1.2);
    p.restore();
}

void DrawDotGrille(QPainter& p, const QRectF& area, int columns, int rows, qreal dotRadius,
                   QColor hole, QColor light) {
    p.save();
    p.setPen(Qt::NoPen);
    // The outer dots touch the sides of the area: 4 columns of radius 2.1 in a width of 28 are (28
    // - 4.2) / 3, about 7.93, apart. A single column or row gets spacing 0, which avoids dividing
    // by zero and puts it at the left or top.
    const qreal dx = columns > 1 ? (area.width() - 2 * dotRadius) / (columns - 1) : 0;
    const qreal dy = rows > 1 ? (area.height() - 2 * dotRadius) / (rows - 1) : 0;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QPointF c(area.left() + dotRadius + column * dx,
                            area.top() + dotRadius + row * dy);
            p.setBrush(light);
            // The light dot sits 0.8 lower and is mostly covered by the hole, leaving a lit
            // crescent under it.
            p.drawEllipse(c + QPointF(0, 0.8), dotRadius, dotRadius);
            p.setBrush(hole);
            p.drawEllipse(c, dotRadius, dotRadius);
        }
    }
    p.restore();
}

}  // namespace ostrel::artwork

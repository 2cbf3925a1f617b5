#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QRectF>
#include <QString>

#include <functional>

namespace ostrel::artwork {

// Paints a skin: the body is drawn with anti-aliasing, but the outline is cut hard at half
// coverage, so every pixel is either the exact key colour or a colour of the body. A soft edge
// would leave pixels tinted towards the key colour that the outline rule keeps as opaque.
// Body pixels that happen to equal the key colour are nudged by one step, so only the outline's
// holes are transparent. The size, the outline and the painting are in the design's pixels; the
// picture has `scale` times as many each way.
QImage ComposeSkin(QSize size, int scale, const QPainterPath& outline, QColor base,
                   const std::function<void(QPainter&)>& paintBody);

// A font of the family the artwork uses, sized in pixels.
QFont ArtFont(int pixelSize, int weight = QFont::Bold, bool italic = false);
QFont SerifArtFont(int pixelSize, bool italic);

QLinearGradient VerticalGradient(const QRectF& rect, QColor top, QColor bottom);

// A surface that stands up from the body: soft shadow, gradient face, dark rim, lit top edge.
void DrawRaisedRoundedRect(QPainter& p, const QRectF& rect, qreal radius, QColor top, QColor bottom,
                           QColor rim);
void DrawRaisedEllipse(QPainter& p, const QRectF& rect, QColor top, QColor bottom, QColor rim);

// A display window sunk into the body: dark upper bevel, lit lower bevel, inner shadow.
void DrawSunkenPanel(QPainter& p, const QRectF& rect, qreal radius, QColor top, QColor bottom,
                     QColor rim);

// A glassy highlight over the upper half of a rounded shape.
void DrawGloss(QPainter& p, const QRectF& rect, qreal radius, int alpha);

// Text with a one-pixel shadow or emboss under it (shadow may be transparent).
void DrawText(QPainter& p, const QRectF& rect, int flags, const QString& text, const QFont& font,
              QColor colour, QColor shadow = Qt::transparent, QPointF shadowOffset = {0, 1});

// Small glyphs of the title buttons.
void DrawPinGlyph(QPainter& p, const QRectF& box, QColor colour);
void DrawHideGlyph(QPainter& p, const QRectF& box, QColor colour);

// A grille of small holes, as on a speaker.
void DrawDotGrille(QPainter& p, const QRectF& area, int columns, int rows, qreal dotRadius,
                   QColor hole, QColor light);

}  // namespace ostrel::artwork

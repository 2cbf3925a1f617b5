/*
 * Paints the program icon at a requested pixel size by drawing on a fixed 256-unit grid and
 * letting the painter scale it. It uses the shared helpers on its own painter and does not go
 * through ComposeSkin, so the picture keeps real transparency and soft edges. PaintProgramIcon
 * maps the scales used by main.cpp to 256 and 512 pixels.
 */
#include "paint_kit.h"
#include "skin_painters.h"

namespace ostrel::artwork {

// A blue tile with a stack display and two round keys, + and Enter. The shapes are large and
// few, so that the icon still reads at tray size.
QImage PaintProgramIconAt(int pixels) {
    QImage icon(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // At 16 pixels one unit is a sixteenth of a pixel, so the plus sign's 9-unit stroke is little
    // more than half a pixel wide.
    p.scale(pixels / 256.0, pixels / 256.0);

    const QRectF tile(12, 12, 232, 232);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 50));
    p.drawRoundedRect(tile.translated(0, 5), 52, 52);
    p.setBrush(VerticalGradient(tile, QColor(92, 160, 240), QColor(22, 62, 146)));
    p.setPen(QPen(QColor(10, 30, 80), 3));
    p.drawRoundedRect(tile, 52, 52);
    DrawGloss(p, tile.adjusted(4, 4, -4, 0), 48, 110);

    const QRectF display(40, 44, 176, 96);
    DrawSunkenPanel(p, display, 14, QColor(236, 244, 226), QColor(196, 214, 182),
                    QColor(20, 40, 20));
    p.setPen(Qt::NoPen);
    const QColor ink(36, 54, 36);
    const qreal right = display.right() - 16;
    const qreal widths[] = {54, 86, 118};
    for (int i = 0; i < 3; ++i) {
        QColor shade = ink;
        shade.setAlpha(110 + i * 70);
        p.setBrush(shade);
        // The bars share the right edge x 200 and start at y 60, 84 and 108, growing longer and
        // more opaque downwards, with alpha 110, 180 and 250.
        p.drawRoundedRect(QRectF(right - widths[i], display.top() + 16 + i * 24, widths[i], 14), 5,
                          5);
    }

    const QRectF plusKey(48, 156, 64, 64);
    const QRectF enterKey(144, 156, 64, 64);
    DrawRaisedEllipse(p, plusKey, QColor(250, 251, 253), QColor(186, 196, 214), QColor(14, 24, 50));
    DrawRaisedEllipse(p, enterKey, QColor(255, 210, 130), QColor(228, 128, 30), QColor(80, 36, 4));
    p.setPen(QPen(QColor(22, 46, 96), 9, Qt::SolidLine, Qt::RoundCap));
    const QPointF c = plusKey.center();
    p.drawLine(c - QPointF(14, 0), c + QPointF(14, 0));
    p.drawLine(c - QPointF(0, 14), c + QPointF(0, 14));

    // Enter: a hooked arrow.
    const QPointF e = enterKey.center();
    QPainterPath hook;
    hook.moveTo(e + QPointF(14, -15));
    hook.lineTo(e + QPointF(14, 4));
    hook.lineTo(e + QPointF(-10, 4));
    p.setPen(QPen(QColor(255, 255, 255), 7, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // The hook is an open path that drawPath would otherwise fill with the brush left from the
    // bars.
    p.setBrush(Qt::NoBrush);
    p.drawPath(hook);
    QPainterPath head;
    // The head covers the left end of the hook, so the shaft's round cap does not show.
    head.moveTo(e + QPointF(-18, 4));
    head.lineTo(e + QPointF(-6, -7));
    head.lineTo(e + QPointF(-6, 15));
    head.closeSubpath();
    p.setPen(QPen(QColor(255, 255, 255), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(QColor(255, 255, 255));
    p.drawPath(head);
    // The painter is ended by hand because the return value is made before local objects are
    // destroyed.
    p.end();
    return icon;
}

QImage PaintProgramIcon(int scale) {
    return PaintProgramIconAt(256 * scale);
}

}  // namespace ostrel::artwork

#include <cmath>

#include "paint_kit.h"
#include "skin_painters.h"

namespace ostrel::artwork {

namespace {

// Snaps a length to whole pixels, never below one.
qreal Px(qreal length) {
    return std::max<qreal>(1, std::round(length));
}

// Below 48 pixels the tile's shadow, gloss and sunken rims would blur into each other: the same
// tile, display and two keys are drawn flat, every edge on a pixel, with fewer stack lines.
QImage PaintSmallIcon(int size) {
    QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;

    const QRectF tile(0.5, 0.5, s - 1, s - 1);
    p.setPen(QPen(QColor(10, 30, 80), 1));
    p.setBrush(VerticalGradient(tile, QColor(92, 160, 240), QColor(22, 62, 146)));
    p.drawRoundedRect(tile, s * 0.2, s * 0.2);

    const qreal margin = Px(s * 0.16);
    const QRectF display(margin + 0.5, Px(s * 0.17) + 0.5, s - 2 * margin - 1, Px(s * 0.36));
    p.setPen(QPen(QColor(20, 40, 20), 1));
    p.setBrush(QColor(226, 238, 214));
    p.drawRect(display);

    // The stack: one line per 8 pixels of icon, up to three, right-aligned as numbers are.
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(Qt::NoPen);
    const int lines = std::min(3, size / 8);
    const qreal lineHeight = Px(s / 16);
    const qreal inner = display.height() - 1;
    const qreal step = std::floor(inner / lines);
    const qreal right = display.right() - Px(s / 16);
    for (int i = 0; i < lines; ++i) {
        QColor shade(36, 54, 36);
        shade.setAlpha(110 + (i + 3 - lines) * 70);
        const qreal width = Px((display.width() - 2) * (0.45 + 0.5 * (i + 3 - lines) / 2.0) / 1.3);
        const qreal top = display.top() + 0.5 + std::floor((step - lineHeight) / 2) + i * step;
        p.fillRect(QRectF(right - width, top, width, lineHeight), shade);
    }

    // The + and Enter keys as two round keys; their signs from 24 pixels up.
    p.setRenderHint(QPainter::Antialiasing);
    const qreal key = Px(s * 0.28);
    const qreal keyTop = s - margin - key;
    const QRectF plusKey(margin, keyTop, key, key);
    const QRectF enterKey(s - margin - key, keyTop, key, key);
    p.setPen(QPen(QColor(14, 24, 50), 1));
    p.setBrush(QColor(246, 248, 252));
    p.drawEllipse(plusKey.adjusted(0.5, 0.5, -0.5, -0.5));
    p.setBrush(QColor(244, 170, 70));
    p.drawEllipse(enterKey.adjusted(0.5, 0.5, -0.5, -0.5));
    if (size >= 24) {
        // A plus of whole pixels in the middle of the key, its two bars of the same length.
        const qreal pad = std::round(key * 0.25);
        const qreal length = key - 2 * pad;
        const qreal thick = Px(key / 7);
        const qreal middle = std::floor((key - thick) / 2);
        const QColor sign(22, 46, 96);
        p.fillRect(QRectF(plusKey.left() + pad, plusKey.top() + middle, length, thick), sign);
        p.fillRect(QRectF(plusKey.left() + middle, plusKey.top() + pad, thick, length), sign);
    }
    p.end();
    return icon;
}

}  // namespace

QImage PaintThemeIcon(int size) {
    // From 48 pixels up the full design is drawn in the icon's own pixels.
    return size < 48 ? PaintSmallIcon(size) : PaintProgramIconAt(size);
}

}  // namespace ostrel::artwork

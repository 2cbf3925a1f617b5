/*
 * Holds the layout and the painter of the built-in skin, which share one set of coordinates in
 * unscaled design pixels. The painter fetches the layout, builds a rounded outline and hands
 * ComposeSkin a callback that draws the body, the title strip, the display panels and the keys,
 * later layers covering earlier ones. Buttons and keys take their places from the layout, but the
 * two display panels and the captions have literal coordinates. Moving the stack or entry position
 * therefore means moving its panel here by hand.
 */
#include "paint_kit.h"
#include "skin_design.h"
#include "skin_painters.h"

namespace ostrel::artwork {

SkinDesign DefaultSkinDesign() {
    SkinDesign design;
    design.fileStem = QStringLiteral("default_skin");
    design.size = QSize(262, 188);
    design.stackText = design.entryText = design.angleText = design.decimalText = QColor(0, 0, 0);
    // The stack panel is painted at (12, 47) and the entry panel at (12, 148), so these points lie
    // 5 pixels in from the left edge of their panels and 3 and 4 pixels below the top.
    design.stack = {17, 50};
    design.entry = {17, 152};
    design.quit = {236, 10};
    design.angle = {211, 40};
    design.decimal = {211, 62};
    design.onTop = {216, 10};
    design.largeStack = {216, 86};
    design.functions = {216, 113};
    return design;
}

// The result is 262 by 188 pixels times the scale, so scale 2 gives 524 by 376.
QImage PaintDefaultSkin(int scale) {
    const SkinDesign design = DefaultSkinDesign();
    const QRectF bodyRect(1, 1, 260, 186);
    QPainterPath outline;
    outline.addRoundedRect(bodyRect, 16, 16);

    const QColor rim(22, 27, 38);
    // The callback captures locals by reference, which holds because ComposeSkin runs it before
    // returning.
    return ComposeSkin(design.size, scale, outline, rim, [&](QPainter& p) {
        // Body: cool graphite, lit from above, with a lit inner edge.
        p.setPen(Qt::NoPen);
        p.setBrush(VerticalGradient(bodyRect, QColor(96, 109, 132), QColor(40, 47, 61)));
        // Inset by one pixel, so a ring of the rim colour that ComposeSkin filled in beforehand
        // stays visible. The radius drops from 16 to 15 to keep the corners concentric.
        p.drawRoundedRect(bodyRect.adjusted(1, 1, -1, -1), 15, 15);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor(255, 255, 255, 55), 1));
        p.drawRoundedRect(bodyRect.adjusted(1.5, 1.5, -1.5, -1.5), 14.5, 14.5);

        // Title strip carrying the on-top and hide buttons.
        const QRectF strip(5, 5, 252, 30);
        p.setPen(QPen(QColor(12, 34, 70), 1));
        p.setBrush(VerticalGradient(strip, QColor(84, 150, 232), QColor(25, 78, 156)));
        // The half-pixel inset puts the one-pixel pen on whole pixels: the left stroke covers x 5
        // to 6 instead of straddling the edge.
        p.drawRoundedRect(strip.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
        DrawGloss(p, strip.adjusted(1, 1, -1, 0), 11, 120);
        DrawText(p, QRectF(15, 5, 120, 30), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Ostrel"), ArtFont(15, QFont::Bold), QColor(255, 255, 255),
                 QColor(8, 30, 70, 200));
        // The left edge at 77 is fixed, not measured from the name before it, so a longer name or
        // a larger font there needs a new value here.
        DrawText(p, QRectF(77, 5, 100, 30), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("RPN"),
                 ArtFont(9, QFont::Bold), QColor(190, 218, 255), QColor(8, 30, 70, 160));

        const QColor buttonTop(236, 244, 255);
        const QColor buttonBottom(160, 188, 226);
        const QColor buttonRim(14, 40, 86);
        const QColor glyph(20, 46, 92);
        // The buttons span x 217 to 235 and 237 to 255, leaving two pixels between them and two
        // before the strip ends at 257.
        const QRectF onTop(design.onTop.x() + 1, design.onTop.y() + 1, 18, 18);
        const QRectF hide(design.quit.x() + 1, design.quit.y() + 1, 18, 18);
        DrawRaisedRoundedRect(p, onTop, 5, buttonTop, buttonBottom, buttonRim);
        DrawPinGlyph(p, onTop, glyph);
        DrawRaisedRoundedRect(p, hide, 5, buttonTop, buttonBottom, buttonRim);
        DrawHideGlyph(p, hide, glyph);

        // Stack and Input panels: pale display glass under black text.
        const QColor caption(214, 224, 240);
        const QColor captionShadow(0, 0, 0, 150);
        const QColor glassTop(232, 240, 222);
        const QColor glassBottom(200, 214, 186);
        const QColor glassRim(34, 44, 30);
        DrawText(p, QRectF(17, 35, 80, 11), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Stack"), ArtFont(9, QFont::Bold), caption, captionShadow);
        DrawSunkenPanel(p, QRectF(12, 47, 191, 88), 5, glassTop, glassBottom, glassRim);
        DrawText(p, QRectF(17, 135.5, 80, 11), Qt::AlignLeft | Qt::AlignVCenter,
                 QStringLiteral("Input"), ArtFont(9, QFont::Bold), caption, captionShadow);
        DrawSunkenPanel(p, QRectF(12, 148, 191, 28), 5, QColor(246, 250, 240), glassBottom,
                        glassRim);

        // Angle mode and decimal places: blank keys the program writes on.
        const QColor keyTop(250, 251, 253);
        const QColor keyBottom(196, 204, 218);
        const QColor keyRim(16, 20, 30);
        // With the half-pixel offset the rim's outer edge falls on whole pixels, making the key 32
        // by 20. Its shadow reaches y 61.7, just short of the next key at 62.
        DrawRaisedRoundedRect(p, QRectF(design.angle.x() + 0.5, design.angle.y() + 0.5, 31, 19), 5,
                              keyTop, keyBottom, keyRim);
        DrawRaisedRoundedRect(p, QRectF(design.decimal.x() + 0.5, design.decimal.y() + 0.5, 31, 19),
                              5, keyTop, keyBottom, keyRim);

        // Large stack (S) and functions (f): round keys.
        const QRectF large(design.largeStack.x() + 0.5, design.largeStack.y() + 0.5, 19, 19);
        const QRectF functions(design.functions.x() + 0.5, design.functions.y() + 0.5, 19, 19);
        const QColor accentTop(255, 214, 140);
        const QColor accentBottom(226, 140, 40);
        const QColor accentRim(70, 36, 6);
        DrawRaisedEllipse(p, large, accentTop, accentBottom, accentRim);
        DrawText(p, large.translated(0, -0.5), Qt::AlignCenter, QStringLiteral("S"),
                 ArtFont(12, QFont::Bold), QColor(64, 30, 0), QColor(255, 240, 210, 150));
        DrawRaisedEllipse(p, functions, accentTop, accentBottom, accentRim);
        DrawText(p, functions.translated(0.3, -0.5), Qt::AlignCenter, QStringLiteral("f"),
                 SerifArtFont(14, true), QColor(64, 30, 0), QColor(255, 240, 210, 150));

        // A speaker grille fills the corner under the keys.
        DrawDotGrille(p, QRectF(213, 143, 28, 30), 4, 4, 2.1, QColor(18, 22, 30),
                      QColor(255, 255, 255, 50));
    });
}

}  // namespace ostrel::artwork

#pragma once

#include <QImage>

namespace ostrel::artwork {

// Each returns the finished 24-bit picture of one skin or the icon, painted the same way every
// time. Scale 2 paints the same design with twice the pixels each way, for high-density screens:
// the shapes and the text are drawn again at that size, not enlarged.
QImage PaintDefaultSkin(int scale);
QImage PaintAmberSkin(int scale);
QImage PaintLagoonSkin(int scale);
QImage PaintCherrySkin(int scale);
QImage PaintProgramIcon(int scale);
// The icon drawn at a size of pixels by pixels.
QImage PaintProgramIconAt(int pixels);
// The icon for the desktop's icon theme at that size: from 48 pixels up the whole design, below
// that a flat form of it with every edge on a pixel, so that it stays sharp in menus and panels.
QImage PaintThemeIcon(int size);

}  // namespace ostrel::artwork

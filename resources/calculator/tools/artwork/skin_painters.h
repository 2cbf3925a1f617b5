#pragma once

#include <QImage>

namespace ostrel::artwork {

// Each returns the finished 24-bit picture of one skin or the icon, painted the same way every
// time.
QImage PaintDefaultSkin();
QImage PaintAmberSkin();
QImage PaintLagoonSkin();
QImage PaintCherrySkin();
QImage PaintProgramIcon();

}  // namespace ostrel::artwork

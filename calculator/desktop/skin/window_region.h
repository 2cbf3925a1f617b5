#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

namespace ostrel::desktop {

// The horizontal runs of pixels whose colour differs from the top-left pixel's, row by row and
// left to right within a row; each rectangle is one pixel high.
std::vector<QRect> BuildRunRectangles(const QImage& picture);

// The union of the run rectangles: the window's outline. Empty when every pixel has the
// top-left pixel's colour, in which case the window keeps its full rectangle.
QRegion BuildWindowRegion(const QImage& picture);

}  // namespace ostrel::desktop

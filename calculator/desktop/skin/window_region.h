#pragma once

#include <QImage>
#include <QRect>
#include <QRegion>
#include <vector>

namespace ostrel::desktop {

// The most rectangles a window outline holds. X11 takes a window shape in one request, at most
// 256 KiB without the big-requests extension (8 bytes a rectangle), and a shape of millions of
// rectangles breaks the connection; every rectangle also costs the window system work at each
// move. 16384 rectangles is far above what a drawn skin needs.
inline constexpr int kMaxOutlineRectangles = 16384;

// The picture's pixels as the outline compares them: 32 bits a pixel, of which only the red,
// green and blue bytes count (a bitmap has no alpha worth comparing).
QImage OutlineComparablePixels(const QImage& picture);

// The horizontal runs of pixels whose colour differs from the top-left pixel's, row by row and
// left to right within a row; each rectangle is one pixel high.
std::vector<QRect> BuildRunRectangles(const QImage& picture);

// The union of the run rectangles: the window's outline. Empty when every pixel has the
// top-left pixel's colour, in which case the window keeps its full rectangle. An outline that
// would need more than maxRectangles rectangles (a screen-door pattern, noise) is made of square
// cells of 2, 4, 8... pixels instead, a cell belonging to it when any of its pixels does, at the
// finest cell size that fits: the window then takes the mouse a little beyond the finest holes,
// and the painted picture (MakeOutlinePicture) still shows them exactly.
QRegion BuildWindowRegion(const QImage& picture, int maxRectangles = kMaxOutlineRectangles);

}  // namespace ostrel::desktop

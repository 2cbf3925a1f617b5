#pragma once

#include <array>

namespace vantu {

constexpr int kHeadingCount = 12;

// Unit vectors of the twelve headings, 30 degrees apart. With y growing downwards heading 0
// points right, 3 down, 6 left and 9 up: raising the heading turns clockwise on the screen.
extern const std::array<double, kHeadingCount> DirX;
extern const std::array<double, kHeadingCount> DirY;

}  // namespace vantu

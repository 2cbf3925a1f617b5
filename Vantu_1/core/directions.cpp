#include "directions.h"

#include <cmath>

namespace vantu {
namespace {

// The game was tuned with this value of pi; the tables keep it so replays match to the bit.
constexpr double kPi = 3.14159265358979;

std::array<double, kHeadingCount> BuildTable(double (*component)(double)) {
    std::array<double, kHeadingCount> table{};
    for (int i = 0; i < kHeadingCount; ++i) {
        table[i] = component(i * kPi / 6);
    }
    return table;
}

}  // namespace

const std::array<double, kHeadingCount> DirX = BuildTable([](double a) { return std::cos(a); });
const std::array<double, kHeadingCount> DirY = BuildTable([](double a) { return std::sin(a); });

}  // namespace vantu

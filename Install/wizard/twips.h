#pragma once

namespace ostrel {

// Layout sizes are given in twips: 15 twips make one pixel at 96 dots per inch.
constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}

}  // namespace ostrel

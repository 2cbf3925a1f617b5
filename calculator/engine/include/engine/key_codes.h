#pragma once

#include <cstdint>

namespace ostrel::engine {

// Virtual-key codes of the keys the interpreter acts on (the Windows values).
namespace key {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
inline constexpr int kUp = 38;
inline constexpr int kDown = 40;
inline constexpr int kDelete = 46;
inline constexpr int kC = 67;
inline constexpr int kV = 86;
inline constexpr int kF1 = 112;
inline constexpr int kF2 = 113;
inline constexpr int kF3 = 114;
inline constexpr int kF4 = 115;
}  // namespace key

// Shift state bits of HandleKeyDown.
namespace shift {
inline constexpr int kShift = 1;
inline constexpr int kCtrl = 2;
inline constexpr int kAlt = 4;
}  // namespace shift

// Character codes of HandleKeyChar that are not printable.
namespace character {
inline constexpr int kBackspace = 8;
inline constexpr int kEnter = 13;
inline constexpr int kEscape = 27;
}  // namespace character

}  // namespace ostrel::engine

#pragma once

#include <QKeyEvent>
#include <cstdint>
#include <vector>

namespace ostrel::desktop {

// Shift state bits as the key interpreter expects them.
inline constexpr std::int16_t kShiftBit = 1;
inline constexpr std::int16_t kCtrlBit = 2;
inline constexpr std::int16_t kAltBit = 4;

// A key going down, in the platform's virtual-key codes.
struct KeyDown {
    std::int16_t KeyCode = 0;  // 0 when the key has no virtual-key code
    std::int16_t ShiftState = 0;
};

// The virtual-key code and shift state of a Qt key press, as a US keyboard would give them.
KeyDown TranslateKeyDown(const QKeyEvent& event);

// The characters a key press produces, as 16-bit codes: its text, or 8, 13 and 27 for Backspace,
// Enter and Escape when the platform gives those keys no text.
std::vector<std::int16_t> TranslateKeyChars(const QKeyEvent& event);

}  // namespace ostrel::desktop

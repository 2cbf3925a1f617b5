#include "engine/typed_key.h"

#include <cstring>

#include "engine/calculator.h"

namespace ostrel::engine {

TypedKey KeyForCharacter(int ch) {
    if (ch >= 'a' && ch <= 'z') {
        return {ch - 'a' + 'A', 0};
    }
    if ((ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9')) {
        return {ch, ch <= '9' ? 0 : shift::kShift};
    }
    // Shifted digits of the top row, in the order of the keys 0 to 9.
    static constexpr char kShiftedDigits[] = ")!@#$%^&*(";
    if (ch > 0 && ch < 128) {
        if (const char* p = std::strchr(kShiftedDigits, ch); p != nullptr && ch != 0) {
            return {'0' + static_cast<int>(p - kShiftedDigits), shift::kShift};
        }
    }
    struct Punctuation {
        char plain;
        char shifted;
        int keyCode;
    };
    static constexpr Punctuation kPunctuation[] = {
        {';', ':', 0xBA},  {'=', '+', 0xBB}, {',', '<', 0xBC},  {'-', '_', 0xBD},
        {'.', '>', 0xBE},  {'/', '?', 0xBF}, {'`', '~', 0xC0},  {'[', '{', 0xDB},
        {'\\', '|', 0xDC}, {']', '}', 0xDD}, {'\'', '"', 0xDE},
    };
    for (const Punctuation& p : kPunctuation) {
        if (ch == p.plain) {
            return {p.keyCode, 0};
        }
        if (ch == p.shifted) {
            return {p.keyCode, shift::kShift};
        }
    }
    switch (ch) {
        case ' ':
            return {0x20, 0};
        case '\t':
            return {0x09, 0};
        case '\n':
        case '\r':
            return {key::kEnter, 0};
        case character::kBackspace:
            return {key::kBackspace, 0};
        case character::kEscape:
            return {key::kEscape, 0};
        default:
            return {0, 0};
    }
}

void TypeCharacter(Calculator& calculator, int ch) {
    // Every key goes down before it types; a key outside the map goes down with code 0, which
    // the key map ignores but which still ends a message in the entry zone.
    const TypedKey key = KeyForCharacter(ch);
    calculator.HandleKeyDown(key.keyCode, key.shiftState);
    calculator.HandleKeyChar(ch == '\n' ? character::kEnter : ch);
}

}  // namespace ostrel::engine

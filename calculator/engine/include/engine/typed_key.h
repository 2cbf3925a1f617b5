#pragma once

namespace ostrel::engine {

class Calculator;

// The key that produces a character on a US keyboard, as a window would report it going down.
struct TypedKey {
    int keyCode = 0;  // virtual-key code, 0 when no key of the map produces the character
    int shiftState = 0;
};

TypedKey KeyForCharacter(int ch);

// One typed character: the key goes down, then produces the character (a newline is Enter).
void TypeCharacter(Calculator& calculator, int ch);

}  // namespace ostrel::engine

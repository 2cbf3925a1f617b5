#pragma once

namespace ostrel::engine {

// Whether a character can serve as the decimal separator: one that is never mistaken for a
// digit, a sign or the exponent mark when a number text is read back, and no blank.
bool IsUsableSeparator(char c);

// The decimal separator of the user's locale (LC_ALL, LC_NUMERIC or LANG), read without changing
// the process locale; "." when the locale is unknown or its separator is not usable.
char LocaleDecimalSeparator();

}  // namespace ostrel::engine

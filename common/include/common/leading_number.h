#pragma once

#include <cstdint>
#include <string_view>

namespace ostrel {

// The longest number at the start of a text after leading blanks: an optional sign, digits, an
// optional "." with more digits and an optional exponent. A text that does not start with a
// number reads as 0.
double ReadLeadingNumber(std::string_view text);

// Rounds to the nearest whole number, a half going to the even neighbour (2.5 -> 2, 3.5 -> 4).
double RoundHalfEven(double value);

// ReadLeadingNumber rounded half to even and clamped into the 16-bit range, for the small
// integer fields of the settings and profile files.
std::int16_t ReadLeadingInt16(std::string_view text);

}  // namespace ostrel

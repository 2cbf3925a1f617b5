#pragma once

#include <string>
#include <string_view>

namespace ostrel::engine {

// The longest leading part of a text that forms a number, "." as the only separator, whatever
// the locale. 0 when there is no digit. Raises Overflow beyond the range of a double.
double ReadInputNumber(std::string_view text);
// The same reading without the shortcut ReadInputNumber takes for lines of up to 15 digits;
// it gives the same double for every text.
double ReadNumberText(std::string_view text);

// Checks of a pasted text (with what is already typed in front of it).
bool IsDecimalText(std::string_view text);
// Accepts a single leading "&" and widens it to "&&" in the caller's text.
bool IsHexText(std::string& text);
bool IsBinaryText(std::string_view text);

std::string CommasToDots(std::string_view text);
std::string DotsToCommas(std::string_view text);

}  // namespace ostrel::engine

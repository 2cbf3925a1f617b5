/*
 * Picks the decimal point of the user's locale, falling back to '.'.
 */
#include "engine/decimal_separator.h"

#include <cstring>
#include <locale>
#include <stdexcept>

namespace ostrel::engine {

bool IsUsableSeparator(char c) {
    // Digits, signs and the exponent letter would be ambiguous inside a typed number.
    return c > ' ' && c < 127 && std::strchr("0123456789+-eE", c) == nullptr;
}

char LocaleDecimalSeparator() {
    try {
        const char point = std::use_facet<std::numpunct<char>>(std::locale("")).decimal_point();
        return IsUsableSeparator(point) ? point : '.';
    } catch (const std::runtime_error&) {
        // A locale the system does not have.
        return '.';
    }
}

}  // namespace ostrel::engine

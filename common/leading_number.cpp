/*
 * Reads a number from the start of free text and, on request, brings it into 16 bits. A
 * hand-written scan first finds where the number ends, then from_chars converts exactly that
 * stretch, so text after it has no effect. Whatever cannot be read as a finite number becomes 0,
 * which callers cannot tell from a written 0.
 */
#include "common/leading_number.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace ostrel {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::size_t SkipDigits(std::string_view text, std::size_t i) {
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

}  // namespace

double ReadLeadingNumber(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    const std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    const std::size_t integerStart = i;
    i = SkipDigits(text, i);
    bool hasDigits = i > integerStart;
    if (i < text.size() && text[i] == '.') {
        const std::size_t fractionStart = i + 1;
        const std::size_t fractionEnd = SkipDigits(text, fractionStart);
        // A point needs a digit on at least one side: "5." and ".5" are numbers, while "." alone
        // leaves hasDigits false and reads as 0.
        if (fractionEnd > fractionStart || hasDigits) {
            hasDigits = hasDigits || fractionEnd > fractionStart;
            i = fractionEnd;
        }
    }
    if (!hasDigits) {
        return 0.0;
    }
    // The exponent counts only when digits follow it: "5e" reads as 5.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        const std::size_t exponentEnd = SkipDigits(text, j);
        if (exponentEnd > j) {
            i = exponentEnd;
        }
    }
    // from_chars ignores the process locale: the files always use "." whatever the user's is.
    // It refuses a leading "+", so the sign is applied by hand.
    std::size_t digits = start;
    // Indexing at start is in range, because hasDigits has shown that at least one character
    // follows the blanks.
    const bool negative = text[start] == '-';
    if (text[start] == '+' || negative) {
        ++digits;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data() + digits, text.data() + i, value);
    // This error covers both ends of the range, so "1e999" gives 0 just as "1e-999" does, not the
    // largest double.
    if (result.ec == std::errc::result_out_of_range) {
        return 0.0;
    }
    if (!std::isfinite(value)) {
        return 0.0;
    }
    return negative ? -value : value;
}

double RoundHalfEven(double value) {
    // nearbyint follows the default rounding mode, round-to-nearest with ties to even.
    return std::nearbyint(value);
}

std::int16_t ReadLeadingInt16(std::string_view text) {
    const double rounded = RoundHalfEven(ReadLeadingNumber(text));
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    // The clamp must come before the cast, since converting a double outside the target's range is
    // undefined. 32767.5 rounds to 32768 and is clamped to 32767.
    if (rounded < low) {
        return std::numeric_limits<std::int16_t>::min();
    }
    if (rounded > high) {
        return std::numeric_limits<std::int16_t>::max();
    }
    return static_cast<std::int16_t>(rounded);
}

}  // namespace ostrel

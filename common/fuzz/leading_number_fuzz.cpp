// Reads the leading number of random texts and compares it with an independent reading: a
// regular expression for the number's form and the C library's conversion. The 16-bit reading
// must be that number rounded half to even and clamped.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <regex>
#include <string>

#include "common/leading_number.h"
#include "fuzz_check.h"

namespace {

// std::regex recurses once per character; long texts would only test the expression.
constexpr std::size_t kMaxOracleLength = 200;

double ExpectedNumber(const std::string& text) {
    static const std::regex number(R"(^[ \t]*([+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?))");
    std::smatch match;
    if (!std::regex_search(text, match, number, std::regex_constants::match_continuous)) {
        return 0.0;
    }
    const std::string found = match[1].str();
    errno = 0;
    const double value = std::strtod(found.c_str(), nullptr);
    if (!std::isfinite(value)) {
        return 0.0;
    }
    return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ostrel;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double value = ReadLeadingNumber(text);
    FuzzCheck(std::isfinite(value), "the leading number is finite");

    if (size <= kMaxOracleLength) {
        const double expected = ExpectedNumber(text);
        // Beyond the range of a double both readings give 0; below the smallest normal number
        // the C library and the reader may round to 0 or keep the tiny value.
        const bool tiny = std::fabs(expected) < DBL_MIN;
        FuzzCheck(value == expected || (tiny && std::fabs(value) < DBL_MIN),
                  "the leading number matches an independent reading");
    }

    const double rounded = RoundHalfEven(value);
    FuzzCheck(rounded == std::trunc(rounded) && std::fabs(rounded - value) <= 0.5,
              "rounding gives the nearest whole number");
    if (std::fabs(rounded - value) == 0.5) {
        FuzzCheck(std::fmod(rounded, 2.0) == 0.0, "halves go to the even neighbour");
    }
    const std::int16_t small = ReadLeadingInt16(text);
    constexpr double low = std::numeric_limits<std::int16_t>::min();
    constexpr double high = std::numeric_limits<std::int16_t>::max();
    FuzzCheck(small == static_cast<std::int16_t>(rounded < low    ? low
                                                 : rounded > high ? high
                                                                  : rounded),
              "the 16-bit reading is the rounded number clamped");
    return 0;
}

#include "engine/input_text.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <system_error>

#include "engine/calc_error.h"

namespace ostrel::engine {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Where the parts of a number text lie; produced by ScanNumber.
struct NumberScan {
    std::size_t end = 0;  // one past the last character that belongs to the number
    bool hasDigits = false;
    bool negative = false;
    std::size_t mantissaStart = 0;  // first character after the sign
    std::size_t mantissaEnd = 0;    // end of the digits and separator
    std::size_t exponentStart = 0;  // first character after "E", or end when none
};

// The longest leading number of text: sign, digits, one separator, more digits and an exponent
// that counts only when digits follow it.
NumberScan ScanNumber(std::string_view text, char separator) {
    NumberScan scan;
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        scan.negative = text[i] == '-';
        ++i;
    }
    scan.mantissaStart = i;
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
        scan.hasDigits = true;
    }
    if (i < text.size() && text[i] == separator) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            ++i;
            scan.hasDigits = true;
        }
    }
    scan.mantissaEnd = i;
    scan.end = i;
    scan.exponentStart = i;
    if (scan.hasDigits && i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j])) {
                ++j;
            }
            scan.exponentStart = i + 1;
            scan.end = j;
        }
    }
    return scan;
}

enum class Range { InRange, TooLarge };

// Converts a scanned number; a magnitude beyond the largest double is reported, one below the
// smallest reads as zero.
Range ConvertScanned(std::string_view text, const NumberScan& scan, char separator, double& value) {
    value = 0.0;
    if (!scan.hasDigits) {
        return Range::InRange;
    }
    std::string plain(text.substr(scan.mantissaStart, scan.end - scan.mantissaStart));
    for (char& c : plain) {
        if (c == separator) {
            c = '.';
        }
    }
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Power of ten of the first significant digit decides between overflow and underflow.
        const std::string_view mantissa =
            text.substr(scan.mantissaStart, scan.mantissaEnd - scan.mantissaStart);
        long long integerDigits = 0;
        bool inFraction = false;
        long long firstSignificant = LLONG_MIN;
        long long position = 0;
        for (const char c : mantissa) {
            if (c == separator) {
                inFraction = true;
                continue;
            }
            if (!inFraction) {
                ++integerDigits;
            }
            if (c != '0' && firstSignificant == LLONG_MIN) {
                firstSignificant = position;
            }
            ++position;
        }
        long long exponent = 0;
        if (scan.exponentStart < scan.end) {
            std::size_t j = scan.exponentStart;
            const bool negativeExponent = text[j] == '-';
            if (text[j] == '+' || text[j] == '-') {
                ++j;
            }
            for (; j < scan.end; ++j) {
                exponent = std::min(exponent * 10 + (text[j] - '0'), 1'000'000'000LL);
            }
            if (negativeExponent) {
                exponent = -exponent;
            }
        }
        const long long power = integerDigits - firstSignificant - 1 + exponent;
        if (firstSignificant != LLONG_MIN && power > 0) {
            return Range::TooLarge;
        }
        value = 0.0;
    } else if (!std::isfinite(value)) {
        return Range::TooLarge;
    }
    if (scan.negative) {
        value = -value;
    }
    return Range::InRange;
}

bool IsBlank(char c) {
    return c == ' ';
}

// A line of up to 15 digits, which is what typing mostly makes, is a whole number below 2^53:
// summed up digit by digit it is exact, the double the general reading gives. Returns false
// for any other line.
bool ReadWholeNumber(std::string_view text, double& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+')) {
        i = 1;
    }
    const std::size_t digits = text.size() - i;
    if (digits == 0 || digits > 15) {
        return false;
    }
    std::uint64_t whole = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (!IsDigit(c)) {
            return false;
        }
        whole = whole * 10 + static_cast<std::uint64_t>(c - '0');
    }
    value = static_cast<double>(whole);
    if (negative) {
        value = -value;
    }
    return true;
}

}  // namespace

double ReadInputNumber(std::string_view text) {
    double whole = 0.0;
    if (ReadWholeNumber(text, whole)) {
        return whole;
    }
    return ReadNumberText(text);
}

double ReadNumberText(std::string_view text) {
    const NumberScan scan = ScanNumber(text, '.');
    double value = 0.0;
    if (ConvertScanned(text, scan, '.', value) == Range::TooLarge) {
        throw CalcError(CalcErrorKind::Overflow);
    }
    return value;
}

bool IsDecimalText(std::string_view text) {
    std::string t(text);
    if (!t.empty() && (t[0] == '.' || t[0] == ',')) {
        t = "0," + t.substr(1);
    }
    if (t.size() >= 2 && t[0] == '-' && (t[1] == '.' || t[1] == ',')) {
        t = "-0," + t.substr(2);
    }
    t = DotsToCommas(t);
    std::size_t begin = 0;
    std::size_t end = t.size();
    while (begin < end && IsBlank(t[begin])) {
        ++begin;
    }
    while (end > begin && IsBlank(t[end - 1])) {
        --end;
    }
    const std::string_view body = std::string_view(t).substr(begin, end - begin);
    const NumberScan scan = ScanNumber(body, ',');
    if (!scan.hasDigits || scan.end != body.size()) {
        return false;
    }
    double value = 0.0;
    return ConvertScanned(body, scan, ',', value) == Range::InRange;
}

bool IsHexText(std::string& text) {
    if (text.empty() || text[0] != '&') {
        return false;
    }
    if (text.size() < 2 || text[1] != '&') {
        text.insert(text.begin(), '&');
    }
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        const bool hex = IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
        if (!hex) {
            return false;
        }
    }
    return true;
}

bool IsBinaryText(std::string_view text) {
    if (text.empty() || text[0] != '\'') {
        return false;
    }
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '0' && text[i] != '1') {
            return false;
        }
    }
    return true;
}

std::string CommasToDots(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == ',') {
            c = '.';
        }
    }
    return out;
}

std::string DotsToCommas(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '.') {
            c = ',';
        }
    }
    return out;
}

}  // namespace ostrel::engine

#include "engine/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "common/leading_number.h"
#include "engine/calc_error.h"

namespace ostrel::engine {
namespace {

constexpr double kTwoPow32 = 4294967296.0;

bool IsSeparatorChar(char c, char separator) {
    return c == '.' || c == ',' || c == separator;
}

// 15 significant digits (trailing zeros removed) and the decimal exponent of the first one.
struct Digits15 {
    std::array<char, 15> digits{};
    int count = 0;
    int exponent = 0;
};

Digits15 RoundTo15Digits(double magnitude) {
    // "d.dddddddddddddde+XXX"; to_chars rounds correctly and ignores the process locale.
    std::array<char, 32> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                      std::chars_format::scientific, 14);
    Digits15 out;
    const char* p = buffer.data();
    out.digits[0] = *p++;
    int n = 1;
    if (*p == '.') {
        ++p;
        while (p < result.ptr && *p != 'e') {
            out.digits[static_cast<std::size_t>(n++)] = *p++;
        }
    }
    while (n > 1 && out.digits[static_cast<std::size_t>(n - 1)] == '0') {
        --n;
    }
    out.count = n;
    ++p;  // 'e'
    out.exponent = std::atoi(p);
    return out;
}

}  // namespace

std::string GeneralText(double x, char separator) {
    if (x == 0.0 || !std::isfinite(x)) {
        // Stored items are always finite; anything else is written as zero rather than garbage.
        return "0";
    }
    std::string text;
    text.reserve(24);
    if (x < 0) {
        text.push_back('-');
    }
    const Digits15 d = RoundTo15Digits(std::fabs(x));
    const int e = d.exponent;
    const auto digit = [&d](int i) { return d.digits[static_cast<std::size_t>(i)]; };
    if (e > -5 && e < 15) {
        if (e >= 0) {
            for (int i = 0; i <= e; ++i) {
                text.push_back(i < d.count ? digit(i) : '0');
            }
            if (d.count > e + 1) {
                text.push_back(separator);
                for (int i = e + 1; i < d.count; ++i) {
                    text.push_back(digit(i));
                }
            }
        } else {
            text.push_back('0');
            text.push_back(separator);
            text.append(static_cast<std::size_t>(-e - 1), '0');
            for (int i = 0; i < d.count; ++i) {
                text.push_back(digit(i));
            }
        }
        return text;
    }
    text.push_back(digit(0));
    if (d.count > 1) {
        text.push_back(separator);
        for (int i = 1; i < d.count; ++i) {
            text.push_back(digit(i));
        }
    }
    text.push_back('E');
    text.push_back(e < 0 ? '-' : '+');
    const int magnitude = std::abs(e);
    if (magnitude < 10) {
        text.push_back('0');
    }
    text += std::to_string(magnitude);
    return text;
}

NumberTextParts SplitNumberText(std::string_view text, char separator) {
    NumberTextParts parts;
    std::size_t start = 0;
    if (!text.empty() && text[0] == '-') {
        parts.Sign = "-";
        start = 1;
    }
    std::size_t sep = std::string_view::npos;
    std::size_t exp = std::string_view::npos;
    for (std::size_t i = start; i < text.size(); ++i) {
        if (sep == std::string_view::npos && exp == std::string_view::npos &&
            IsSeparatorChar(text[i], separator)) {
            sep = i;
        } else if (text[i] == 'E' && exp == std::string_view::npos) {
            exp = i;
        }
    }
    const std::size_t integerEnd = sep != std::string_view::npos   ? sep
                                   : exp != std::string_view::npos ? exp
                                                                   : text.size();
    parts.Integer = std::string(text.substr(start, integerEnd - start));
    if (sep != std::string_view::npos) {
        const std::size_t fractionEnd = exp != std::string_view::npos ? exp : text.size();
        parts.Fraction = std::string(text.substr(sep + 1, fractionEnd - sep - 1));
    }
    if (exp != std::string_view::npos) {
        parts.Exponent = std::string(text.substr(exp + 1));
    }
    return parts;
}

std::string ExponentText(int exponent) {
    return (exponent >= 0 ? "+" : "-") + std::to_string(std::abs(exponent));
}

std::string EngineeringText(std::string_view generalText, char separator) {
    const NumberTextParts parts = SplitNumberText(generalText, separator);
    if (parts.Integer == "0" && parts.Fraction.empty()) {
        return "0";
    }
    const int n = parts.Exponent.empty() ? 0 : std::atoi(parts.Exponent.c_str());
    int p = static_cast<int>(parts.Integer.size()) + n - 1;
    std::string digits = parts.Integer + parts.Fraction + "000";
    std::size_t leading = 0;
    while (leading < digits.size() && digits[leading] == '0') {
        ++leading;
        --p;
    }
    digits.erase(0, leading);
    if (digits.empty()) {
        return "0";
    }
    std::size_t k = 1;
    while (p % 3 != 0) {
        ++k;
        --p;
    }
    std::string integer = digits.substr(0, k);
    std::string rest = digits.substr(std::min(k, digits.size()));
    while (!rest.empty() && rest.back() == '0') {
        rest.pop_back();
    }
    std::string text = parts.Sign + integer;
    if (!rest.empty()) {
        text.push_back(separator);
        text += rest;
    }
    if (p != 0) {
        text += 'E';
        text += ExponentText(p);
    }
    return text;
}

std::string FormatDecimal(double x, const DecimalFormat& format) {
    const int decimals = std::clamp(format.Decimals, 0, 15);
    std::string text = GeneralText(x, format.Separator);
    if (format.Engineering) {
        text = EngineeringText(text, format.Separator);
    }
    NumberTextParts parts = SplitNumberText(text, format.Separator);
    if (parts.Fraction.size() > static_cast<std::size_t>(decimals)) {
        // Round the unsigned mantissa only, so that negative numbers round symmetrically and
        // the exponent stays as it was even when the rounding carries into a new digit.
        const std::string mantissa = parts.Integer + "." + parts.Fraction;
        double m = 0.0;
        std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), m);
        const double scale = std::pow(10.0, decimals);
        const double rounded = RoundHalfEven(m * scale) / scale;
        NumberTextParts roundedParts =
            SplitNumberText(GeneralText(rounded, format.Separator), format.Separator);
        parts.Integer = std::move(roundedParts.Integer);
        parts.Fraction = std::move(roundedParts.Fraction);
    }
    if (format.Fill) {
        parts.Fraction.resize(static_cast<std::size_t>(decimals), '0');
    }
    std::string out = parts.Sign + parts.Integer;
    if (!parts.Fraction.empty()) {
        out.push_back(format.Separator);
        out += parts.Fraction;
    }
    if (!parts.Exponent.empty()) {
        out.push_back('E');
        out += parts.Exponent;
    }
    return out;
}

namespace {

// The value as the unsigned 32-bit pattern that binary and hexadecimal texts show; a value
// below -2^32 stays negative and shows as zero.
double PatternValue(double v) {
    if (!std::isfinite(v)) {
        return 0.0;
    }
    if (v >= kTwoPow32) {
        v = std::fmod(RoundHalfEven(v), kTwoPow32);
    }
    if (v < 0) {
        v += kTwoPow32;
    }
    return v;
}

}  // namespace

std::string FormatBinary(double x) {
    double v = PatternValue(x);
    std::string text = "'";
    bool started = false;
    for (int i = 31; i >= 0; --i) {
        const double bit = std::ldexp(1.0, i);
        if (v >= bit) {
            text.push_back('1');
            v -= bit;
            started = true;
        } else if (started) {
            text.push_back('0');
        }
    }
    if (!started) {
        text.push_back('0');
    }
    return text;
}

std::string FormatHex(double x) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    double v = PatternValue(x);
    std::string text = "&&";
    bool started = false;
    for (int i = 7; i >= 0; --i) {
        const double place = std::ldexp(1.0, 4 * i);
        // A value that rounded up to 2^32 when it was shifted into range would give 16 here.
        const double d = std::min(std::floor(v / place), 15.0);
        if (d > 0) {
            text.push_back(kDigits[static_cast<int>(d)]);
            v -= d * place;
            started = true;
        } else if (started) {
            text.push_back('0');
        }
    }
    if (!started) {
        text.push_back('0');
    }
    return text;
}

double ParseBinaryText(std::string_view text) {
    double value = 0.0;
    for (std::size_t i = 1; i < text.size(); ++i) {
        value = value * 2.0 + (text[i] == '1' ? 1.0 : 0.0);
    }
    return value;
}

double ParseHexText(std::string_view text) {
    double value = 0.0;
    for (std::size_t i = 2; i < text.size(); ++i) {
        const char c = text[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            throw CalcError(CalcErrorKind::BadArgument);
        }
        value = value * 16.0 + digit;
    }
    return value;
}

double ReadBackText(std::string_view text, char separator) {
    std::string plain(text);
    for (char& c : plain) {
        if (c == separator) {
            c = '.';
        }
    }
    double value = 0.0;
    const auto result = std::from_chars(plain.data(), plain.data() + plain.size(), value);
    if (result.ec != std::errc()) {
        return 0.0;
    }
    return value;
}

}  // namespace ostrel::engine

#include "engine/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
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
    if (magnitude >= 1.0 && magnitude < 1e15 && magnitude == std::floor(magnitude)) {
        // A whole number of at most 15 digits is its own 15 significant digits; written as an
        // integer it needs no rounding, which is the slow part of the general case.
        std::array<char, 20> buffer;
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(),
                                          static_cast<std::uint64_t>(magnitude));
        Digits15 out;
        const auto length = static_cast<int>(result.ptr - buffer.data());
        int n = length;
        while (n > 1 && buffer[static_cast<std::size_t>(n - 1)] == '0') {
            --n;
        }
        std::copy(buffer.data(), buffer.data() + n, out.digits.begin());
        out.count = n;
        out.exponent = length - 1;
        return out;
    }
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

// Where the parts of a number text lie, without copying them (see SplitNumberText).
struct PartViews {
    std::string_view Sign;
    std::string_view Integer;
    std::string_view Fraction;
    std::string_view Exponent;
};

PartViews SplitViews(std::string_view text, char separator) {
    PartViews parts;
    std::size_t start = 0;
    if (!text.empty() && text[0] == '-') {
        parts.Sign = text.substr(0, 1);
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
    parts.Integer = text.substr(start, integerEnd - start);
    if (sep != std::string_view::npos) {
        const std::size_t fractionEnd = exp != std::string_view::npos ? exp : text.size();
        parts.Fraction = text.substr(sep + 1, fractionEnd - sep - 1);
    }
    if (exp != std::string_view::npos) {
        parts.Exponent = text.substr(exp + 1);
    }
    return parts;
}

void AppendInteger(std::string& out, int value) {
    std::array<char, 16> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    out.append(buffer.data(), result.ptr);
}

// "+3", "-6": the sign, then the magnitude without padding.
void AppendExponent(std::string& out, int exponent) {
    out.push_back(exponent >= 0 ? '+' : '-');
    AppendInteger(out, std::abs(exponent));
}

}  // namespace

// Every text is written into one buffer: the formatting runs for every item stored, and
// building it from pieces cost more than the arithmetic.
std::string GeneralText(double x, char separator) {
    if (x == 0.0 || !std::isfinite(x)) {
        // Stored items are always finite; anything else is written as zero rather than garbage.
        return "0";
    }
    std::array<char, 48> text{};
    std::size_t n = 0;
    const auto put = [&text, &n](char c) { text[n++] = c; };
    if (x < 0) {
        put('-');
    }
    const Digits15 d = RoundTo15Digits(std::fabs(x));
    const int e = d.exponent;
    const auto digit = [&d](int i) { return d.digits[static_cast<std::size_t>(i)]; };
    if (e > -5 && e < 15) {
        if (e >= 0) {
            for (int i = 0; i <= e; ++i) {
                put(i < d.count ? digit(i) : '0');
            }
            if (d.count > e + 1) {
                put(separator);
                for (int i = e + 1; i < d.count; ++i) {
                    put(digit(i));
                }
            }
        } else {
            put('0');
            put(separator);
            for (int i = 0; i < -e - 1; ++i) {
                put('0');
            }
            for (int i = 0; i < d.count; ++i) {
                put(digit(i));
            }
        }
        return std::string(text.data(), n);
    }
    put(digit(0));
    if (d.count > 1) {
        put(separator);
        for (int i = 1; i < d.count; ++i) {
            put(digit(i));
        }
    }
    put('E');
    put(e < 0 ? '-' : '+');
    const int magnitude = std::abs(e);
    if (magnitude < 10) {
        put('0');
    }
    std::string out(text.data(), n);
    AppendInteger(out, magnitude);
    return out;
}

NumberTextParts SplitNumberText(std::string_view text, char separator) {
    const PartViews views = SplitViews(text, separator);
    NumberTextParts parts;
    parts.Sign = std::string(views.Sign);
    parts.Integer = std::string(views.Integer);
    parts.Fraction = std::string(views.Fraction);
    parts.Exponent = std::string(views.Exponent);
    return parts;
}

std::string ExponentText(int exponent) {
    std::string text;
    AppendExponent(text, exponent);
    return text;
}

std::string EngineeringText(std::string_view generalText, char separator) {
    const PartViews parts = SplitViews(generalText, separator);
    if (parts.Integer == "0" && parts.Fraction.empty()) {
        return "0";
    }
    const int n = parts.Exponent.empty() ? 0 : std::atoi(std::string(parts.Exponent).c_str());
    int p = static_cast<int>(parts.Integer.size()) + n - 1;
    std::string digitText;
    digitText.reserve(parts.Integer.size() + parts.Fraction.size() + 3);
    digitText.append(parts.Integer).append(parts.Fraction).append("000");
    std::string_view digits = digitText;
    std::size_t leading = 0;
    while (leading < digits.size() && digits[leading] == '0') {
        ++leading;
        --p;
    }
    digits.remove_prefix(leading);
    if (digits.empty()) {
        return "0";
    }
    std::size_t k = 1;
    while (p % 3 != 0) {
        ++k;
        --p;
    }
    const std::string_view integer = digits.substr(0, k);
    std::string_view rest = digits.substr(std::min(k, digits.size()));
    while (!rest.empty() && rest.back() == '0') {
        rest.remove_suffix(1);
    }
    std::string text;
    text.reserve(parts.Sign.size() + integer.size() + rest.size() + 8);
    text.append(parts.Sign).append(integer);
    if (!rest.empty()) {
        text.push_back(separator);
        text.append(rest);
    }
    if (p != 0) {
        text.push_back('E');
        AppendExponent(text, p);
    }
    return text;
}

// The general route: the general text, its engineering form, then the fraction rounded to
// `decimals` digits through a double, as the texts have always been rounded.
std::string FormatDecimalByText(double x, const DecimalFormat& format) {
    const int decimals = std::clamp(format.Decimals, 0, 15);
    std::string text = GeneralText(x, format.Separator);
    if (format.Engineering) {
        text = EngineeringText(text, format.Separator);
    }
    PartViews parts = SplitViews(text, format.Separator);
    std::string roundedText;
    if (parts.Fraction.size() > static_cast<std::size_t>(decimals)) {
        // Round the unsigned mantissa only, so that negative numbers round symmetrically and
        // the exponent stays as it was even when the rounding carries into a new digit.
        std::string mantissa;
        mantissa.reserve(parts.Integer.size() + parts.Fraction.size() + 1);
        mantissa.append(parts.Integer).append(".").append(parts.Fraction);
        double m = 0.0;
        std::from_chars(mantissa.data(), mantissa.data() + mantissa.size(), m);
        const double scale = std::pow(10.0, decimals);
        const double rounded = RoundHalfEven(m * scale) / scale;
        roundedText = GeneralText(rounded, format.Separator);
        const PartViews roundedParts = SplitViews(roundedText, format.Separator);
        parts.Integer = roundedParts.Integer;
        parts.Fraction = roundedParts.Fraction;
    }
    std::size_t zeros = 0;
    if (format.Fill) {
        // Exactly `decimals` digits: cut, or padded with zeros.
        const auto wanted = static_cast<std::size_t>(decimals);
        if (parts.Fraction.size() > wanted) {
            parts.Fraction = parts.Fraction.substr(0, wanted);
        }
        zeros = wanted - parts.Fraction.size();
    }
    std::string out;
    out.reserve(parts.Sign.size() + parts.Integer.size() + parts.Fraction.size() + zeros +
                parts.Exponent.size() + 2);
    out.append(parts.Sign).append(parts.Integer);
    if (!parts.Fraction.empty() || zeros > 0) {
        out.push_back(format.Separator);
        out.append(parts.Fraction).append(zeros, '0');
    }
    if (!parts.Exponent.empty()) {
        out.push_back('E');
        out.append(parts.Exponent);
    }
    return out;
}

namespace {

bool IsPlainSeparator(char separator) {
    return separator != 'E' && separator != '-' && separator != '+' &&
           (separator < '0' || separator > '9');
}

// The parts of the general text (or of its engineering form) made straight from the 15
// digits, without writing and re-reading the texts in between. Fails (returns false) where
// the fraction is longer than wanted, which needs the rounding of the general route.
bool FormatFromDigits(double x, const DecimalFormat& format, int decimals, std::string& out) {
    const Digits15 d = RoundTo15Digits(std::fabs(x));
    const int e = d.exponent;
    // Leading zeros of the integer part are written as "0", the rest of the digits come from
    // d.digits, padded with zeros up to `integerDigits` places.
    int integerDigits = 0;  // digits of d taken into the integer part (padded with zeros)
    int leadingZeros = 0;   // zeros between the separator and the first digit (small numbers)
    int fractionFrom = 0;   // first digit of d written into the fraction
    int exponent = 0;
    bool hasExponent = false;
    bool paddedExponent = false;
    if (format.Engineering) {
        // The exponent is the multiple of 3 at or below e; the integer part has 1 to 3 digits.
        const int p = e >= 0 ? e - e % 3 : -((-e + 2) / 3) * 3;
        integerDigits = e - p + 1;
        fractionFrom = integerDigits;
        exponent = p;
        hasExponent = p != 0;
    } else if (e > -5 && e < 15) {
        if (e >= 0) {
            integerDigits = e + 1;
            fractionFrom = e + 1;
        } else {
            leadingZeros = -e - 1;
        }
    } else {
        integerDigits = 1;
        fractionFrom = 1;
        exponent = e;
        hasExponent = true;
        paddedExponent = true;
    }
    const int fractionDigits = leadingZeros + std::max(0, d.count - fractionFrom);
    if (fractionDigits > decimals) {
        return false;
    }
    const int zeros = format.Fill ? decimals - fractionDigits : 0;
    std::array<char, 64> text;
    std::size_t n = 0;
    const auto put = [&text, &n](char c) { text[n++] = c; };
    if (x < 0) {
        put('-');
    }
    if (integerDigits == 0) {
        put('0');
    }
    for (int i = 0; i < integerDigits; ++i) {
        put(i < d.count ? d.digits[static_cast<std::size_t>(i)] : '0');
    }
    if (fractionDigits > 0 || zeros > 0) {
        put(format.Separator);
        for (int i = 0; i < leadingZeros; ++i) {
            put('0');
        }
        for (int i = fractionFrom; i < d.count; ++i) {
            put(d.digits[static_cast<std::size_t>(i)]);
        }
        for (int i = 0; i < zeros; ++i) {
            put('0');
        }
    }
    if (hasExponent) {
        put('E');
        put(exponent < 0 ? '-' : '+');
        const int magnitude = std::abs(exponent);
        if (paddedExponent && magnitude < 10) {
            put('0');
        }
        const auto result = std::to_chars(text.data() + n, text.data() + text.size(), magnitude);
        n = static_cast<std::size_t>(result.ptr - text.data());
    }
    out.assign(text.data(), n);
    return true;
}

// Whole numbers from 1 up to below 10^15, which typed numbers and their sums mostly are: their
// digits are exact without any rounding, so the text is written straight from the integer.
// The same text as FormatFromDigits; fails (returns false) for any other value, and where the
// fraction of the engineering form is longer than wanted.
bool FormatWholeNumber(double x, const DecimalFormat& format, int decimals, std::string& out) {
    const double magnitude = std::fabs(x);
    if (!(magnitude >= 1.0 && magnitude < 1e15)) {
        return false;
    }
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) != magnitude) {
        return false;
    }
    std::array<char, 16> digits;
    const int n = static_cast<int>(
        std::to_chars(digits.data(), digits.data() + digits.size(), whole).ptr - digits.data());
    int significant = n;
    while (significant > 1 && digits[static_cast<std::size_t>(significant - 1)] == '0') {
        --significant;
    }
    // Plain: every digit is in the integer part. Engineering: 1 to 3 digits before the
    // separator and the exponent the multiple of 3 at or below n - 1.
    int integerDigits = n;
    int exponent = 0;
    if (format.Engineering) {
        exponent = (n - 1) - (n - 1) % 3;
        integerDigits = n - exponent;
    }
    const int fractionDigits = std::max(0, significant - integerDigits);
    if (fractionDigits > decimals) {
        return false;
    }
    const int zeros = format.Fill ? decimals - fractionDigits : 0;
    std::array<char, 48> text;
    char* p = text.data();
    if (x < 0) {
        *p++ = '-';
    }
    for (int i = 0; i < integerDigits; ++i) {
        *p++ = digits[static_cast<std::size_t>(i)];
    }
    if (fractionDigits > 0 || zeros > 0) {
        *p++ = format.Separator;
        for (int i = integerDigits; i < significant; ++i) {
            *p++ = digits[static_cast<std::size_t>(i)];
        }
        for (int i = 0; i < zeros; ++i) {
            *p++ = '0';
        }
    }
    if (exponent != 0) {
        // 3, 6, 9 or 12, without padding.
        *p++ = 'E';
        *p++ = '+';
        if (exponent >= 10) {
            *p++ = static_cast<char>('0' + exponent / 10);
        }
        *p++ = static_cast<char>('0' + exponent % 10);
    }
    out.assign(text.data(), p);
    return true;
}

}  // namespace

// Formatting runs for every item stored. Most values need no rounding to the wanted decimals
// (whole numbers above all); their text is written in one pass from the digits.
std::string FormatDecimal(double x, const DecimalFormat& format) {
    std::string out;
    FormatDecimalInto(x, format, out);
    return out;
}

void FormatDecimalInto(double x, const DecimalFormat& format, std::string& out) {
    const int decimals = std::clamp(format.Decimals, 0, 15);
    if (!IsPlainSeparator(format.Separator)) {
        out = FormatDecimalByText(x, format);
        return;
    }
    if (FormatWholeNumber(x, format, decimals, out)) {
        return;
    }
    if (x != 0.0 && std::isfinite(x) && FormatFromDigits(x, format, decimals, out)) {
        return;
    }
    out = FormatDecimalByText(x, format);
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

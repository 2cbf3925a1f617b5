#pragma once

#include <string>
#include <string_view>

namespace ostrel::engine {

// How decimal items are written; made from EngineSettings and the locale's separator.
struct DecimalFormat {
    int Decimals = 15;        // fraction digits, 0 to 15 (other values are clamped)
    bool Fill = true;         // pad the fraction with zeros to exactly Decimals digits
    bool Engineering = true;  // exponent a multiple of 3
    char Separator = '.';     // the locale's decimal separator
};

struct NumberTextParts {
    std::string Sign;      // "-" or empty
    std::string Integer;   // integer digits
    std::string Fraction;  // fraction digits, may be empty
    std::string Exponent;  // text after "E" ("+15", "-05"), may be empty
};

// The standard text of a double: 15 significant digits, plain from 1E-04 up to below 1E+15,
// otherwise scientific with at least two exponent digits.
std::string GeneralText(double x, char separator);
// Rewrites a general text with an exponent that is a multiple of 3.
std::string EngineeringText(std::string_view generalText, char separator);
// Cuts a number text at ".", "," (or the given separator) and "E".
NumberTextParts SplitNumberText(std::string_view text, char separator);
// "+3", "+0", "-6": the exponent of an engineering text, without zero padding.
std::string ExponentText(int exponent);

std::string FormatDecimal(double x, const DecimalFormat& format);
// FormatDecimal written into `out`, whose storage is kept when it is large enough.
void FormatDecimalInto(double x, const DecimalFormat& format, std::string& out);
// The same text made the long way, through the general text and its parts, without the
// shortcuts FormatDecimal takes for most values; the tests hold the shortcuts to it.
std::string FormatDecimalByText(double x, const DecimalFormat& format);
// "'" and the unsigned 32-bit pattern without leading zeros.
std::string FormatBinary(double x);
// "&&" and the unsigned 32-bit pattern in upper-case hexadecimal digits.
std::string FormatHex(double x);

// "'" followed by binary digits; any length, in double arithmetic.
double ParseBinaryText(std::string_view text);
// "&&" followed by hexadecimal digits of either case; raises BadArgument on another character.
double ParseHexText(std::string_view text);

// Reads a decimal display text back into the double it shows (the inverse of FormatDecimal).
double ReadBackText(std::string_view text, char separator);

}  // namespace ostrel::engine

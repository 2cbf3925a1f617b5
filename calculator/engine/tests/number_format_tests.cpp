/*
 * Pins the exact texts the calculator writes for numbers and the values it reads back from texts.
 * Tables first fix the building blocks: the general text of up to fifteen digits, the engineering
 * form made from that text, and the split into sign, digits and exponent. FormatDecimal is then
 * tested on chosen cases and, over many values and formats, against FormatDecimalByText as the
 * reference. Binary and hexadecimal texts close the file. The tests share no state, so their order
 * does not matter.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/calc_error.h"
#include "engine/number_format.h"

namespace ostrel::engine {
namespace {

// Plain notation covers exponents from -4 to 14: 0.0001 and 123456789012345 stay plain, while
// 0.00001 and 1e15 turn scientific, with at least two exponent digits. Rounding to fifteen digits
// hides binary noise, so 0.1 + 0.2 gives 0.3. Negative zero loses its sign here.
TEST(GeneralText, FifteenDigitsPlainOrScientific) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {1.0 / 3, "0.333333333333333"},
        {0.0001, "0.0001"},
        {0.00001, "1E-05"},
        {123456789012345.0, "123456789012345"},
        {1e15, "1E+15"},
        {123456789012345678.0, "1.23456789012346E+17"},
        {-2.5, "-2.5"},
        {1e100, "1E+100"},
        {-1.5e-300, "-1.5E-300"},
        {0.1 + 0.2, "0.3"},
        {100.0, "100"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GeneralText(c.value, '.'), c.text) << c.value;
    }
    EXPECT_EQ(GeneralText(1.0 / 3, ','), "0,333333333333333");
    EXPECT_EQ(GeneralText(1.5e-5, ','), "1,5E-05");
}

// The exponent goes down to the nearest multiple of three and the point moves right by the rest:
// 1E+20 has 20 = 18 + 2 and becomes 100E+18, 1.5E-05 has -5 = -6 + 1 and becomes 15E-6. An
// exponent of zero is left out, so 999.5 stays as it is.
TEST(EngineeringText, ExponentMultipleOfThree) {
    const struct {
        const char* general;
        const char* text;
    } cases[] = {
        {"1500", "1.5E+3"},   {"0.5", "500E-3"},
        {"999.5", "999.5"},   {"1", "1"},
        {"1E+20", "100E+18"}, {"1.5E-05", "15E-6"},
        {"0", "0"},           {"-1234.5", "-1.2345E+3"},
        {"0.001", "1E-3"},    {"123456", "123.456E+3"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EngineeringText(c.general, '.'), c.text) << c.general;
    }
    // Called on its own, ExponentText does write a zero exponent; leaving it out is up to
    // EngineeringText.
    EXPECT_EQ(ExponentText(0), "+0");
    EXPECT_EQ(ExponentText(-6), "-6");
    EXPECT_EQ(ExponentText(18), "+18");
}

TEST(SplitNumberText, FindsEitherSeparatorAndTheExponent) {
    const NumberTextParts a = SplitNumberText("-12.5E+15", '.');
    EXPECT_EQ(a.Sign, "-");
    EXPECT_EQ(a.Integer, "12");
    EXPECT_EQ(a.Fraction, "5");
    EXPECT_EQ(a.Exponent, "+15");
    // The comma is found although the point was passed as the separator.
    const NumberTextParts b = SplitNumberText("3,25", '.');
    EXPECT_EQ(b.Integer, "3");
    EXPECT_EQ(b.Fraction, "25");
    const NumberTextParts c = SplitNumberText("7E-05", '.');
    EXPECT_EQ(c.Integer, "7");
    EXPECT_EQ(c.Fraction, "");
    EXPECT_EQ(c.Exponent, "-05");
}

// One value with its expected texts for the four combinations of zero fill and engineering form.
struct DecimalCase {
    double value;
    const char* fillOn;
    const char* fillOff;
    const char* engineeringFillOn;
    const char* engineeringFillOff;
};

// In scientific texts the places count from the mantissa, so 0.000015 gives 1.50E-05 and not 0.00.
// The engineering exponent is settled before rounding: 1234.5678 becomes 1.2345678E+3 and then
// 1.23E+3, but 999.996 has exponent zero and rounds to 1000.00, not to 1.00E+3.
TEST(FormatDecimal, TwoDecimalPlacesTable) {
    const DecimalCase cases[] = {
        {5, "5.00", "5", "5.00", "5"},
        {1.0 / 3, "0.33", "0.33", "333.33E-3", "333.33E-3"},
        {-2.5, "-2.50", "-2.5", "-2.50", "-2.5"},
        {1234.5678, "1234.57", "1234.57", "1.23E+3", "1.23E+3"},
        {12345.678, "12345.68", "12345.68", "12.35E+3", "12.35E+3"},
        {0.5, "0.50", "0.5", "500.00E-3", "500E-3"},
        {0.000015, "1.50E-05", "1.5E-05", "15.00E-6", "15E-6"},
        {1e20, "1.00E+20", "1E+20", "100.00E+18", "100E+18"},
        {0, "0.00", "0", "0.00", "0"},
        {999.996, "1000.00", "1000", "1000.00", "1000"},
    };
    for (const DecimalCase& c : cases) {
        EXPECT_EQ(FormatDecimal(c.value, {2, true, false, '.'}), c.fillOn) << c.value;
        EXPECT_EQ(FormatDecimal(c.value, {2, false, false, '.'}), c.fillOff) << c.value;
        EXPECT_EQ(FormatDecimal(c.value, {2, true, true, '.'}), c.engineeringFillOn) << c.value;
        EXPECT_EQ(FormatDecimal(c.value, {2, false, true, '.'}), c.engineeringFillOff) << c.value;
    }
}

TEST(FormatDecimal, RoundsTiesToEvenAndKeepsTheSign) {
    EXPECT_EQ(FormatDecimal(2.5, {0, false, false, '.'}), "2");
    EXPECT_EQ(FormatDecimal(3.5, {0, false, false, '.'}), "4");
    // Both 0.125 and 0.375 are exact in binary, so these are real ties: 12.5 hundredths go to the
    // even 12, 37.5 to the even 38.
    EXPECT_EQ(FormatDecimal(0.125, {2, false, false, '.'}), "0.12");
    EXPECT_EQ(FormatDecimal(0.375, {2, false, false, '.'}), "0.38");
    // The minus sign stays even when rounding leaves nothing but zeros.
    EXPECT_EQ(FormatDecimal(-0.0001, {2, false, false, '.'}), "-0");
    EXPECT_EQ(FormatDecimal(-0.0001, {2, true, false, '.'}), "-0.00");
    EXPECT_EQ(FormatDecimal(-2.5, {0, false, false, '.'}), "-2");
    // A carry does not move the exponent.
    EXPECT_EQ(FormatDecimal(9.999e20, {2, true, false, '.'}), "10.00E+20");
}

TEST(FormatDecimal, FifteenPlacesAndFill) {
    EXPECT_EQ(FormatDecimal(1.0 / 3, {15, false, false, '.'}), "0.333333333333333");
    EXPECT_EQ(FormatDecimal(1.0 / 3, {15, true, false, '.'}), "0.333333333333333");
    EXPECT_EQ(FormatDecimal(0.125, {15, true, false, '.'}), "0.125000000000000");
    EXPECT_EQ(FormatDecimal(0.125, {15, false, false, '.'}), "0.125");
    // With no decimal places, fill must not leave a bare separator behind.
    EXPECT_EQ(FormatDecimal(5, {0, true, false, '.'}), "5");
    EXPECT_EQ(FormatDecimal(1500, {15, false, true, '.'}), "1.5E+3");
    EXPECT_EQ(FormatDecimal(1e15, {15, false, false, '.'}), "1E+15");
}

TEST(FormatDecimal, LocaleSeparatorEverywhere) {
    EXPECT_EQ(FormatDecimal(1.0 / 3, {2, false, false, ','}), "0,33");
    EXPECT_EQ(FormatDecimal(1234.5678, {2, false, true, ','}), "1,23E+3");
    EXPECT_EQ(FormatDecimal(5, {2, true, false, ','}), "5,00");
    // Reading back yields the value of the rounded text, 1230, not the 1234.5678 it came from.
    EXPECT_DOUBLE_EQ(ReadBackText("1,23E+3", ','), 1230);
    EXPECT_DOUBLE_EQ(ReadBackText("-0,33", ','), -0.33);
}

TEST(FormatDecimal, DecimalsOutsideTheRangeAreClamped) {
    EXPECT_EQ(FormatDecimal(1.0 / 3, {-4, false, false, '.'}), "0");
    EXPECT_EQ(FormatDecimal(1.0 / 3, {99, false, false, '.'}), "0.333333333333333");
}

// FormatDecimal writes most values straight from their digits; every text must be the one the
// general route (general text, engineering form, rounding through a double) makes.
TEST(FormatDecimal, ShortcutsGiveTheTextsOfTheGeneralRoute) {
    // The literal 9007199254740993 is 2^53 + 1, which a double cannot hold; it is stored as
    // 9007199254740992.
    std::vector<double> values = {
        0.0, -0.0, 1, 7, 10, 100, 250, 999, 1000, 1001, 123456, 1000000, 31415926, 500000500000,
        99999999999999, 100000000000000, 100000000000001, 123456789012345, 999999999999999, 1e15,
        1e15 + 2, 9007199254740993.0, 1e21, 1e100, DBL_MAX,
        // Fractions, ties, carries into a new digit, the limits of the plain form.
        0.5, 1.0 / 3, 2.0 / 3, 0.125, 0.375, 2.5, 3.5, 999.996, 999.5, 99999.5, 9.999e20,
        999999999999999.5, 0.1 + 0.2, 1234.5678, 12345.678, 0.0001, 0.00001, 0.000015, 0.000999999,
        1.5e-5, 1e-300, 5e-324, DBL_MIN, 123.456, 9.9999999999999995, 0.99999999999999989,
        1e14 + 0.5};
    // The standard fixes the sequence of this generator, so a constant seed repeats the same
    // draws. Plain remainders are used below because the results of the library's distributions
    // differ between implementations.
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 120; ++i) {
        // Whole numbers of every length, and numbers of every magnitude with some digits.
        const auto digits = static_cast<int>(random() % 16);
        // The remainder runs from 0 to 10^digits inclusive, so with 15 digits it can reach 1e15,
        // the first whole number written in scientific form.
        values.push_back(
            static_cast<double>(random() % static_cast<std::uint64_t>(std::pow(10.0, digits) + 1)));
        const double mantissa = static_cast<double>(random() % 1000000007) / 1000000007.0;
        // The cast to int comes before the subtraction; in unsigned arithmetic the powers below
        // zero would wrap. They run from -22 to 21.
        values.push_back(mantissa * std::pow(10.0, static_cast<int>(random() % 44) - 22));
    }
    // The size is taken once, because the loop appends to the vector it reads and would otherwise
    // never end.
    const std::size_t count = values.size();
    for (std::size_t i = 0; i < count; ++i) {
        values.push_back(-values[i]);
    }
    for (const double value : values) {
        // One step past each end of 0 to 15, so clamping is compared as well.
        for (int decimals = -1; decimals <= 16; ++decimals) {
            for (const bool fill : {false, true}) {
                for (const bool engineering : {false, true}) {
                    for (const char separator : {'.', ','}) {
                        const DecimalFormat format{decimals, fill, engineering, separator};
                        // FormatDecimalInto must replace what the string holds; leftover text
                        // shows up if it only appends.
                        std::string reused = "text left from another item";
                        FormatDecimalInto(value, format, reused);
                        const std::string general = FormatDecimalByText(value, format);
                        ASSERT_EQ(FormatDecimal(value, format), general)
                            << value << " decimals " << decimals << " fill " << fill
                            << " engineering " << engineering << " separator " << separator;
                        ASSERT_EQ(reused, general) << value;
                    }
                }
            }
        }
    }
}

// Fractions are dropped and negative values have 2^32 added first: -0.5 becomes 4294967295.5 and
// gives all ones. One such step leaves -5e9 at -705032704, still below zero, and the text is 0.
TEST(FormatBinaryAndHex, ThirtyTwoBitPatterns) {
    const std::string ones(32, '1');
    const struct {
        double value;
        std::string binary;
        std::string hex;
    } cases[] = {
        {0, "'0", "&&0"},
        {-1, "'" + ones, "&&FFFFFFFF"},
        {4294967296.0, "'0", "&&0"},
        {4294967302.0, "'110", "&&6"},
        {255, "'11111111", "&&FF"},
        {2.5, "'10", "&&2"},
        {-0.5, "'" + ones, "&&FFFFFFFF"},
        {-2, "'" + std::string(31, '1') + "0", "&&FFFFFFFE"},
        {-5e9, "'0", "&&0"},
        {1e300, "'0", "&&0"},
        // Rounds up to 2^32 when shifted into range: all ones, never a digit past F.
        {-1e-300, "'" + ones, "&&FFFFFFFF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatBinary(c.value), c.binary) << c.value;
        EXPECT_EQ(FormatHex(c.value), c.hex) << c.value;
    }
}

TEST(ParseTexts, BinaryAndHexadecimal) {
    EXPECT_EQ(ParseBinaryText("'110"), 6);
    EXPECT_EQ(ParseBinaryText("'"), 0);
    // Reading has no limit of 32 bits: a 1 and forty zeros give 2^40.
    EXPECT_EQ(ParseBinaryText("'1" + std::string(40, '0')), std::ldexp(1.0, 40));
    EXPECT_EQ(ParseHexText("&&1F"), 31);
    EXPECT_EQ(ParseHexText("&&1f"), 31);
    EXPECT_EQ(ParseHexText("&&"), 0);
    // Hexadecimal texts read as unsigned, so the text written for -1 comes back as 4294967295.
    EXPECT_EQ(ParseHexText("&&FFFFFFFF"), 4294967295.0);
    EXPECT_THROW(ParseHexText("&&1G"), CalcError);
}

}  // namespace
}  // namespace ostrel::engine

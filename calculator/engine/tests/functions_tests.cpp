/*
 * Types short key programs into a calculator and compares the stack, the item texts and the
 * entry-zone message with known results. Several tables start a new calculator for each row, so
 * that no item, message or undo carries over; other tests go on with the fixture's calculator and
 * clear it with c between steps. A command commits the number typed before it, which is why
 * "12\n5-" needs only one Enter. After a failure the tests look at the count and often at what u
 * brings back, because functions differ in whether operands are gone by the time they fail.
 */
#include <cmath>
#include <string>

#include "engine/functions.h"
#include "engine_fixture.h"

namespace ostrel::engine {
namespace {

using FunctionsTest = EngineTest;

// Results of typed programs, each on a fresh calculator in radians.
TEST_F(FunctionsTest, ArithmeticResults) {
    // The modulo takes the sign of the divisor: 7 and -3 give -2, -7 and 3 give 2. With a
    // fraction, as in 7.5 and 2, it does nothing and both items stay, and the factorial likewise
    // leaves 3.5 alone. Rounding sends ties to the even neighbour, so 2.5 becomes 2 and 3.5
    // becomes 4.
    const struct {
        const char* keys;
        double top;
        int count;
    } cases[] = {
        {"12\n5-", 7, 1},
        {"2\n10p", 1024, 1},
        {"200\n15%", 30, 1},
        {"1.5\n3t", 1500, 1},
        {"7\n3om", -2, 1},
        {"7o\n3m", 2, 1},
        {"7.5\n2m", 2, 2},
        {"4i", 0.25, 1},
        {"9rt", 3, 1},
        {"100lo", 2, 1},
        {"1e", std::exp(1.0), 1},
        {"2.5rd", 2, 1},
        {"3.5rd", 4, 1},
        {"2.5ord", -2, 1},
        {"0f", 1, 1},
        {"5f", 120, 1},
        {"3.5f", 3.5, 1},
        {"1\n2\n3\nad", 6, 1},
        {"1\n2\n3\n4\nav", 2.5, 1},
        {"6\n3/", 2, 1},
        {"6\n3*", 18, 1},
        {"1ln", 0, 1},
    };
    for (const auto& c : cases) {
        const FreshCalculator fresh(c.keys);
        EXPECT_EQ(fresh.calc.Stack().Count(), c.count) << c.keys;
        EXPECT_DOUBLE_EQ(fresh.calc.Stack().GetTop().Value, c.top) << c.keys;
    }
}

TEST_F(FunctionsTest, ModuloByZeroDropsTheTopAndUndoBringsItBack) {
    Type("5\n0m");
    EXPECT_EQ(port.EntryZone(), "DIVISION BY ZERO");
    // The divisor is already off the stack when the failure is reported, so only the undo can
    // bring the 0 back.
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 5);
    Type("u");
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Value(1), 5);
    EXPECT_EQ(Value(2), 0);
}

TEST_F(FunctionsTest, FailuresAndTheirWords) {
    // The counts show when a function fails. Division has already taken its divisor off, leaving 1
    // of 2 items, while p and t fail with both operands in place. Zero divided by zero reports
    // OVERFLOW, not DIVISION BY ZERO. The factorial of 171 is the first beyond the range of a
    // double, since 170! is about 7.3e306.
    const struct {
        const char* keys;
        const char* word;
        int countAfter;
    } cases[] = {
        {"5\n0/", "DIVISION BY ZERO", 1},  {"0\n0/", "OVERFLOW", 1},
        {"0i", "DIVISION BY ZERO", 1},     {"4ort", "BAD ARGUMENT", 1},
        {"0ln", "BAD ARGUMENT", 1},        {"0lo", "BAD ARGUMENT", 1},
        {"1000e", "OVERFLOW", 1},          {"171f", "OVERFLOW", 1},
        {"8o\n.5p", "BAD ARGUMENT", 2},    {"10\n400p", "OVERFLOW", 2},
        {"0\n1op", "DIVISION BY ZERO", 2}, {"1\n400t", "OVERFLOW", 2},
        {"1.5;;as", "BAD ARGUMENT", 1},    {"1.5o;;ac", "BAD ARGUMENT", 1},
    };
    for (const auto& c : cases) {
        const FreshCalculator fresh(c.keys);
        EXPECT_EQ(fresh.port.EntryZone(), c.word) << c.keys;
        EXPECT_EQ(fresh.calc.Stack().Count(), c.countAfter) << c.keys;
    }
}

TEST_F(FunctionsTest, ComputeFirstFailureLeavesStackAndUndoGivesItBack) {
    // 10 to the power 400 is far above the largest double, about 1.8e308.
    Type("10\n400p");
    ASSERT_EQ(port.EntryZone(), "OVERFLOW");
    Type("u");
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Value(1), 10);
    EXPECT_EQ(Value(2), 400);
}

TEST_F(FunctionsTest, FactorialFailureKeepsStackAndUndo) {
    Type("171\n1*");  // undo armed for the multiplication
    // The product is 171 again, so the factorial overflows. It fails without saving an undo of its
    // own; otherwise the u below would not reach back to the operands 171 and 1.
    Type("f");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
    EXPECT_EQ(Count(), 1);
    Type("u");  // still the multiplication's undo
    ASSERT_EQ(Count(), 2);
    EXPECT_EQ(Value(1), 171);
    EXPECT_EQ(Value(2), 1);
}

TEST_F(FunctionsTest, NothingOnTooSmallStacks) {
    for (int row = 1; row <= 33; ++row) {
        if (row == 27) {
            continue;  // pi needs nothing
        }
        FreshCalculator fresh;
        fresh.calc.RunListRow(row);
        EXPECT_EQ(fresh.calc.Stack().Count(), 0) << row;
        EXPECT_FALSE(fresh.calc.Stack().UndoAvailable()) << row;
        EXPECT_EQ(fresh.port.EntryZone(), "") << row;
    }
    // These rows take two operands, so a single item is too few. They must leave the 4 alone and
    // also not arm the undo, or a later u would act on a command that did nothing.
    const int twoOperandRows[] = {1, 2, 3, 4, 5, 9, 14, 16, 19, 20, 22};
    for (const int row : twoOperandRows) {
        FreshCalculator fresh("4\n");
        fresh.calc.RunListRow(row);
        EXPECT_EQ(fresh.calc.Stack().Count(), 1) << row;
        EXPECT_EQ(fresh.calc.Stack().GetTop().Value, 4) << row;
        EXPECT_FALSE(fresh.calc.Stack().UndoAvailable()) << row;
    }
}

TEST_F(FunctionsTest, PiAndTrigonometry) {
    Type(";;p");
    EXPECT_EQ(TopText(), "3.14159265358979");
    Type(";;s");
    // Pi is held with 14 decimals and falls about 3.23e-15 short of the true value; near pi the
    // sine equals that shortfall.
    EXPECT_NEAR(TopValue(), 3.23e-15, 0.01e-15);
    Type("c1;;as");
    // The arcsine of 1 is half of the same shortened pi, not of the exact one; the two differ by
    // more than this comparison allows.
    EXPECT_DOUBLE_EQ(TopValue(), 3.14159265358979 / 2);
}

TEST_F(FunctionsTest, DegreeSpecialValues) {
    calc.Settings().Radians = false;
    // Rows marked exact must show no rounding residue at all. Elsewhere the shortened pi shows
    // through: the cosine of -90 is half its shortfall, about 1.6e-15, and the tangent of 90 is
    // the reciprocal of that, about 6.19e14.
    const struct {
        const char* keys;
        double value;
        bool exact;
    } cases[] = {
        {"180;;s", 0, true},       {"360;;s", 0, true},   {".4;;s", 0, true},
        {"90;;c", 0, true},        {"270;;c", 0, true},   {"90o;;c", 1.6e-15, false},
        {"1;;as", 90, true},       {"1o;;ac", 180, true}, {"1;;ac", 0, true},
        {"90;;t", 6.19e14, false}, {"1;;at", 45, false},  {"30;;s", 0.5, false},
    };
    for (const auto& c : cases) {
        Type("c");
        Type(c.keys);
        if (c.exact) {
            EXPECT_EQ(TopValue(), c.value) << c.keys;
        } else {
            // The margin is one percent plus 1e-12: the fixed part decides for 1.6e-15, the
            // relative part for 6.19e14.
            EXPECT_NEAR(TopValue(), c.value, std::fabs(c.value) * 0.01 + 1e-12) << c.keys;
        }
    }
    // The result is about 1.6e-15 below 1, which shows at 15 places. Reformatting to two filled
    // places rounds the stored value to 1.00.
    Type("c45;;t");
    EXPECT_EQ(TopText(), "0.999999999999998");
    calc.Settings().FillDecimals = 1;
    calc.Settings().Decimals = 2;
    calc.ReformatDecimalItems();
    EXPECT_EQ(TopText(), "1.00");
    Type("c3000000000;;s");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
}

TEST_F(FunctionsTest, BaseKindsThroughArithmetic) {
    // Sums and differences of base items keep a base kind, and hexadecimal wins over binary when
    // they are mixed. Products and averages become decimal, and so does a sum too large for the
    // base kinds, as with twice ffffffff.
    Type("'10\n'100+");
    EXPECT_EQ(Kind(1), ItemKind::Binary);
    EXPECT_EQ(TopText(), "'110");
    Type("c'10\n'100-");
    EXPECT_EQ(TopValue(), -2);
    // A negative binary value is shown as a 32-bit two's complement, so -2 is 31 ones and a zero.
    EXPECT_EQ(TopText(), "'" + std::string(31, '1') + "0");
    Type("c'10\n'100*");
    EXPECT_EQ(Kind(1), ItemKind::Decimal);
    EXPECT_EQ(TopValue(), 8);
    Type("c&ffffffff\n&ffffffff+");
    EXPECT_EQ(Kind(1), ItemKind::Decimal);
    Type("c&ff\n'1+");
    EXPECT_EQ(Kind(1), ItemKind::Hexadecimal);
    Type("c'1\n'1\nav");
    EXPECT_EQ(Kind(1), ItemKind::Decimal);
}

TEST_F(FunctionsTest, ChangeSignAndSwap) {
    // On a binary entry o commits the number and leaves it positive, while on a decimal entry it
    // only toggles the minus sign in the line.
    Type("'1o");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 1);
    Type("c12o");
    EXPECT_EQ(calc.InputLine(), "-12");
    Type("o");
    EXPECT_EQ(calc.InputLine(), "12");
    // Enter pushes 12, then 3 and 4 are added to 7, and the swap puts 7 below 12.
    Type("\n3\n4\n+s");
    EXPECT_EQ(Value(1), 7);
    EXPECT_EQ(Value(2), 12);
    Type("u");  // swap cleared the undo
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Value(1), 7);
}

TEST_F(FunctionsTest, ResultKindRule) {
    using functions::ResultKind;
    // The limit is inclusive: 4294967296, which is 2 to the power 32, keeps the base kind and one
    // more turns decimal. A decimal operand makes the result decimal whatever its size.
    EXPECT_EQ(ResultKind(ItemKind::Binary, ItemKind::Binary, 4294967296.0), ItemKind::Binary);
    EXPECT_EQ(ResultKind(ItemKind::Binary, ItemKind::Binary, 4294967297.0), ItemKind::Decimal);
    EXPECT_EQ(ResultKind(ItemKind::Binary, ItemKind::Hexadecimal, -5), ItemKind::Hexadecimal);
    EXPECT_EQ(ResultKind(ItemKind::Decimal, ItemKind::Hexadecimal, 1), ItemKind::Decimal);
}

TEST_F(FunctionsTest, BitwiseResults) {
    // The operations work on 32-bit words. Converting -1 to binary gives 4294967295, and
    // 4294967302 wraps by 4294967296 to 6. The results differ in sign: ;o of -1 and 0 stays -1,
    // while ;n of 0 gives the unsigned 4294967295. The kind is checked too, since ;d and ;h may
    // change it while the value stays the same.
    const struct {
        const char* keys;
        double value;
        ItemKind kind;
        std::string text;
    } cases[] = {
        {"12\n10;a", 8, ItemKind::Decimal, "8"},
        {"12\n10;o", 14, ItemKind::Decimal, "14"},
        {"12\n10;x", 6, ItemKind::Decimal, "6"},
        {"&ff\n'1111;a", 15, ItemKind::Hexadecimal, "&&F"},
        {"1o\n255;a", 255, ItemKind::Decimal, "255"},
        {"1o\n0;o", -1, ItemKind::Decimal, "-1"},
        {"0;n", 4294967295.0, ItemKind::Decimal, "4294967295"},
        {"'0;n", 4294967295.0, ItemKind::Binary, "'" + std::string(32, '1')},
        {"1o;b", 4294967295.0, ItemKind::Binary, "'" + std::string(32, '1')},
        {"1o;b;d", 4294967295.0, ItemKind::Decimal, "4294967295"},
        {"4294967302;b", 6, ItemKind::Binary, "'110"},
        {"255;h", 255, ItemKind::Hexadecimal, "&&FF"},
        {"'10\n'100-;d", -2, ItemKind::Decimal, "-2"},
        {"'10\n'100-;b", 4294967294.0, ItemKind::Binary, "'" + std::string(31, '1') + "0"},
        {"'1;n;n", 1, ItemKind::Binary, "'1"},
    };
    for (const auto& c : cases) {
        FreshCalculator fresh;
        // A fresh calculator starts with the default settings, so the fixture's plain-number
        // settings are repeated here for the text comparison.
        fresh.calc.Settings().FillDecimals = 0;
        fresh.calc.Settings().EngineeringFormat = 0;
        fresh.Type(c.keys);
        EXPECT_EQ(fresh.calc.Stack().GetTop().Value, c.value) << c.keys;
        EXPECT_EQ(fresh.calc.Stack().GetTop().Kind, c.kind) << c.keys;
        EXPECT_EQ(fresh.calc.Stack().GetTop().Text, c.text) << c.keys;
    }
}

TEST_F(FunctionsTest, BitwiseNeedsAndFailures) {
    // None of the four conversions accepts a fraction, and a refused one must not arm the undo.
    Type("3.5;n;b;h;d");
    EXPECT_EQ(TopValue(), 3.5);
    EXPECT_FALSE(calc.Stack().UndoAvailable());
    // The value ffffffff is too large for the two-operand ;a. The 255 has been removed by then,
    // and the undo puts it back on top.
    Type("c&ffffffff\n255;a");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
    ASSERT_EQ(Count(), 1);
    EXPECT_EQ(TopText(), "&&FFFFFFFF");
    Type("u");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(TopValue(), 255);
}

TEST_F(FunctionsTest, SumOverflowLeavesStackAndUndoAlone) {
    // A typed "e" runs the exponential, so the big number comes through the clipboard.
    port.clipboard = "1e308";
    Key(key::kV, shift::kCtrl);
    // The first Enter pushes the pasted number and the second, on an empty line, duplicates it.
    // Their sum of 2e308 is above the largest double.
    Type("\n\n");
    Type("ad");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
    EXPECT_EQ(Count(), 2);
    EXPECT_FALSE(calc.Stack().UndoAvailable());
}

}  // namespace
}  // namespace ostrel::engine

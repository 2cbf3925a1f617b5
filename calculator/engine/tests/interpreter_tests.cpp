/*
 * Drives the calculator mainly by keys and watches the input line, the entry mode, the stack and
 * what the recording port was told to show. Typed characters arrive as a key going down and then
 * as a character, while cursor, function and Ctrl keys are sent as key-downs alone, so both ways
 * into the interpreter are used. Many checks depend on what earlier keys left behind, such as a
 * pending line, a selected row or a message, so the order of the steps matters. The last tests
 * leave the calculator aside and check the reader that turns a line into a double.
 */
#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/input_text.h"
#include "engine_fixture.h"

namespace ostrel::engine {
namespace {

using InterpreterTest = EngineTest;

TEST_F(InterpreterTest, NumberThenOperatorPushesAndRuns) {
    // The plus commits the pending 12 before it runs, so 5 and 12 are added without a second
    // Enter.
    Type("5\n12+");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 17);
    EXPECT_EQ(port.EntryZone(), "+    ...addition");
    EXPECT_TRUE(port.entryTimerRunning);
    EXPECT_EQ(State(), EntryState::Idle);
    // The command's description stays in the entry zone until the timer fires; the tick clears it
    // and stops the timer.
    calc.EntryTimerTick();
    EXPECT_EQ(port.EntryZone(), "");
    EXPECT_FALSE(port.entryTimerRunning);
}

TEST_F(InterpreterTest, DecimalEntryForms) {
    // A second o takes the minus away again, a second separator is ignored, and a typed comma
    // enters the separator in use, here the point.
    const struct {
        const char* keys;
        const char* line;
        double pushed;
    } cases[] = {
        {"5o", "-5", -5},     {"5oo", "5", 5},     {".5", ".5", 0.5},
        {"5..2", "5.2", 5.2}, {"3,5", "3.5", 3.5}, {"12.5", "12.5", 12.5},
    };
    for (const auto& c : cases) {
        FreshCalculator fresh(c.keys);
        EXPECT_EQ(fresh.calc.InputLine(), c.line) << c.keys;
        EXPECT_EQ(fresh.port.EntryZone(), c.line) << c.keys;
        fresh.Type("\n");
        EXPECT_EQ(fresh.calc.Stack().GetTop().Value, c.pushed) << c.keys;
    }
}

// Backspace and a typed separator keep the separator flag without searching the line; a
// separator is refused after a pasted exponent, even once the exponent is partly erased.
TEST_F(InterpreterTest, SeparatorFollowsBackspaceAndPastedExponents) {
    // Erasing the 5 and the point of "1.5" clears the flag, so a new point is accepted. For the
    // pasted "1e5", one backspace leaves "1e", which still refuses a point; a second leaves "1",
    // which takes it.
    const struct {
        const char* clipboard;
        const char* keys;  // "V" pastes
        const char* line;
        bool separator;
    } cases[] = {
        {"", "1.5\b\b", "1", false},
        {"", "1.5\b\b.", "1.", true},
        {"", "1.5\b", "1.", true},
        {"", "12\b.3", "1.3", true},
        {"", ".\b.", ".", true},
        {"", "1.\b\b2.", "2.", true},
        {"1e5", "V.", "1e5", false},
        {"1e5", "V\b\b.", "1.", true},
        {"1e5", "V\b.", "1e", false},
        {"2.5e-3", "V\b\b\b", "2.5", true},
        {"2.5e-3", "V\b\b\b\b\b.", "2.", true},
        {"7", "V.", "7.", true},
    };
    for (const auto& c : cases) {
        RecordingPort p;
        p.clipboard = c.clipboard;
        Calculator fresh(p, '.');
        for (const char* k = c.keys; *k; ++k) {
            // Pasting is a key-down with Ctrl and types no character, so it cannot go through
            // TypeCharacter.
            if (*k == 'V') {
                fresh.HandleKeyDown(key::kV, shift::kCtrl);
            } else {
                TypeCharacter(fresh, *k);
            }
        }
        EXPECT_EQ(fresh.InputLine(), c.line) << c.clipboard << " " << c.keys;
        EXPECT_EQ(fresh.Mode().EntryHasSeparator, c.separator) << c.clipboard << " " << c.keys;
        EXPECT_EQ(p.EntryZone(), c.line) << c.clipboard << " " << c.keys;
    }
}

// A line of any length is shown and read back whole; the entry zone follows every key.
TEST_F(InterpreterTest, LongInputLine) {
    const std::string zeros(200000, '0');
    Type(zeros);
    Type("25");
    EXPECT_EQ(port.EntryZone(), zeros + "25");
    // Backspace removes the 5 of "25", the rest makes it "2.5", and o has to place the minus in
    // front of all the zeros.
    Type("\b.5o");
    EXPECT_EQ(port.EntryZone(), "-" + zeros + "2.5");
    Type("\n");
    EXPECT_EQ(TopValue(), -2.5);
    EXPECT_EQ(port.EntryZone(), "");
}

TEST_F(InterpreterTest, HexEntryLimitsAndCase) {
    Type("&ff");
    EXPECT_EQ(calc.InputLine(), "&&ff");
    EXPECT_EQ(State(), EntryState::HexEntry);
    Type("\n");
    EXPECT_EQ(Kind(1), ItemKind::Hexadecimal);
    EXPECT_EQ(TopValue(), 255);
    EXPECT_EQ(TopText(), "&&FF");
    Type("&12345678");
    // Eight hexadecimal digits are the limit, so both further digits are dropped and the line
    // stays as it was.
    Type("9F");
    EXPECT_EQ(calc.InputLine(), "&&12345678");
    // c and d are digits here; s and u stay commands.
    Type("\n&c");
    EXPECT_EQ(calc.InputLine(), "&&c");
    // Had the c been taken as the clear command, the two pushed numbers would be gone.
    EXPECT_EQ(Count(), 2);
}

TEST_F(InterpreterTest, BinaryEntryTakesThirtyTwoDigits) {
    Type("'" + std::string(33, '1'));
    EXPECT_EQ(calc.InputLine(), "'" + std::string(32, '1'));
    // The 33rd 1 was refused above, and the 2 is no binary digit, so Enter pushes 32 ones, which
    // is 4294967295.
    Type("2\n");
    EXPECT_EQ(Kind(1), ItemKind::Binary);
    EXPECT_EQ(TopValue(), 4294967295.0);
}

TEST_F(InterpreterTest, BackspaceEditsAndLeavesEntry) {
    Type("&");
    // One backspace takes the whole doubled prefix away and leaves the hexadecimal mode with it.
    Type("\b");
    EXPECT_EQ(calc.InputLine(), "");
    EXPECT_EQ(State(), EntryState::Idle);
    Type("1.5\b\b");
    EXPECT_EQ(calc.InputLine(), "1");
    EXPECT_FALSE(calc.Mode().EntryHasSeparator);
    // The point is accepted only because erasing the first one also cleared the separator flag.
    Type(".2\n");
    EXPECT_EQ(TopValue(), 1.2);
}

TEST_F(InterpreterTest, EnterOnEmptyLinePushesZeroOrDuplicates) {
    // With nothing to duplicate, Enter on an empty line pushes 0; once there are items it repeats
    // the top one, so the stack becomes 0, 7, 8, 8.
    Type("\n");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 0);
    Type("7\n8\n\n");
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(TopValue(), 8);
    // With the large stack window shown, the selected row's item is duplicated.
    Key(key::kF2);
    // Rows count from 0 and the top, row 3, is selected at first. Two steps up reach row 1, the
    // second item, which is 7.
    Key(key::kUp);
    Key(key::kUp);
    EXPECT_EQ(port.largeStackSelected, 1);
    Type("\n");
    EXPECT_EQ(TopValue(), 7);
}

TEST_F(InterpreterTest, EnterWithoutSelectedRowTakesTheTop) {
    Type("7\n8\n");
    port.largeStackVisible = true;
    // With -1 no row is selected. Enter must then fall back to the top item; the check of the kind
    // makes sure that a real item was copied and not an empty slot.
    port.largeStackSelected = -1;
    Type("\n");
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(TopValue(), 8);
    EXPECT_EQ(Kind(3), ItemKind::Decimal);
}

TEST_F(InterpreterTest, StopLettersKeepTheEntry) {
    // The letters c, u and d act on the stack while 45 stays in the line: three items are cleared,
    // restored and reduced to two, and only then does Enter push 45 as the third.
    Type("1\n2\n3\n45c");
    EXPECT_EQ(Count(), 0);
    EXPECT_EQ(calc.InputLine(), "45");
    Type("u");
    EXPECT_EQ(Count(), 3);
    Type("d");
    EXPECT_EQ(Count(), 2);
    Type("\n");
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(TopValue(), 45);
}

TEST_F(InterpreterTest, PartialNameIsDroppedByEnter) {
    Type("4\nr");
    EXPECT_EQ(State(), EntryState::FunctionEntry);
    EXPECT_EQ(port.functionsRowSelected, 10);
    // The unfinished name is discarded, and this Enter does not also duplicate the 4, so the count
    // stays at 1.
    Type("\n");
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(Count(), 1);
}

TEST_F(InterpreterTest, UnknownFunction) {
    Type("z");
    EXPECT_EQ(port.EntryZone(), "z ...unknown function");
    EXPECT_EQ(calc.InputLine(), "");
    EXPECT_EQ(State(), EntryState::Idle);
    // Here the first letter does begin a mnemonic, so the name fails only at the second; the
    // message shows both letters.
    Type("rx");
    EXPECT_EQ(port.EntryZone(), "rx ...unknown function");
}

TEST_F(InterpreterTest, ErrorWordsAndTheNextKey) {
    Type("5\n0/");
    EXPECT_EQ(port.EntryZone(), "DIVISION BY ZERO");
    EXPECT_EQ(Count(), 1);
    // The next key replaces the message with its own entry, without waiting for the timer.
    Type("1");
    EXPECT_EQ(port.EntryZone(), "1");
    Type("\n0\n0/");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
}

TEST_F(InterpreterTest, OverlongNumberOverflowsAndIsDropped) {
    Type("1\n");
    // 310 nines come to almost 1e310, above the largest double of about 1.8e308. The line is
    // emptied as well, so the bad number cannot be committed again.
    Type(std::string(310, '9') + "\n");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
    EXPECT_EQ(calc.InputLine(), "");
    EXPECT_EQ(Count(), 1);
    // With an operator the number is not pushed and nothing runs on the item below.
    Type("2\n" + std::string(310, '9') + "+");
    EXPECT_EQ(port.EntryZone(), "OVERFLOW");
    EXPECT_EQ(Count(), 2);
}

TEST_F(InterpreterTest, FunctionKeys) {
    calc.ShowSettingsZones();
    EXPECT_EQ(port.decimalZone, ".15");
    EXPECT_EQ(port.angleZone, "rad");
    // The number of places goes round: after 15 the next one is 0.
    Key(key::kF4);
    EXPECT_EQ(calc.Settings().Decimals, 0);
    EXPECT_EQ(port.decimalZone, ".0");
    EXPECT_EQ(port.decimalTip, " Decimal places = 0. Click or F4 to change ");
    Key(key::kF3);
    EXPECT_EQ(port.angleZone, "deg");
    EXPECT_EQ(port.angleTip, " Mode = degrees. Click or F3 to change ");
    Key(key::kF3);
    EXPECT_TRUE(calc.Settings().Radians);
    EXPECT_EQ(port.angleTip, " Mode = radians. Click or F3 to change ");
    Key(key::kF1);
    EXPECT_TRUE(port.functionsVisible);
    Key(key::kF2);
    EXPECT_TRUE(port.largeStackVisible);
    Key(key::kF2);
    EXPECT_FALSE(port.largeStackVisible);
}

TEST_F(InterpreterTest, DecimalsChangeReformatsOnlyWhenAsked) {
    Type("1\n3/");
    calc.Settings().Decimals = 1;
    calc.Settings().UpdateStackOnDecimal = 2;
    Key(key::kF4);  // 2 places, stack left alone
    EXPECT_EQ(TopText(), "0.333333333333333");
    // The value 1 makes F4 rewrite the texts of the items. The new text comes from the stored
    // value and not from the old text.
    calc.Settings().UpdateStackOnDecimal = 1;
    Key(key::kF4);  // 3 places
    EXPECT_EQ(TopText(), "0.333");
}

TEST_F(InterpreterTest, CursorKeysShowTheListAndMoveTheSelection) {
    Type("1\n2\n3\n");
    // The first cursor key both opens the list and moves the selection, from row 2 to row 1.
    // Further steps stop at row 0 and at row 2 without wrapping.
    Key(key::kUp);
    EXPECT_TRUE(port.largeStackVisible);
    EXPECT_EQ(port.largeStackSelected, 1);
    Key(key::kUp);
    Key(key::kUp);
    EXPECT_EQ(port.largeStackSelected, 0);
    Key(key::kDown);
    Key(key::kDown);
    Key(key::kDown);
    EXPECT_EQ(port.largeStackSelected, 2);
    // Only the main window moves the selection itself.
    EXPECT_FALSE(calc.HandleKeyDown(key::kUp, 0, KeyWindow::LargeStack));
    EXPECT_EQ(port.largeStackSelected, 2);
    Key(key::kUp);
    Type("\x1b");  // Escape selects the top again
    EXPECT_EQ(port.largeStackSelected, 2);
}

TEST_F(InterpreterTest, CopyToClipboard) {
    Type("&1f\n2\n");
    // With Shift held as well, the key is not taken as a copy, so the clipboard stays empty.
    Key(key::kC, shift::kCtrl | shift::kShift);
    EXPECT_EQ(port.clipboard, "");
    Key(key::kC, shift::kCtrl);
    EXPECT_EQ(port.clipboard, "2");
    port.largeStackVisible = true;
    port.largeStackSelected = 0;
    Key(key::kC, shift::kCtrl);
    // With the list shown, its selected row is copied instead of the top item. The copy keeps the
    // doubled ampersand of the item's text.
    EXPECT_EQ(port.clipboard, "&&1F");
    // The large stack window copies only while it is shown.
    port.clipboard.clear();
    port.largeStackVisible = false;
    calc.HandleKeyDown(key::kC, shift::kCtrl, KeyWindow::LargeStack);
    EXPECT_EQ(port.clipboard, "");
}

TEST_F(InterpreterTest, EscapeDropsTheEntry) {
    Type("12\x1b");
    EXPECT_EQ(calc.InputLine(), "");
    EXPECT_EQ(State(), EntryState::Idle);
    EXPECT_EQ(Count(), 0);
}

TEST_F(InterpreterTest, DeleteDropsLikeD) {
    Type("1\n2\n");
    Key(key::kDelete);
    EXPECT_EQ(Count(), 1);
}

TEST_F(InterpreterTest, TypedPunctuationIsNotMistakenForKeyCodes) {
    // "." is character 46, "&" 38 and "p" 112: as characters they must not act as Delete,
    // cursor up or F1. The "p" pushes the binary 1 and runs the power on 0.5 and 1.
    Type("1\n2\n.5&1'1p");
    // The numbers 1, 2, .5, &1 and '1 make five items, since each base prefix commits the entry
    // before it. The power joins the last two into one, leaving four with 1 on top.
    EXPECT_EQ(Count(), 4);
    EXPECT_EQ(TopValue(), 1);
    EXPECT_FALSE(port.largeStackVisible);
    EXPECT_FALSE(port.functionsVisible);
}

TEST_F(InterpreterTest, ReportsWhetherItUsedTheKey) {
    EXPECT_TRUE(calc.HandleKeyDown(key::kF3, 0));
    // The result tells the caller whether the key was used: a letter going down does nothing by
    // itself, and C needs Ctrl. Among characters, a capital X, a blank and Enter are reported as
    // unused.
    EXPECT_FALSE(calc.HandleKeyDown('A', 0));
    EXPECT_FALSE(calc.HandleKeyDown(key::kC, 0));
    EXPECT_TRUE(calc.HandleKeyChar('5'));
    EXPECT_FALSE(calc.HandleKeyChar('X'));
    EXPECT_FALSE(calc.HandleKeyChar(' '));
    EXPECT_FALSE(calc.HandleKeyChar(character::kEnter));
}

TEST(ReadInputNumber, LongestLeadingNumber) {
    // Reading stops where the text no longer continues a number: "1.2.3" gives 1.2, and "2e",
    // whose exponent has no digits, gives 2. Without any digit the result is 0. A number too small
    // for a double also becomes 0, and a zero stays 0 however large its exponent, while a number
    // too large throws.
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5}, {"-3", -3},      {".5", 0.5},     {"5.", 5}, {"-", 0},
        {".", 0},       {"1.5E3", 1500}, {"1.2.3", 1.2},  {"", 0},   {"+4", 4},
        {"2e", 2},      {"1e-400", 0},   {"0e999999", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadInputNumber(c.text), c.value) << c.text;
    }
    EXPECT_THROW(ReadInputNumber("1e400"), CalcError);
    EXPECT_THROW(ReadInputNumber(std::string(310, '9')), CalcError);
}

// Lines of up to 15 digits are read by a shortcut; it must give the general reading's double,
// the sign of a negative zero included.
TEST(ReadInputNumber, WholeNumbersReadAsTheGeneralReading) {
    // The lengths lie on both sides of the 15-digit limit. 9007199254740993 is 2 to the power 53
    // plus 1, which a double cannot hold, so both readings have to round it alike.
    std::vector<std::string> texts = {"0",
                                      "7",
                                      "-0",
                                      "+0",
                                      "-",
                                      "+",
                                      "",
                                      "000123",
                                      "+12",
                                      "-12",
                                      "1.5",
                                      "12a",
                                      "12e3",
                                      "999999999999999",
                                      "-999999999999999",
                                      "9999999999999999",
                                      "123456789012345",
                                      "9007199254740993",
                                      "1234567890123456789",
                                      "0000000000000001",
                                      "--1",
                                      "-+1"};
    // The fixed seed gives the same texts on every run, so a failure can be repeated. Lengths run
    // from 1 to 17 digits and cross the limit of the shortcut, and every third text is negative.
    std::mt19937 random(17);
    for (int i = 0; i < 300; ++i) {
        std::string text = i % 3 == 0 ? "-" : "";
        const auto length = 1 + random() % 17;
        for (std::uint32_t k = 0; k < length; ++k) {
            text += static_cast<char>('0' + random() % 10);
        }
        texts.push_back(text);
    }
    for (const std::string& text : texts) {
        const double shortcut = ReadInputNumber(text);
        const double general = ReadNumberText(text);
        EXPECT_EQ(shortcut, general) << text;
        // Needed besides the comparison above, because -0 and 0 compare equal.
        EXPECT_EQ(std::signbit(shortcut), std::signbit(general)) << text;
    }
}

}  // namespace
}  // namespace ostrel::engine

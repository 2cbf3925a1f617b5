/*
 * Drives the calculator through its keys to check what Ctrl+V does to the entry line, the entry
 * state and the sign and separator flags. The PasteTest cases put text on the fixture's clipboard
 * and look at the entry afterwards, often typing on to show that the flags match the pasted text.
 * The PasteChecks cases call the text checks directly, without a calculator.
 */
#include "engine/input_text.h"
#include "engine_fixture.h"

namespace ostrel::engine {
namespace {

class PasteTest : public EngineTest {
  protected:
    void Paste(const std::string& text) {
        port.clipboard = text;
        Key(key::kV, shift::kCtrl);
    }
};

TEST_F(PasteTest, DecimalTextInIdle) {
    Paste(" 3,5 ");
    EXPECT_EQ(calc.InputLine(), "3.5");
    EXPECT_EQ(State(), EntryState::DecimalEntry);
    EXPECT_TRUE(calc.Mode().EntryHasSeparator);
    EXPECT_TRUE(calc.Mode().EntryPositive);
    Type("\n");
    EXPECT_EQ(TopValue(), 3.5);
    Paste("-12");
    EXPECT_FALSE(calc.Mode().EntryPositive);
    Type("o\n");
    EXPECT_EQ(TopValue(), 12);
}

TEST_F(PasteTest, InvalidPasteChangesNothing) {
    Type("12");
    // 1e999 has the form of a number but overflows a double, so it is refused like the malformed
    // texts.
    for (const char* text : {"abc", "1.2.3", "", "-", "12-3", "1e999", "\x01"}) {
        Paste(text);
        EXPECT_EQ(calc.InputLine(), "12") << text;
    }
    Type("r");
    Paste("5");
    EXPECT_EQ(calc.InputLine(), "r");
    EXPECT_EQ(State(), EntryState::FunctionEntry);
}

// Uses the keys instead of Paste, which would overwrite the clipboard that the copy has just
// filled.
TEST_F(PasteTest, CopiedHexadecimalItemPastesBack) {
    Type("&1f\n");
    Key(key::kC, shift::kCtrl);
    Type("d");
    Key(key::kV, shift::kCtrl);
    EXPECT_EQ(calc.InputLine(), "&&1F");
    EXPECT_EQ(State(), EntryState::HexEntry);
    Type("\n");
    EXPECT_EQ(TopValue(), 31);
}

TEST_F(PasteTest, JoinsWhatIsTyped) {
    Type("&a");
    Paste("BCDEF0123");  // no length limit when pasting
    EXPECT_EQ(calc.InputLine(), "&&aBCDEF0123");
    Type("\x1b'1");
    Paste("0101");
    EXPECT_EQ(calc.InputLine(), "'10101");
    // The literal is split because \x takes in all hexadecimal digits that follow; the 5 would
    // become part of the escape.
    Type(
        "\x1b"
        "5");
    Paste(",25");
    EXPECT_EQ(calc.InputLine(), "5.25");
    EXPECT_TRUE(calc.Mode().EntryHasSeparator);
    Type(".");  // a second separator is still refused
    EXPECT_EQ(calc.InputLine(), "5.25");
}

TEST_F(PasteTest, SignedAndExponentTexts) {
    Paste("+5");
    Type("o");
    EXPECT_EQ(calc.InputLine(), "-5");
    Type("\x1b");
    Paste("1.5E3");
    Type(".\n");
    EXPECT_EQ(TopValue(), 1500);
    Paste("-0");
    Type("o");
    EXPECT_EQ(calc.InputLine(), "0");
    Type("\x1b");
    Paste("2.0");
    // The pasted text already has a separator, so the typed one is ignored and just the 5 is
    // added.
    Type(".5");
    EXPECT_EQ(calc.InputLine(), "2.05");
}

TEST(PasteChecks, DecimalText) {
    for (const char* valid : {"-.5", ".5", "3,5", "3.5", "1e5", "-12", ",5", "-,5", "5."}) {
        EXPECT_TRUE(IsDecimalText(valid)) << valid;
    }
    for (const char* invalid : {"", "-", "abc", "1.2.3", "12-3", "1e", "e5", "1e400", "0x10"}) {
        EXPECT_FALSE(IsDecimalText(invalid)) << invalid;
    }
}

TEST(PasteChecks, HexAndBinaryTexts) {
    // IsHexText also changes its argument: a single leading & is doubled.
    std::string text = "&1f";
    EXPECT_TRUE(IsHexText(text));
    EXPECT_EQ(text, "&&1f");
    text = "&&";
    EXPECT_TRUE(IsHexText(text));
    text = "&&1G";
    EXPECT_FALSE(IsHexText(text));
    text = "1F";
    EXPECT_FALSE(IsHexText(text));
    EXPECT_TRUE(IsBinaryText("'"));
    EXPECT_TRUE(IsBinaryText("'1100"));
    EXPECT_FALSE(IsBinaryText("'120"));
    EXPECT_FALSE(IsBinaryText("1100"));
    EXPECT_EQ(CommasToDots("1,5,3"), "1.5.3");
    EXPECT_EQ(DotsToCommas("1.5.3"), "1,5,3");
}

}  // namespace
}  // namespace ostrel::engine

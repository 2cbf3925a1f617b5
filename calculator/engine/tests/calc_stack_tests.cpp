#include <stdexcept>
#include <string>
#include <string_view>

#include "engine_fixture.h"

namespace ostrel::engine {
namespace {

using StackTest = EngineTest;

TEST_F(StackTest, EmptyStackViews) {
    calc.Stack();
    Type("1\nd");  // push and drop, so the views have been rebuilt for an empty stack
    EXPECT_EQ(port.stackZone, " \r\n \r\n \r\n \r\n \r\n");
    EXPECT_TRUE(port.LargeStackRows().empty());
    EXPECT_EQ(port.largeStackSelected, -1);
}

TEST_F(StackTest, StackZoneShowsTheTopFiveTopLast) {
    Type("1\n2\n3\n4\n5\n6\n7\n");
    EXPECT_EQ(port.stackZone, "3\r\n4\r\n5\r\n6\r\n7\r\n");
}

TEST_F(StackTest, LongTextsAreCutFromTheLeft) {
    calc.Settings().FillDecimals = 1;
    calc.Settings().Decimals = 15;
    // "1234567.000000000000000" is 23 characters, one too many.
    Type("1234567\n");
    EXPECT_EQ(TopText().size(), 23u);
    EXPECT_TRUE(port.stackZone.ends_with("\r\n<34567.000000000000000\r\n")) << port.stackZone;
    // "123456.000000000000000" is exactly 22 and shown whole.
    Type("d123456\n");
    EXPECT_EQ(TopText().size(), 22u);
    EXPECT_NE(port.stackZone.find("\r\n123456.000000000000000\r\n"), std::string::npos);
}

TEST_F(StackTest, LargeStackRowsAreFortyCharactersTopNumberedOne) {
    for (int i = 0; i < 11; ++i) {
        Type("1\n");
    }
    Type("3.5\n");
    ASSERT_EQ(port.LargeStackRows().size(), 12u);
    EXPECT_EQ(port.LargeStackRows().back(), "   1 :" + std::string(31, ' ') + "3.5");
    EXPECT_EQ(port.LargeStackRows().front().substr(0, 6), "  12 :");
    for (const std::string& row : port.LargeStackRows()) {
        EXPECT_EQ(row.size(), 40u);
    }
    EXPECT_EQ(port.largeStackSelected, 11);
}

TEST_F(StackTest, HexadecimalRowShowsOneAmpersand) {
    Type("&1f\n");
    EXPECT_EQ(TopText(), "&&1F");
    EXPECT_EQ(port.LargeStackRows().back(), "   1 :" + std::string(31, ' ') + "&1F");
    const std::string ones(32, '1');
    Type("'" + ones + "\n");
    EXPECT_EQ(port.LargeStackRows().back(), "   1 : '" + ones);
}

TEST_F(StackTest, UndoTable) {
    const struct {
        const char* setup;
        const char* command;
        int countAfterUndo;
        double topAfterUndo;
    } cases[] = {
        {"1\n2\n3\n4\n5\n", "c", 5, 5},  // clear
        {"1\n2\n3\n", "d", 3, 3},        // drop
        {"2\n3\n", "+", 2, 3},           // two operands
        {"9\n", "rt", 1, 9},             // one operand
        {"1\n2\n3\n", "ad", 3, 3},       // whole stack
        {"1\n", ";;p", 1, 1},            // new item
    };
    for (const auto& c : cases) {
        FreshCalculator fresh(c.setup);
        const CalcStack& stack = fresh.calc.Stack();
        const int before = stack.Count();
        fresh.Type(c.command);
        fresh.Type("u");
        EXPECT_EQ(stack.Count(), c.countAfterUndo) << c.command;
        EXPECT_EQ(stack.GetTop().Value, c.topAfterUndo) << c.command;
        for (int i = 1; i <= before; ++i) {
            EXPECT_EQ(stack.GetItem(i).Kind, ItemKind::Decimal) << c.command << i;
        }
        // One level only.
        fresh.Type("u");
        EXPECT_EQ(stack.Count(), c.countAfterUndo) << c.command;
    }
}

TEST_F(StackTest, ClearThenUndoBringsBackEveryItemInOrder) {
    Type("1\n2\n3\n4\n5\ncu");
    ASSERT_EQ(Count(), 5);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(Value(i), i);
        EXPECT_EQ(Text(i), std::to_string(i));
    }
}

TEST_F(StackTest, EnterMakesUndoUnavailable) {
    Type("2\n3+\nu");
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(Value(1), 5);
    EXPECT_EQ(Value(2), 5);
}

TEST_F(StackTest, FullStackRefusesAPushAndClearUndoRestoresAll) {
    for (int i = 1; i <= 300; ++i) {
        Type(std::to_string(i) + "\n");
    }
    ASSERT_EQ(Count(), 300);
    Type("7\n");
    EXPECT_EQ(port.EntryZone(), "BAD ARGUMENT");
    EXPECT_EQ(Count(), 300);
    EXPECT_EQ(TopValue(), 300);
    Type("cu");
    ASSERT_EQ(Count(), 300);
    EXPECT_EQ(Value(1), 1);
    EXPECT_EQ(Value(300), 300);
    // pi on a full stack fails; the undo then gives the same stack, not an old item.
    Type(";;p");
    EXPECT_EQ(port.EntryZone(), "BAD ARGUMENT");
    Type("u");
    EXPECT_EQ(Count(), 300);
    EXPECT_EQ(TopValue(), 300);
}

TEST_F(StackTest, UndoAfterClearAndAPushedNumberKeepsEveryItemReal) {
    // The clear saved a slot that never held an item; the typed 5, pushed by "+", must not be
    // replaced by that empty slot when the undo restores the count.
    Type("1\n2\n3\nc5+u");
    ASSERT_EQ(Count(), 3);
    EXPECT_EQ(Value(1), 5);
    EXPECT_EQ(Kind(1), ItemKind::Decimal);
    EXPECT_EQ(Text(1), "5");
    EXPECT_EQ(Value(3), 3);
}

TEST_F(StackTest, ReformatAfterDropAndUndoShowsOldTexts) {
    calc.Settings().Decimals = 4;
    Type("1\n3/");  // 0.3333
    Type("2\n3/");  // 0.6667
    ASSERT_EQ(Text(2), "0.6667");
    Type("d");
    calc.Settings().Decimals = 2;
    calc.ReformatDecimalItems();
    EXPECT_EQ(Text(1), "0.33");
    EXPECT_EQ(calc.Stack().Slot(2).Text, "0.6667");  // above the count: untouched
    Type("u");
    EXPECT_EQ(Text(1), "0.3333");  // put back from the copy saved before the change
    EXPECT_EQ(Text(2), "0.6667");
}

TEST_F(StackTest, KeepFullPrecisionDecidesWhatIsStored) {
    for (const int keep : {0, 1, 2}) {
        FreshCalculator fresh;
        fresh.calc.Settings().Decimals = 2;
        fresh.calc.Settings().EngineeringFormat = 0;
        fresh.calc.Settings().KeepFullPrecision = static_cast<std::int16_t>(keep);
        fresh.Type("1\n3/100*");
        if (keep == 0) {
            EXPECT_DOUBLE_EQ(fresh.calc.Stack().GetTop().Value, 33);
        } else {
            EXPECT_NEAR(fresh.calc.Stack().GetTop().Value, 33.333333333333, 1e-9);
        }
    }
}

TEST_F(StackTest, MoveItemToTopKeepsCountAndUndo) {
    Type("1\n2\n3\n4\n+");  // 1 2 7, undo armed
    calc.MoveItemToTop(1);
    EXPECT_EQ(Value(1), 2);
    EXPECT_EQ(Value(2), 7);
    EXPECT_EQ(Value(3), 1);
    EXPECT_EQ(port.largeStackSelected, 2);
    EXPECT_TRUE(calc.Stack().UndoAvailable());
    calc.MoveItemToTop(0);
    calc.MoveItemToTop(4);
    EXPECT_EQ(Count(), 3);
    EXPECT_EQ(Value(1), 2);
}

// Everything a copied engine must carry over: the items up to the capacity (the undo brings
// back slots above the count), the line, the mode, the undo, and what its port shows.
std::string StateOf(const Calculator& calculator, const RecordingPort& port) {
    std::string state;
    for (int i = 1; i <= CalcStack::kCapacity; ++i) {
        const StackItem& item = calculator.Stack().Slot(i);
        state += std::to_string(static_cast<int>(item.Kind)) + " " + std::to_string(item.Value) +
                 " " + item.Text + "\n";
    }
    state += std::to_string(calculator.Stack().Count()) + " " +
             std::to_string(calculator.Stack().UndoAvailable()) + " " +
             std::to_string(static_cast<int>(calculator.Mode().State)) + " [" +
             calculator.InputLine() + "] [" + std::string(port.EntryZone()) + "] [" +
             port.stackZone + "] " + std::to_string(port.largeStackSelected) + " " +
             port.decimalZone + " " + port.angleZone + " " + port.clipboard + "\n";
    for (const std::string& row : port.LargeStackRows()) {
        state += row + "\n";
    }
    return state;
}

TEST_F(StackTest, ACopiedEngineGoesOnAsTheOriginalWould) {
    Type(
        "12\n3.5\n\n\n+\x1b"
        "4\n5\n6");
    Key(key::kDelete);
    Type("7");  // items, a spent undo, an entry under way
    RecordingPort copyPort;
    Calculator copy(copyPort, '.');
    copy.CopyStateFrom(calc);
    copyPort.CopyStateFrom(port, copy);
    ASSERT_EQ(StateOf(copy, copyPort), StateOf(calc, port));
    RecordingPort untouchedPort;
    Calculator untouched(untouchedPort, '.');
    untouched.CopyStateFrom(calc);
    untouchedPort.CopyStateFrom(port, untouched);
    const std::string copied = StateOf(untouched, untouchedPort);
    // The same keys on both, each compared: the copy owns its line and its rows.
    for (const char key : std::string_view("\n*\b9\x1b+")) {
        TypeCharacter(calc, key);
        TypeCharacter(copy, key);
        ASSERT_EQ(StateOf(copy, copyPort), StateOf(calc, port)) << "after key " << int(key);
    }
    Key(key::kDelete);
    copy.HandleKeyDown(key::kDelete, 0);
    EXPECT_EQ(StateOf(copy, copyPort), StateOf(calc, port));
    // A copy left alone keeps showing its own line and rows while the original goes on.
    EXPECT_EQ(StateOf(untouched, untouchedPort), copied);
    const std::string original = StateOf(calc, port);
    TypeCharacter(copy, '5');
    EXPECT_EQ(copyPort.EntryZone(), "5");
    EXPECT_EQ(copyPort.LargeStackRowCount(), static_cast<std::size_t>(copy.Stack().Count()));
    EXPECT_EQ(StateOf(calc, port), original);

    RecordingPort otherPort;
    Calculator other(otherPort, ',');
    EXPECT_THROW(other.CopyStateFrom(calc), std::invalid_argument);
}

}  // namespace
}  // namespace ostrel::engine

/*
 * Checks that the command table agrees with itself and with the lookup that turns a typed name
 * into a row, then runs commands both by typed name and by list row. Row numbers count from 1 and
 * 0 means no match, while the array of rows counts from 0, hence the "row - 1" when indexing. The
 * list tests also cover what happens to a number still being typed when a row is run.
 */
#include <string>
#include <vector>

#include "engine/command_table.h"
#include "engine_fixture.h"

namespace ostrel::engine {
namespace {

using CommandTableTest = EngineTest;

TEST(CommandTable, DescriptionsAndLengths) {
    const auto& rows = CommandRows();
    EXPECT_EQ(rows[1].Description, "-    ...substraction");
    EXPECT_EQ(rows[17].Description, " ");
    EXPECT_EQ(rows[15].Description, "t    ...a x 10^b");
    EXPECT_EQ(rows[30].Description, ";;as ...arcsin");
    EXPECT_EQ(rows[38].Description, "u    ...undo");
    for (int row = 1; row <= 33; ++row) {
        const CommandRow& r = rows[static_cast<std::size_t>(row - 1)];
        // Rows without a mnemonic, such as the separator in row 18, have no name to look up.
        if (r.MnemonicLength == 0) {
            continue;
        }
        // Each mnemonic leads back to its own row, and its description starts with it.
        const std::string mnemonic(r.Description.substr(0, r.MnemonicLength));
        EXPECT_EQ(FindCommandRow(mnemonic), row) << mnemonic;
        EXPECT_EQ(r.Description.substr(5, 3), "...") << row;
    }
}

TEST(CommandTable, PartialNamesSelectTheirRow) {
    const struct {
        const char* name;
        int row;
    } cases[] = {{"r", 10},   {"a", 7}, {"l", 11}, {";", 19}, {";;", 27},
                 {";;a", 31}, {"z", 0}, {"rx", 0}, {"o", 0},  {";;u", 0}};
    // A name matches from the start of a mnemonic, so "r" stops at row 10, but a wrong second
    // letter, as in "rx", finds nothing.
    for (const auto& c : cases) {
        EXPECT_EQ(FindCommandRow(c.name), c.row) << c.name;
    }
}

// Names are compared with whole slots at once; every name must find the row that a search of
// a space and the name in the slot string finds.
TEST(CommandTable, PackedLookupFindsTheRowOfTheSlotSearch) {
    const auto searched = [](const std::string& name) {
        // Slots are five characters wide and open with a blank, so a hit at position 45 gives 45 /
        // 5 + 1 = row 10.
        const std::size_t q = kMnemonicSlots.find(" " + name);
        return q == std::string_view::npos ? 0 : static_cast<int>(q / 5) + 1;
    };
    // These names contain blanks, and "+    -" even runs from the first slot into the second.
    std::vector<std::string> names = {"+    -", "    ", "+ ", " ", "t    f", ";;at ", ";;atx"};
    const std::string wide = "%;+-*/abcdefghijklmnopqrstuvwxyz ";
    for (const char a : wide) {
        names.emplace_back(1, a);
        for (const char b : wide) {
            names.push_back(std::string{a, b});
            for (const char c : wide) {
                names.push_back(std::string{a, b, c});
            }
        }
    }
    // Four characters from the 33 above would make over a million names; these 13 make 28561, each
    // tried again with an x as a fifth character.
    const std::string narrow = ";acdhnopstx +";
    for (const char a : narrow) {
        for (const char b : narrow) {
            for (const char c : narrow) {
                for (const char d : narrow) {
                    names.push_back(std::string{a, b, c, d});
                    names.push_back(std::string{a, b, c, d, 'x'});
                }
            }
        }
    }
    for (const std::string& name : names) {
        ASSERT_EQ(FindCommandRow(name), searched(name)) << '"' << name << '"';
    }
}

TEST_F(CommandTableTest, LookupRunsCompleteNames) {
    Type("4\n1\n;;a");
    EXPECT_EQ(port.functionsRowSelected, 31);
    EXPECT_EQ(calc.InputLine(), ";;a");
    // The c completes ";;ac", which runs at once on the 1 and leaves 0, so the average below is
    // that of 4 and 0.
    Type("c");
    EXPECT_EQ(port.EntryZone(), ";;ac ...arccos");
    EXPECT_EQ(TopValue(), 0);
    Type("a");
    EXPECT_EQ(port.functionsRowSelected, 7);
    Type("v");
    EXPECT_EQ(port.EntryZone(), "av   ...average");
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 2);
}

TEST_F(CommandTableTest, ListRowsCommitTheTypedNumber) {
    Type("5\n12");
    calc.RunListRow(1);
    EXPECT_EQ(Count(), 1);
    EXPECT_EQ(TopValue(), 17);
    Type("3");
    calc.RunListRow(18);  // separator: the number is entered, nothing else
    EXPECT_EQ(Count(), 2);
    Type("4");
    calc.RunListRow(37);  // change sign of the typed number, no commit
    EXPECT_EQ(calc.InputLine(), "-4");
    // Clearing and undoing brings back 17 and 3. A count of 2 shows that the pending -4 was not
    // pushed before the clear.
    calc.RunListRow(35);
    EXPECT_EQ(Count(), 0);
    calc.RunListRow(39);
    EXPECT_EQ(Count(), 2);
    calc.RunListRow(0);
    calc.RunListRow(40);
    EXPECT_EQ(Count(), 2);
}

TEST_F(CommandTableTest, ListRowClearsAMessageAndReportsFailures) {
    Type("5\n0/");
    ASSERT_TRUE(port.entryTimerRunning);
    calc.RunListRow(18);
    EXPECT_FALSE(port.entryTimerRunning);
    Type("0");
    // The typed 0 is committed first, so the function meets it and its failure is shown like that
    // of a typed command.
    calc.RunListRow(6);
    EXPECT_EQ(port.EntryZone(), "DIVISION BY ZERO");
}

TEST_F(CommandTableTest, ChangeSignRowLeavesBaseEntriesAlone) {
    Type("&1f");
    calc.RunListRow(37);
    // The line holds a typed & doubled, and the sign change alters neither that text nor the mode.
    EXPECT_EQ(calc.InputLine(), "&&1f");
    EXPECT_EQ(State(), EntryState::HexEntry);
}

}  // namespace
}  // namespace ostrel::engine

/*
 * Checks the keyboard way to the program's window commands and the notices meant for a screen
 * reader. Two table tests run without the program: one maps a key and a kind of window to a
 * command, the other feeds before and after states to an AnnouncementBuilder and reads the
 * sentence it makes. The remaining tests start the whole program, send keys to its windows and
 * look at the stack, the pickers, the menu, the quit counters and the last notice. Their steps
 * build on each other within a test, so changing one key press shifts what the later checks should
 * find.
 */
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>

#include "accessibility/main_window_accessibility.h"
#include "accessibility/zone_announcer.h"
#include "app/window_keys.h"
#include "common/spoken_notice.h"
#include "program_fixture.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/pickers.h"

namespace ostrel::desktop {
namespace {

// Calls the mapping alone, with events that are built but not sent. The kind of window is part of
// the question: Alt-F4 quits from the main window but only closes the functions window, and Escape
// closes a picker but is no window command elsewhere. C::None means that the key is left to the
// interpreter or to the window's own handling.
TEST(WindowKeyMap, GivesEachClickAKeyThatTheInterpreterDoesNotUse) {
    using K = KeyWindowKind;
    using C = WindowCommand;
    struct Case {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        K Window;
        C Command;
    };
    const Case cases[] = {
        {Qt::Key_F5, Qt::NoModifier, K::Main, C::AnglePicker},
        {Qt::Key_F6, Qt::NoModifier, K::Functions, C::DecimalPicker},
        {Qt::Key_F7, Qt::NoModifier, K::LargeStack, C::AlwaysOnTop},
        {Qt::Key_F8, Qt::NoModifier, K::LargeStack, C::MoveToPlaceOne},
        {Qt::Key_F9, Qt::NoModifier, K::Main, C::HideZone},
        {Qt::Key_F12, Qt::NoModifier, K::Functions, C::RepeatChanges},
        {Qt::Key_Q, Qt::ControlModifier, K::Functions, C::Quit},
        {Qt::Key_Menu, Qt::NoModifier, K::Main, C::OpenMenu},
        {Qt::Key_F10, Qt::ShiftModifier, K::LargeStack, C::OpenMenu},
        {Qt::Key_F4, Qt::AltModifier, K::Main, C::Quit},
        {Qt::Key_F4, Qt::AltModifier, K::Functions, C::CloseWindow},
        {Qt::Key_Escape, Qt::NoModifier, K::Picker, C::CloseWindow},
        // The interpreter's own keys stay its own.
        {Qt::Key_F4, Qt::NoModifier, K::Main, C::None},
        {Qt::Key_F3, Qt::ShiftModifier, K::Main, C::None},
        {Qt::Key_Escape, Qt::NoModifier, K::Functions, C::None},
        {Qt::Key_C, Qt::ControlModifier, K::Main, C::None},
        {Qt::Key_Q, Qt::NoModifier, K::Main, C::None},
        {Qt::Key_Up, Qt::NoModifier, K::Main, C::None},
        // Shifted window keys are not window keys; a picker knows only Escape and Alt-F4.
        {Qt::Key_F5, Qt::ShiftModifier, K::Main, C::None},
        {Qt::Key_F5, Qt::NoModifier, K::Picker, C::None},
        {Qt::Key_F9, Qt::NoModifier, K::Other, C::None},
    };
    for (const Case& c : cases) {
        const QKeyEvent event(QEvent::KeyPress, c.Key, c.Modifiers);
        EXPECT_EQ(WindowCommandFor(event, c.Window), c.Command)
            << "key " << c.Key << " modifiers " << c.Modifiers.toInt() << " window "
            << static_cast<int>(c.Window);
    }
}

TEST(ZoneAnnouncements, SayWhatTheZonesAloneCannotTell) {
    struct Case {
        const char* Name;
        // As the cases fill it: the number of items, the top one, the one below it, and whether an
        // input line is open.
        StackFacts Before;
        StackFacts After;
        // The lines the stack zone shows, deepest first. They can be fewer than the items: with
        // six items the case below lists only five lines.
        QStringList StackBefore;
        QStringList StackAfter;
        QStringList EntryBefore;
        QStringList EntryAfter;
        QString Said;
    };
    // The facts alone can mislead. In the case of the result equal to the operand, two items
    // become one and the new top, 5, is the old second item, just as after a drop. The new entry
    // line "+    ...addition" is what tells them apart, so that line is said instead of "dropped
    // 0, top 5".
    const Case cases[] = {
        {"c clears", {3, "3", "2"}, {0, "", ""}, {"1", "2", "3"}, {}, {}, {}, "stack empty"},
        {"d drops",
         {3, "3", "2"},
         {2, "2", "1"},
         {"1", "2", "3"},
         {"1", "2"},
         {},
         {},
         "dropped 3, top 2"},
        // Six items: the stack zone scrolls a deeper line in, which is not what happened.
        {"d drops under a full zone",
         {6, "6", "5"},
         {5, "5", "4"},
         {"2", "3", "4", "5", "6"},
         {"1", "2", "3", "4", "5"},
         {},
         {},
         "dropped 6, top 5"},
        {"a result equal to the operand below is a result",
         {2, "0", "5"},
         {1, "5", ""},
         {"5", "0"},
         {"5"},
         {},
         {"+    ...addition"},
         "+    ...addition"},
        {"Escape drops the line",
         {1, "1", "", true},
         {1, "1", "", false},
         {},
         {},
         {"12"},
         {},
         "input line empty"},
        {"Enter pushes the line",
         {0, "", "", true},
         {1, "12", "", false},
         {},
         {"12"},
         {"12"},
         {},
         "12"},
        {"the message goes at the timer", {1, "1", ""}, {1, "1", ""}, {}, {}, {"OVERFLOW"}, {}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        AnnouncementBuilder builder;
        // A zone whose lines stayed the same reports nothing, so the builder hears only of real
        // changes. The facts are passed in each case, last before the text is taken.
        if (c.StackBefore != c.StackAfter) {
            builder.StackChanged(c.StackBefore, c.StackAfter);
        }
        if (c.EntryBefore != c.EntryAfter) {
            builder.EntryChanged(c.EntryBefore, c.EntryAfter);
        }
        builder.FactsChanged(c.Before, c.After);
        EXPECT_EQ(builder.Take(), c.Said);
    }
    // A new builder, so that nothing gathered for the table can mix with the copied text. The
    // ampersand must come out single, as it went in.
    AnnouncementBuilder copy;
    copy.Copied(QStringLiteral("&FF"));
    EXPECT_EQ(copy.Take(), "copied &FF");
}

class WindowKeysTest : public ProgramTest {
  protected:
    // Enters a number through the main window's key handling, as a user would, so the notices and
    // zones follow too. The stack is not filled directly.
    void Push(const char* number) {
        Type(program_->Windows().Main(), QString::fromLatin1(number));
        Key(program_->Windows().Main(), Qt::Key_Return);
    }
    // What the window with the focus would have a screen reader say last.
    static QString SaidIn(QWidget* window) {
        // Runs what is still queued first, so that a notice made by the last key is not missed.
        QCoreApplication::processEvents();
        // A window without a notice yields an empty string rather than a crash.
        const SpokenNotice* notice = SpokenNotice::Of(window);
        return notice != nullptr ? notice->LastSaid() : QString();
    }
};

TEST_F(WindowKeysTest, KeysDoWhatTheZonesAndTheDoubleClickDo) {
    StartProgram();
    for (const char* number : {"10", "20", "30"}) {
        Push(number);
    }
    // F8 moves the selected row's item to place 1, as a double click does.
    Key(program_->Windows().Main(), Qt::Key_Up);
    // The selection has to climb from the 30 on top to the 10, the deepest of the three items.
    // After F8 the 10 is on top and the count is still 3, so the item was moved and not copied.
    Key(program_->Windows().Main(), Qt::Key_Up);
    Key(program_->Windows().Main(), Qt::Key_F8);
    const engine::CalcStack& stack = program_->Port().Calculator().Stack();
    EXPECT_EQ(stack.GetTop().Value, 10.0);
    EXPECT_EQ(stack.GetItem(1).Value, 20.0);
    EXPECT_EQ(stack.Count(), 3);

    // F7 as the always-on-top zone; F5 and F6 open the pickers, Escape closes them.
    const bool onTop = program_->Windows().Flags().OnTop;
    Key(program_->Windows().Main(), Qt::Key_F7);
    // Compared with the value read beforehand, so the check holds whichever setting the program
    // starts with.
    EXPECT_NE(program_->Windows().Flags().OnTop, onTop);
    Key(program_->Windows().Main(), Qt::Key_F5);
    ASSERT_TRUE(program_->Windows().AnglePicker()->isVisible());
    Key(program_->Windows().AnglePicker(), Qt::Key_Escape);
    EXPECT_FALSE(program_->Windows().AnglePicker()->isVisible());
    Key(program_->Windows().Main(), Qt::Key_F6);
    ASSERT_TRUE(program_->Windows().DecimalPicker()->isVisible());
    // A key in a picker starts its 10 seconds again.
    program_->Windows().DecimalPicker()->Timer()->start(50);
    Key(program_->Windows().DecimalPicker(), Qt::Key_Down);
    // The timer was started with 50 ms just before, which also set its interval. Finding
    // kTimeoutMs here proves that the Down key started it anew.
    EXPECT_EQ(program_->Windows().DecimalPicker()->Timer()->interval(), Picker::kTimeoutMs);
    // Return takes the row that Down reached, 14 decimals, and closes the picker in the same step.
    Key(program_->Windows().DecimalPicker(), Qt::Key_Return);
    EXPECT_FALSE(program_->Windows().DecimalPicker()->isVisible());
    EXPECT_EQ(program_->Port().Calculator().Settings().Decimals, 14);

    // None of them reached the interpreter.
    EXPECT_EQ(stack.Count(), 3);
    EXPECT_EQ(program_->Port().Calculator().InputLine(), "");

    // F9 as the hide zone, said before the windows go.
    Key(program_->Windows().Main(), Qt::Key_F9);
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    // Hiding is not quitting: the windows are gone but the program has not ended.
    EXPECT_EQ(ends_, 0);
    // Only the end is compared, since the text also holds the notices of the earlier keys, each
    // closed by a line break.
    EXPECT_TRUE(AnnouncerOf(*program_->Windows().Main())
                    ->Said()
                    .endsWith(QStringLiteral("Ostrel hidden; start Ostrel again to show it\n")));
}

// The fixture answers the question with confirmAnswer_ and counts questions and ends. Both
// counters run on through the test, so the second attempt is expected to raise confirmations_ from
// 1 to 2.
TEST_F(WindowKeysTest, QuitFromTheKeyboardAsksFirstWhenSetTo) {
    StartProgram();
    program_->Settings().Program().ConfirmQuit = 1;
    confirmAnswer_ = false;
    Key(program_->Windows().Main(), Qt::Key_Q, Qt::ControlModifier);
    // The counters are read only after the queued events have run, so a question or an end that
    // the key has merely posted is counted too.
    QCoreApplication::processEvents();
    EXPECT_EQ(confirmations_, 1);
    EXPECT_EQ(ends_, 0);
    // The window manager's close of the main window (Alt-F4) quits rather than hiding it.
    confirmAnswer_ = true;
    // Sent straight to the window, this takes the close path and not the key map, so it must reach
    // the same question on its own.
    QCloseEvent close;
    QCoreApplication::sendEvent(program_->Windows().Main(), &close);
    QCoreApplication::processEvents();
    EXPECT_EQ(confirmations_, 2);
    EXPECT_EQ(ends_, 1);
}

TEST_F(WindowKeysTest, MenuKeyOpensTheTrayMenuOnItsFirstEntry) {
    StartProgram();
    Key(program_->Windows().Main(), Qt::Key_Menu);
    QMenu* menu = program_->TrayMenu();
    // Stops the test on a null menu, because the next lines use the pointer.
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    // The first entry is looked for only once the queued events have run.
    QCoreApplication::processEvents();
    ASSERT_NE(menu->activeAction(), nullptr);
    EXPECT_EQ(menu->activeAction()->text(), "Show Calc");
    // Closed by hand, so that the popup does not stay open past the checks.
    menu->hide();
}

// The key map gives no command for Escape in the functions window, so the outcome depends on the
// input line. The first Escape clears the typed "12" and leaves the window open; the second finds
// the line empty and closes the window.
TEST_F(WindowKeysTest, EscapeClosesTheFunctionsWindowOnlyWhenNothingIsTyped) {
    StartProgram();
    Key(program_->Windows().Main(), Qt::Key_F1);
    FunctionsWindow* functions = program_->Windows().Functions();
    ASSERT_TRUE(functions->isVisible());
    Type(functions, "12");
    Key(functions, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_TRUE(functions->isVisible());
    EXPECT_EQ(program_->Port().Calculator().InputLine(), "");
    Key(functions, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_FALSE(functions->isVisible());
}

TEST_F(WindowKeysTest, ChangesAreSaidFromTheWindowThatHasTheFocus) {
    StartProgram();
    Push("5");
    Push("7");
    Key(program_->Windows().Main(), Qt::Key_F1);
    FunctionsWindow* functions = program_->Windows().Functions();
    ASSERT_TRUE(functions->isVisible());
    functions->activateWindow();
    functions->List()->setFocus();
    // Notices go to the window with the focus, so without an active functions window the checks
    // below would look in the wrong place.
    ASSERT_TRUE(QTest::qWaitForWindowActive(functions));
    // "c" typed into the functions list clears the stack, and says so.
    Type(functions, "c");
    EXPECT_EQ(program_->Port().Calculator().Stack().Count(), 0);
    EXPECT_EQ(SaidIn(functions), "stack empty");
    Type(functions, "2");
    Key(functions, Qt::Key_Return);
    EXPECT_EQ(SaidIn(functions), "2.000000000000000");
    // With 2 on the stack this types 0 and divides, 2 / 0, which gives the error message instead
    // of a result.
    Type(functions, "0/");
    EXPECT_EQ(SaidIn(functions), "DIVISION BY ZERO");
    // Kept in the main window's changes all the same.
    const QString said = AnnouncerOf(*program_->Windows().Main())->Said();
    EXPECT_TRUE(said.endsWith("DIVISION BY ZERO\n"));
    // F12 says them again, older at each press, and adds nothing.
    Key(functions, Qt::Key_F12);
    EXPECT_EQ(SaidIn(functions), "DIVISION BY ZERO");
    Key(functions, Qt::Key_F12);
    EXPECT_EQ(SaidIn(functions), "2.000000000000000");
    Key(functions, Qt::Key_F12);
    EXPECT_EQ(SaidIn(functions), "stack empty");
    // Compared with the copy taken before the first F12, which still ends in the division message
    // although older notices were said since.
    EXPECT_EQ(AnnouncerOf(*program_->Windows().Main())->Said(), said);
}

}  // namespace
}  // namespace ostrel::desktop

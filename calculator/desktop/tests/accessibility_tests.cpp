/*
 * Checks how changes to the calculator's text zones become words for a screen reader: first the
 * line differences, then the announcements gathered by AnnouncementBuilder, and last ZoneAnnouncer
 * on real labels. The builder is fed the lines before and after a change and emptied by Take; the
 * announcer does its work when the event loop turns, so its test runs the loop by hand.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStringList>
#include <QWidget>

#include "accessibility/line_changes.h"
#include "accessibility/zone_announcer.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {
namespace {

// Applies the edits the way an assistive technology keeps its copy of the text.
QString Apply(QString text, const std::vector<TextEdit>& edits) {
    // Edits are taken in order, each offset counting in the text left by the edits before it;
    // checking Removed first catches an offset that is right only for the first text.
    for (const TextEdit& edit : edits) {
        EXPECT_EQ(text.mid(edit.Offset, edit.Removed.size()), edit.Removed);
        text.remove(edit.Offset, edit.Removed.size());
        text.insert(edit.Offset, edit.Inserted);
    }
    return text;
}

struct DiffCase {
    const char* Name;
    QStringList Before;
    QStringList After;
    QStringList Inserted;  // what the listener hears of the change
};

TEST(ZoneTextChanges, ReportOnlyChangedLinesAndRebuildTheText) {
    const DiffCase cases[] = {
        {"first push", {}, {"12"}, {"12"}},
        {"push", {"12"}, {"12", "3"}, {"3"}},
        {"result replaces operands", {"12", "3"}, {"15"}, {"15"}},
        {"scrolls by one", {"a", "b", "c", "d", "e"}, {"b", "c", "d", "e", "f"}, {"f"}},
        {"swap says the new top", {"12", "3"}, {"3", "12"}, {"12"}},
        {"drop", {"1", "2"}, {"1"}, {}},
        {"clear", {"1", "2"}, {}, {}},
        {"middle line", {"1", "2", "3"}, {"1", "x", "3"}, {"x"}},
        {"unchanged", {"1"}, {"1"}, {}},
    };
    for (const DiffCase& c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList inserted;
        // Two properties are checked: the lines heard match the case, and the edits lead from the
        // old text to the new. In the swap, "3" is the line kept, so "12" is the one inserted.
        for (const LineChange& change : DiffLines(c.Before, c.After)) {
            inserted << change.Inserted;
        }
        EXPECT_EQ(inserted, c.Inserted);
        EXPECT_EQ(Apply(c.Before.join('\n'), TextEditsFor(c.Before, c.After)), c.After.join('\n'));
    }
}

TEST(ZoneAnnouncements, SayTheResultAndTheMessageOnce) {
    AnnouncementBuilder builder;
    // "3 +": the operand is pushed, then replaced by the result, within one key.
    builder.StackChanged({"12"}, {"12", "3"});
    builder.EntryChanged({"3"}, {"+"});
    builder.EntryChanged({"+"}, {"+    ...addition"});
    builder.StackChanged({"12", "3"}, {"15"});
    // The pushed "3" is gone from the stack when Take is called and the bare "+" was replaced, so
    // neither is said; Take also empties the builder.
    EXPECT_EQ(builder.Take(), "15, +    ...addition");
    EXPECT_TRUE(builder.IsEmpty());
}

TEST(ZoneAnnouncements, LeaveTypedKeysToTheKeyEcho) {
    struct Case {
        QStringList Before;
        QStringList After;
        QString Said;
    };
    const Case cases[] = {
        {{"1"}, {"12"}, ""},                // a digit typed
        {{"+    ...addition"}, {"1"}, ""},  // a new number after a message
        {{"12"}, {}, ""},                   // Enter empties the line
        {{"1"}, {"OVERFLOW"}, "OVERFLOW"},  // an error word
        {{}, {"123.5"}, "123.5"},           // pasted
    };
    for (const Case& c : cases) {
        AnnouncementBuilder builder;
        builder.EntryChanged(c.Before, c.After);
        EXPECT_EQ(builder.Take(), c.Said) << c.After.join(' ').toStdString();
    }
}

TEST(ZoneAnnouncements, SayTheNewModeOnly) {
    AnnouncementBuilder builder;
    builder.ModeChanged(QStringLiteral(" Mode = degrees. Click or F3 to change "));
    builder.ModeChanged(QStringLiteral(" Decimal places = 4. Click or F4 to change "));
    // Blanks at the ends and the part from ". Click" on are left out, and the two modes are joined
    // by a comma.
    EXPECT_EQ(builder.Take(), "Mode = degrees, Decimal places = 4");
}

TEST(ZoneAnnouncements, SayTheSelectedItemOnlyWhenTheStackStays) {
    AnnouncementBuilder arrows;
    arrows.SelectionChanged(QStringLiteral("   2 :                5.5"));
    EXPECT_EQ(arrows.Take(), "selected 2 : 5.5");

    // A new item selects the top row; the new item is what is said.
    AnnouncementBuilder push;
    push.StackChanged({"1"}, {"1", "7"});
    push.SelectionChanged(QStringLiteral("   1 :                7"));
    EXPECT_EQ(push.Take(), "7");
}

TEST(ZoneAnnouncer, SaysEachKeyOnceAsANewLineAndForgetsTheOldestHalf) {
    QWidget window;
    auto* stack = new ZoneLabel(&window);
    auto* announcer = new ZoneAnnouncer(&window);
    announcer->WatchStack(stack);

    // Two changes within one turn of the event loop are one key: one line.
    stack->SetZoneText(QStringLiteral("12\r\n"));
    stack->SetZoneText(QStringLiteral("12\n3"));
    QCoreApplication::processEvents();
    EXPECT_EQ(announcer->Said(), "12, 3\n");
    EXPECT_EQ(announcer->NewestStart(), 0);

    for (int n = 0; n < 250; ++n) {
        stack->SetZoneText(QString::number(n));
        QCoreApplication::processEvents();
    }
    // After 250 more changes at most 200 lines may be left; at least 100 shows that old lines go
    // by the half, not the whole text at once, and the newest line survives.
    const QStringList lines = announcer->Said().split('\n', Qt::SkipEmptyParts);
    EXPECT_LE(lines.size(), 200);
    EXPECT_GE(lines.size(), 100);
    EXPECT_EQ(lines.last(), "249");
    EXPECT_EQ(announcer->Said().mid(announcer->NewestStart()), "249\n");
}

}  // namespace
}  // namespace ostrel::desktop

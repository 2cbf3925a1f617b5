/*
 * Turns the zone changes made by one key into a single line for a screen reader. The Watch methods
 * feed zone and selection signals to a shared AnnouncementBuilder, except that mode zones are only
 * listed, to be read later. They ask for an announcement through Schedule, which lets one pending
 * timer serve a whole burst of signals. Announce then runs from the event loop, takes the composed
 * text, appends it to the kept log and reports the insertion.
 */
#include "zone_announcer.h"

#include <QAccessible>
#include <QTimer>

#include "large_stack_list.h"
#include "line_changes.h"
#include "zone_label.h"

namespace ostrel::desktop {
namespace {

// The oldest half is forgotten when the lines reach this many.
constexpr int kMostLines = 200;

}  // namespace

void AnnouncementBuilder::Note(Change& change, const QStringList& before,
                               const QStringList& after) {
    // Several changes within one key (the pushed operand, then the result) count as one, from
    // the first state to the last.
    if (!change.Seen) {
        change.Seen = true;
        change.Before = before;
    }
    change.After = after;
}

void AnnouncementBuilder::StackChanged(const QStringList& before, const QStringList& after) {
    Note(stack_, before, after);
}

void AnnouncementBuilder::EntryChanged(const QStringList& before, const QStringList& after) {
    Note(entry_, before, after);
}

void AnnouncementBuilder::ModeChanged(const QString& zoneName) {
    // " Mode = degrees. Click or F3 to change ": the first sentence says the new state.
    const QString state = zoneName.trimmed().section(QStringLiteral(". "), 0, 0);
    // A state noted again moves to the end, so it is said once, in its latest place.
    modes_.removeAll(state);
    modes_ << state;
}

void AnnouncementBuilder::SelectionChanged(const QString& row) {
    // "   3 :     15.5" reads "selected 3 : 15.5".
    selection_ = QStringLiteral("selected ") + row.simplified();
}

// An entry that changed and changed back still counts as something here, although Take then adds
// nothing for it.
bool AnnouncementBuilder::IsEmpty() const {
    return !stack_.Seen && !entry_.Seen && modes_.isEmpty() && selection_.isEmpty();
}

QString AnnouncementBuilder::Take() {
    QStringList parts;
    if (stack_.Seen) {
        for (const LineChange& change : DiffLines(stack_.Before, stack_.After)) {
            parts << change.Inserted;
        }
    } else if (!selection_.isEmpty()) {
        parts << selection_;
    }
    if (entry_.Seen) {
        const QString before = entry_.Before.join(QLatin1Char('\n'));
        // "12" becoming "123" is a typed key and stays silent; "123" cut back to "12" is said as
        // "12".
        const QString after = entry_.After.join(QLatin1Char('\n'));
        // One character added at the end is the key just typed, which the screen reader
        // echoes itself; a message, a pasted text or a function name is new.
        const bool typedKey = after.size() == before.size() + 1 && after.startsWith(before);
        // The first digit of a new number may replace an old entry, as when "45" becomes "7". That
        // is no extension of the old text, so it needs its own test.
        const bool oneCharacter = after.size() == 1;
        if (!after.isEmpty() && after != before && !typedKey && !oneCharacter) {
            parts << after;
        }
    }
    parts << modes_;
    *this = AnnouncementBuilder{};
    return parts.join(QStringLiteral(", "));
}

ZoneAnnouncer::ZoneAnnouncer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accStatus"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // A hidden widget cannot hold the keyboard focus, so this one is shown with no area instead.
    resize(0, 0);
    setAccessibleName(QStringLiteral("Changes"));
    setAccessibleDescription(QStringLiteral("What each key changed, newest last"));
}

void ZoneAnnouncer::WatchStack(ZoneLabel* zone) {
    connect(zone, &ZoneLabel::readLinesChanged, this,
            [this](const QStringList& before, const QStringList& after) {
                builder_.StackChanged(before, after);
                Schedule();
            });
}

void ZoneAnnouncer::WatchEntry(ZoneLabel* zone) {
    connect(zone, &ZoneLabel::readLinesChanged, this,
            [this](const QStringList& before, const QStringList& after) {
                builder_.EntryChanged(before, after);
                Schedule();
            });
}

void ZoneAnnouncer::WatchMode(ZoneLabel* zone) {
    connect(zone, &ZoneLabel::readLinesChanged, this, [this, zone] {
        // Only the zone is noted, because its tip is still the old one at this moment. The pointer
        // must stay valid until Announce has read it.
        if (!changedModes_.contains(zone)) {
            changedModes_ << zone;
        }
        Schedule();
    });
}

void ZoneAnnouncer::WatchSelection(LargeStackList* largeStackList) {
    // This binds to the selection model the list has now; one given to the list later would not be
    // heard.
    connect(largeStackList->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this, largeStackList](const QModelIndex& current) {
                if (current.isValid()) {
                    builder_.SelectionChanged(largeStackList->RowText(current.row()));
                    Schedule();
                }
            });
}

void ZoneAnnouncer::Schedule() {
    if (!scheduled_) {
        scheduled_ = true;
        // Once the key has been handled to the end.
        QTimer::singleShot(0, this, &ZoneAnnouncer::Announce);
    }
}

void ZoneAnnouncer::Announce() {
    // Cleared before the work and before the early return, or no later change could start the
    // timer again.
    scheduled_ = false;
    for (ZoneLabel* zone : std::as_const(changedModes_)) {
        builder_.ModeChanged(zone->toolTip());
    }
    changedModes_.clear();
    const QString text = builder_.Take();
    if (text.isEmpty()) {
        return;
    }
    if (lines_ >= kMostLines) {
        qsizetype cut = 0;
        for (int line = 0; line < kMostLines / 2; ++line) {
            // Each pass moves the cut just past the next line break, so 100 passes drop the oldest
            // 100 breaks. Every counted line ends in a break, so the search finds one each time.
            cut = said_.indexOf(QLatin1Char('\n'), cut) + 1;
        }
        const QString forgotten = said_.left(cut);
        said_.remove(0, cut);
        lines_ -= kMostLines / 2;
        QAccessibleTextRemoveEvent removed(this, 0, forgotten);
        QAccessible::updateAccessibility(&removed);
    }
    const QString line = text + QLatin1Char('\n');
    // Taken after the trimming and before the append, so it is the offset at which the new line
    // begins.
    newestStart_ = static_cast<int>(said_.size());
    said_ += line;
    ++lines_;
    QAccessibleTextInsertEvent inserted(this, newestStart_, line);
    QAccessible::updateAccessibility(&inserted);
}

}  // namespace ostrel::desktop

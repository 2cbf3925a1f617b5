#include "zone_announcer.h"

#include <QAccessible>
#include <QListWidget>
#include <QTimer>

#include "line_changes.h"
#include "zone_label.h"

namespace ostrel::desktop {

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
    modes_.removeAll(state);
    modes_ << state;
}

void AnnouncementBuilder::SelectionChanged(const QString& row) {
    // "   3 :     15.5" reads "selected 3 : 15.5".
    selection_ = QStringLiteral("selected ") + row.simplified();
}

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
        const QString after = entry_.After.join(QLatin1Char('\n'));
        // One character added at the end is the key just typed, which the screen reader
        // echoes itself; a message, a pasted text or a function name is new.
        const bool typedKey = after.size() == before.size() + 1 && after.startsWith(before);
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
    resize(0, 0);
    setAccessibleName(QStringLiteral("Ready"));
    setAccessibleDescription(QStringLiteral("What the last key changed"));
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
        if (!changedModes_.contains(zone)) {
            changedModes_ << zone;
        }
        Schedule();
    });
}

void ZoneAnnouncer::WatchSelection(QListWidget* largeStackList) {
    connect(largeStackList, &QListWidget::currentRowChanged, this, [this, largeStackList](int row) {
        if (QListWidgetItem* item = largeStackList->item(row)) {
            builder_.SelectionChanged(item->text());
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
    scheduled_ = false;
    for (ZoneLabel* zone : std::as_const(changedModes_)) {
        builder_.ModeChanged(zone->toolTip());
    }
    changedModes_.clear();
    QString text = builder_.Take();
    if (text.isEmpty()) {
        return;
    }
    // A screen reader stays silent when a name is set to what it already was ("5", Enter, "5",
    // Enter): a trailing blank, which is not spoken, makes the second one new.
    if (text == accessibleName()) {
        text += QLatin1Char(' ');
    }
    setAccessibleName(text);
}

}  // namespace ostrel::desktop

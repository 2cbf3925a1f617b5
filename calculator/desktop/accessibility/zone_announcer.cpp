#include "accessibility/zone_announcer.h"

#include <QAccessible>
#include <QApplication>
#include <QTimer>
#include <algorithm>

#include "accessibility/line_changes.h"
#include "common/spoken_notice.h"
#include "windows/large_stack_list.h"
#include "windows/zone_label.h"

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
    modes_.removeAll(state);
    modes_ << state;
}

void AnnouncementBuilder::SelectionChanged(const QString& row) {
    // "   3 :     15.5" reads "selected 3 : 15.5".
    selection_ = QStringLiteral("selected ") + row.simplified();
}

void AnnouncementBuilder::FactsChanged(const StackFacts& before, const StackFacts& after) {
    if (!factsSeen_) {
        factsSeen_ = true;
        factsBefore_ = before;
    }
    factsAfter_ = after;
}

void AnnouncementBuilder::Copied(const QString& text) {
    copied_ = QStringLiteral("copied ") + text;
}

void AnnouncementBuilder::AddLine(const QString& text) {
    notes_ << text;
}

bool AnnouncementBuilder::IsEmpty() const {
    return !stack_.Seen && !entry_.Seen && modes_.isEmpty() && selection_.isEmpty() &&
           copied_.isEmpty() && notes_.isEmpty() && !factsSeen_;
}

bool AnnouncementBuilder::OnlySelection() const {
    return !selection_.isEmpty() && !stack_.Seen && !entry_.Seen && modes_.isEmpty() &&
           copied_.isEmpty() && notes_.isEmpty() &&
           (!factsSeen_ ||
            (factsBefore_.Count == factsAfter_.Count && factsBefore_.Top == factsAfter_.Top));
}

QString AnnouncementBuilder::Take() {
    QStringList parts;
    QString message;
    if (entry_.Seen) {
        const QString before = entry_.Before.join(QLatin1Char('\n'));
        const QString after = entry_.After.join(QLatin1Char('\n'));
        // One character added at the end is the key just typed, which the screen reader
        // echoes itself; a message, a pasted text or a function name is new.
        const bool typedKey = after.size() == before.size() + 1 && after.startsWith(before);
        const bool oneCharacter = after.size() == 1;
        if (!after.isEmpty() && after != before && !typedKey && !oneCharacter) {
            message = after;
        }
    }
    const StackFacts& was = factsBefore_;
    const StackFacts& now = factsAfter_;
    const bool stackChanged = factsSeen_ && (was.Count != now.Count || was.Top != now.Top);
    if (stackChanged && now.Count == 0) {
        parts << QStringLiteral("stack empty");
    } else if (stackChanged && message.isEmpty() && now.Count == was.Count - 1 &&
               now.Top == was.Second) {
        // The top item went and nothing took its place: said as what went and what is left,
        // rather than as the deeper line that scrolled into the stack zone.
        parts << QStringLiteral("dropped %1, top %2").arg(was.Top, now.Top);
    } else if (stack_.Seen) {
        for (const LineChange& change : DiffLines(stack_.Before, stack_.After)) {
            parts << change.Inserted;
        }
    } else if (!selection_.isEmpty()) {
        parts << selection_;
    }
    if (!message.isEmpty()) {
        parts << message;
    } else if (factsSeen_ && was.Typing && !now.Typing && !stackChanged && entry_.Seen &&
               entry_.After.join(QString()).isEmpty()) {
        // Escape, or Backspace on the last character, or Enter on an unfinished name.
        parts << QStringLiteral("input line empty");
    }
    parts << modes_;
    if (!copied_.isEmpty()) {
        parts << copied_;
    }
    parts << notes_;
    *this = AnnouncementBuilder{};
    return parts.join(QStringLiteral(", "));
}

ZoneAnnouncer::ZoneAnnouncer(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("accStatus"));
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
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
        if (!changedModes_.contains(zone)) {
            changedModes_ << zone;
        }
        Schedule();
    });
}

void ZoneAnnouncer::WatchTip(ZoneLabel* zone) {
    tipZones_.insert(zone, zone->toolTip());
    zone->installEventFilter(this);
}

bool ZoneAnnouncer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        // The tip is set again whenever the window is put back on top: only a new tip counts.
        auto zone = tipZones_.find(static_cast<ZoneLabel*>(watched));
        if (zone != tipZones_.end() && zone.key()->toolTip() != zone.value()) {
            zone.value() = zone.key()->toolTip();
            if (!changedModes_.contains(zone.key())) {
                changedModes_ << zone.key();
            }
            Schedule();
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ZoneAnnouncer::SetFactsReader(std::function<StackFacts()> reader) {
    readFacts_ = std::move(reader);
    facts_ = readFacts_();
}

void ZoneAnnouncer::RepeatSelection() {
    repeatSelection_ = true;
    Schedule();
}

void ZoneAnnouncer::Copied(const QString& text) {
    builder_.Copied(text);
    Schedule();
}

void ZoneAnnouncer::Say(const QString& text) {
    builder_.AddLine(text);
    Schedule();
}

void ZoneAnnouncer::SayNow(const QString& text) {
    builder_.AddLine(text);
    Announce();
}

void ZoneAnnouncer::RepeatEarlier() {
    const QStringList lines = said_.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) {
        Notify(QStringLiteral("no changes yet"));
        return;
    }
    repeated_ = std::min(repeated_ + 1, static_cast<int>(lines.size()) - 1);
    Notify(lines[lines.size() - 1 - repeated_]);
}

void ZoneAnnouncer::WatchSelection(LargeStackList* largeStackList) {
    largeStackList_ = largeStackList;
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
    scheduled_ = false;
    for (ZoneLabel* zone : std::as_const(changedModes_)) {
        builder_.ModeChanged(zone->toolTip());
    }
    changedModes_.clear();
    if (readFacts_) {
        const StackFacts now = readFacts_();
        if (now != facts_) {
            builder_.FactsChanged(facts_, now);
            facts_ = now;
        }
    }
    if (repeatSelection_ && builder_.IsEmpty() && largeStackList_ != nullptr) {
        if (const int row = largeStackList_->CurrentRow(); row >= 0) {
            builder_.SelectionChanged(largeStackList_->RowText(row));
        }
    }
    repeatSelection_ = false;
    // The large stack list with the keyboard has its new row read by the screen reader already.
    const bool readByList = builder_.OnlySelection() && largeStackList_ != nullptr &&
                            QApplication::focusWidget() == largeStackList_;
    const QString text = builder_.Take();
    if (text.isEmpty()) {
        return;
    }
    Speak(text, !readByList);
}

void ZoneAnnouncer::Speak(const QString& text, bool notify) {
    if (lines_ >= kMostLines) {
        qsizetype cut = 0;
        for (int line = 0; line < kMostLines / 2; ++line) {
            cut = said_.indexOf(QLatin1Char('\n'), cut) + 1;
        }
        const QString forgotten = said_.left(cut);
        said_.remove(0, cut);
        lines_ -= kMostLines / 2;
        QAccessibleTextRemoveEvent removed(this, 0, forgotten);
        QAccessible::updateAccessibility(&removed);
    }
    repeated_ = -1;
    const QString line = text + QLatin1Char('\n');
    newestStart_ = static_cast<int>(said_.size());
    said_ += line;
    ++lines_;
    QAccessibleTextInsertEvent inserted(this, newestStart_, line);
    QAccessible::updateAccessibility(&inserted);
    // The inserted line is heard only while this status has the focus; elsewhere the window
    // with the focus says it, or the calculator when none of its windows has it.
    if (notify && QApplication::focusWidget() != this) {
        Notify(text);
    }
}

void ZoneAnnouncer::Notify(const QString& text) {
    SpokenNotice* notice = SpokenNotice::Of(QApplication::activeWindow());
    if (notice == nullptr) {
        notice = SpokenNotice::Of(window());
    }
    if (notice != nullptr) {
        notice->Say(text);
    }
}

}  // namespace ostrel::desktop

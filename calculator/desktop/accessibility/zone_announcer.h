#pragma once

#include <QHash>
#include <QStringList>
#include <QWidget>
#include <functional>

namespace ostrel::desktop {

class LargeStackList;
class ZoneLabel;

// What of the calculator's state the spoken lines compare from one key to the next.
struct StackFacts {
    int Count = 0;
    QString Top;          // display text of place 1
    QString Second;       // display text of place 2
    bool Typing = false;  // a number or a function name is on the input line
    bool operator==(const StackFacts&) const = default;
};

// Composes what a screen reader says after a key: the stack lines that are new, a message of
// the input line, a new angle mode or number of decimal places.
class AnnouncementBuilder {
  public:
    void StackChanged(const QStringList& before, const QStringList& after);
    void EntryChanged(const QStringList& before, const QStringList& after);
    void ModeChanged(const QString& zoneName);
    // A row of the large stack list became the selected item (arrow keys, Escape). Said only
    // when the stack itself did not change: a changed stack always selects its top item.
    void SelectionChanged(const QString& row);
    // The stack and input line before and after the key, for what the zones alone cannot tell:
    // an emptied stack, a dropped item, a dropped input line.
    void FactsChanged(const StackFacts& before, const StackFacts& after);
    // Ctrl-C put this item's text on the clipboard.
    void Copied(const QString& text);
    // A line said as it stands (a window hidden, a menu opened).
    void AddLine(const QString& text);
    bool IsEmpty() const;
    // Nothing but a newly selected row of the large stack.
    bool OnlySelection() const;
    // The parts in that order, then forgets them.
    QString Take();

  private:
    struct Change {
        bool Seen = false;
        QStringList Before;
        QStringList After;
    };
    static void Note(Change& change, const QStringList& before, const QStringList& after);

    Change stack_;
    Change entry_;
    QStringList modes_;
    QString selection_;
    bool factsSeen_ = false;
    StackFacts factsBefore_;
    StackFacts factsAfter_;
    QString copied_;
    QStringList notes_;
};

// The main window's keyboard focus, invisible: a status that keeps, one line each, what the keys
// changed, newest last, and reports each new line as inserted text that is selected. Orca (43)
// speaks text inserted into the focused object only for a cause it knows, such as selected
// text; it cannot speak a new name from Qt 6.4, whose name-change events carry no text. So
// the changes of several zones reach the listener as one line, once, not the whole stack again.
// When another window of the calculator has the focus, the line is said through that window's
// SpokenNotice as well, and kept here all the same.
class ZoneAnnouncer : public QWidget {
    Q_OBJECT
  public:
    explicit ZoneAnnouncer(QWidget* parent);

    void WatchStack(ZoneLabel* zone);
    void WatchEntry(ZoneLabel* zone);
    void WatchMode(ZoneLabel* zone);
    // A zone that shows no text and says its state in its tip only (always on top).
    void WatchTip(ZoneLabel* zone);
    void WatchSelection(LargeStackList* largeStackList);
    // Reads the stack and the input line after each change.
    void SetFactsReader(std::function<StackFacts()> reader);
    // Escape with nothing typed: the selected item is said even when it was selected already.
    void RepeatSelection();
    void Copied(const QString& text);
    // Says a line with what the key changed, after it (a function run from the list, a skin).
    void Say(const QString& text);
    // Says a line at once, before a window goes away.
    void SayNow(const QString& text);
    // Says again the newest line, then at each call the line before it, without adding to the
    // lines; a new change starts again from the newest.
    void RepeatEarlier();

    // What was said, one line each ending in "\n", and where the newest line starts.
    const QString& Said() const { return said_; }
    int NewestStart() const { return newestStart_; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Schedule();
    void Announce();
    // `notify` false: kept and inserted, but not said through a window's notice.
    void Speak(const QString& text, bool notify = true);
    // Through the notice of the window with the focus, else of this status's window.
    void Notify(const QString& text);

    AnnouncementBuilder builder_;
    std::function<StackFacts()> readFacts_;
    StackFacts facts_;
    LargeStackList* largeStackList_ = nullptr;
    bool repeatSelection_ = false;
    // Mode zones whose text changed; their tips, set after the text, are read when announcing.
    QList<ZoneLabel*> changedModes_;
    // The zones watched by their tips, with the tip each had when last said.
    QHash<ZoneLabel*, QString> tipZones_;
    bool scheduled_ = false;
    QString said_;
    int newestStart_ = 0;
    int lines_ = 0;
    // The line RepeatEarlier said last, counted from the newest (0), or -1.
    int repeated_ = -1;
};

}  // namespace ostrel::desktop

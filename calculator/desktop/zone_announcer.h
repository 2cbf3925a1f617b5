#pragma once

#include <QStringList>
#include <QWidget>

namespace ostrel::desktop {

class LargeStackList;
class ZoneLabel;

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
    bool IsEmpty() const;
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
};

// The main window's keyboard focus, invisible: a status that keeps, one line each, what the keys
// changed, newest last, and reports each new line as inserted text that is selected. Orca (43)
// speaks text inserted into the focused object only for a cause it knows, such as selected
// text; it cannot speak a new name from Qt 6.4, whose name-change events carry no text. So
// the changes of several zones reach the listener as one line, once, not the whole stack again.
class ZoneAnnouncer : public QWidget {
    Q_OBJECT
  public:
    explicit ZoneAnnouncer(QWidget* parent);

    void WatchStack(ZoneLabel* zone);
    void WatchEntry(ZoneLabel* zone);
    void WatchMode(ZoneLabel* zone);
    void WatchSelection(LargeStackList* largeStackList);

    // What was said, one line each ending in "\n", and where the newest line starts.
    const QString& Said() const { return said_; }
    int NewestStart() const { return newestStart_; }

  private:
    void Schedule();
    void Announce();

    AnnouncementBuilder builder_;
    // Mode zones whose text changed; their tips, set after the text, are read when announcing.
    QList<ZoneLabel*> changedModes_;
    bool scheduled_ = false;
    QString said_;
    int newestStart_ = 0;
    int lines_ = 0;
};

}  // namespace ostrel::desktop

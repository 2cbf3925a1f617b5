#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

namespace ostrel::desktop {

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

// The main window's keyboard focus, invisible: a status whose name is what the last key
// changed. Orca speaks a new name of the focused object, and only of that one, so the changes
// of several zones reach the listener as one sentence, once, without the whole stack again.
class ZoneAnnouncer : public QWidget {
    Q_OBJECT
  public:
    explicit ZoneAnnouncer(QWidget* parent);

    void WatchStack(ZoneLabel* zone);
    void WatchEntry(ZoneLabel* zone);
    void WatchMode(ZoneLabel* zone);
    void WatchSelection(QListWidget* largeStackList);

  private:
    void Schedule();
    void Announce();

    AnnouncementBuilder builder_;
    // Mode zones whose text changed; their tips, set after the text, are read when announcing.
    QList<ZoneLabel*> changedModes_;
    bool scheduled_ = false;
};

}  // namespace ostrel::desktop

#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace ostrel::desktop {

// One run of lines that differs between two versions of a multi-line text: `Removed` lines of
// the old text starting at old line `OldLine` were replaced by `Inserted` lines starting at new
// line `NewLine`.
struct LineChange {
    int OldLine = 0;
    int NewLine = 0;
    QStringList Removed;
    QStringList Inserted;
};

// The smallest set of line runs that turns `before` into `after` (longest common subsequence of
// whole lines), first run first. A stack that scrolls by one item gives one removed line at the
// top and one inserted line at the bottom, not five changed lines.
std::vector<LineChange> DiffLines(const QStringList& before, const QStringList& after);

// A change of a text made of lines joined by "\n", as character offsets and texts, ready to be
// reported to assistive technologies: remove `Removed` at `Offset`, then insert `Inserted` there.
struct TextEdit {
    int Offset = 0;
    QString Removed;
    QString Inserted;
};

// The edits of DiffLines as character edits of the joined text, last run first, so that each
// edit's offset is still valid once the edits before it in the list have been applied.
std::vector<TextEdit> TextEditsFor(const QStringList& before, const QStringList& after);

}  // namespace ostrel::desktop

#include "accessibility/line_changes.h"

#include <algorithm>

namespace ostrel::desktop {

std::vector<LineChange> DiffLines(const QStringList& before, const QStringList& after) {
    const auto n = static_cast<std::size_t>(before.size());
    const auto m = static_cast<std::size_t>(after.size());
    // common(i, j): length of the longest common subsequence of before[i..] and after[j..],
    // in one block: this runs after every key.
    std::vector<int> table((n + 1) * (m + 1), 0);
    auto common = [&](std::size_t i, std::size_t j) -> int& { return table[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            common(i, j) = before[static_cast<qsizetype>(i)] == after[static_cast<qsizetype>(j)]
                               ? common(i + 1, j + 1) + 1
                               : std::max(common(i + 1, j), common(i, j + 1));
        }
    }
    std::vector<LineChange> changes;
    LineChange run;
    bool open = false;
    auto close = [&] {
        if (open) {
            changes.push_back(run);
            open = false;
        }
    };
    auto start = [&](std::size_t i, std::size_t j) {
        if (!open) {
            run = LineChange{static_cast<int>(i), static_cast<int>(j), {}, {}};
            open = true;
        }
    };
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < n || j < m) {
        if (i < n && j < m &&
            before[static_cast<qsizetype>(i)] == after[static_cast<qsizetype>(j)]) {
            close();
            ++i;
            ++j;
        } else if (i < n && (j == m || common(i + 1, j) >= common(i, j + 1))) {
            // On a tie the old line goes first, so that new lines are found as late as they
            // can be: a swapped stack reports its new top item, not the one that moved down.
            start(i, j);
            run.Removed << before[static_cast<qsizetype>(i++)];
        } else {
            start(i, j);
            run.Inserted << after[static_cast<qsizetype>(j++)];
        }
    }
    close();
    return changes;
}

namespace {

// Character offset of the start of line `line` in the lines joined by "\n".
int LineOffset(const QStringList& lines, int line) {
    int offset = 0;
    for (int k = 0; k < line; ++k) {
        offset += static_cast<int>(lines[k].size()) + 1;
    }
    return offset;
}

}  // namespace

std::vector<TextEdit> TextEditsFor(const QStringList& before, const QStringList& after) {
    std::vector<TextEdit> edits;
    const std::vector<LineChange> changes = DiffLines(before, after);
    // Applied from the last run back, the old text before each run is still the text the
    // offsets were counted in.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        const int oldCount = static_cast<int>(before.size());
        const bool atEnd = change->OldLine + change->Removed.size() == oldCount;
        TextEdit edit;
        edit.Offset = LineOffset(before, change->OldLine);
        if (!atEnd) {
            // Lines in the middle carry their own line break.
            for (const QString& line : change->Removed) {
                edit.Removed += line + QLatin1Char('\n');
            }
            for (const QString& line : change->Inserted) {
                edit.Inserted += line + QLatin1Char('\n');
            }
        } else if (change->OldLine > 0) {
            // At the end, the break before the run belongs to it.
            edit.Offset -= 1;
            for (const QString& line : change->Removed) {
                edit.Removed += QLatin1Char('\n') + line;
            }
            for (const QString& line : change->Inserted) {
                edit.Inserted += QLatin1Char('\n') + line;
            }
        } else {
            edit.Removed = change->Removed.join(QLatin1Char('\n'));
            edit.Inserted = change->Inserted.join(QLatin1Char('\n'));
        }
        edits.push_back(edit);
    }
    return edits;
}

}  // namespace ostrel::desktop

#pragma once

#include <QString>
#include <QStringList>

class QListWidget;

namespace ostrel::desktop {

// The rows of the large stack list as the engine sends them, kept whether or not the list exists
// yet, and written into the list only when it is looked at: the engine rewrites every row after
// each key.
class LargeStackRows {
  public:
    // The list the rows are shown in, once its window exists.
    void AttachList(QListWidget* list);

    void Clear();
    void Add(const QString& row);
    // Selects a row (zero-based) and scrolls to it; rows out of range are ignored.
    void Select(int index);
    // The row the user or the engine selected last, -1 for none. The list is brought up to date
    // first: the user may have picked a row with the mouse or the keys of the list.
    int SelectedRow();
    // Brings the list up to date with the rows sent since.
    void Flush();

  private:
    QListWidget* list_ = nullptr;
    QStringList rows_;
    int selected_ = -1;
    bool dirty_ = false;
};

}  // namespace ostrel::desktop

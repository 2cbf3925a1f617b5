#include "windows/large_stack_rows.h"

#include <QListWidget>

namespace ostrel::desktop {

void LargeStackRows::AttachList(QListWidget* list) {
    list_ = list;
    dirty_ = true;
    Flush();
}

void LargeStackRows::Clear() {
    rows_.clear();
    selected_ = -1;
    dirty_ = true;
}

void LargeStackRows::Add(const QString& row) {
    rows_ << row;
    dirty_ = true;
}

void LargeStackRows::Select(int index) {
    if (index < 0 || index >= static_cast<int>(rows_.size())) {
        return;
    }
    selected_ = index;
    if (list_ == nullptr) {
        return;
    }
    Flush();
    list_->setCurrentRow(index);
    list_->scrollToItem(list_->item(index));
}

int LargeStackRows::SelectedRow() {
    if (list_ == nullptr) {
        return selected_;
    }
    Flush();
    const QList<QListWidgetItem*> selected = list_->selectedItems();
    return selected.isEmpty() ? -1 : list_->row(selected.first());
}

void LargeStackRows::Flush() {
    if (!dirty_ || list_ == nullptr) {
        return;
    }
    dirty_ = false;
    // Rows are rewritten in place: rebuilding 300 items after every key would cost more than
    // the key itself.
    list_->setUpdatesEnabled(false);
    const int wanted = static_cast<int>(rows_.size());
    while (list_->count() > wanted) {
        delete list_->takeItem(list_->count() - 1);
    }
    for (int i = 0; i < wanted; ++i) {
        if (i < list_->count()) {
            if (list_->item(i)->text() != rows_[i]) {
                list_->item(i)->setText(rows_[i]);
            }
        } else {
            list_->addItem(rows_[i]);
        }
    }
    if (selected_ >= 0 && selected_ < wanted) {
        list_->setCurrentRow(selected_);
    }
    list_->setUpdatesEnabled(true);
}

}  // namespace ostrel::desktop

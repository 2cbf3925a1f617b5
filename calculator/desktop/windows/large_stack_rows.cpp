/*
 * Holds stack changes back from the large stack list until its rows are needed. Changed just notes
 * the source and sets the dirty mark; Flush passes the stack on and clears the mark, and Select
 * and SelectedRow flush before they use an attached list.
 */
#include "windows/large_stack_rows.h"

#include "engine/calc_stack.h"
#include "windows/large_stack_list.h"

namespace ostrel::desktop {

void LargeStackRows::AttachList(LargeStackList* list) {
    list_ = list;
    dirty_ = true;
    Flush();
}

void LargeStackRows::Changed(const engine::CalcStack& stack) {
    source_ = &stack;
    count_ = stack.Count();
    // The old row is forgotten, so Flush selects nothing unless Select has named a row since.
    selected_ = -1;
    dirty_ = true;
}

void LargeStackRows::Select(int index) {
    if (index < 0 || index >= count_) {
        return;
    }
    selected_ = index;
    if (list_ == nullptr) {
        return;
    }
    Flush();
    list_->SelectRow(index);
    list_->ScrollToRow(index);
}

int LargeStackRows::SelectedRow() {
    if (list_ == nullptr) {
        return selected_;
    }
    Flush();
    return list_->SelectedRow();
}

void LargeStackRows::Flush() {
    if (!dirty_ || list_ == nullptr || source_ == nullptr) {
        return;
    }
    dirty_ = false;
    // The view reads the rows it shows from the stack; nothing is made for the others.
    list_->Rows()->Follow(*source_);
    if (selected_ >= 0 && selected_ < count_) {
        list_->SelectRow(selected_);
    }
}

}  // namespace ostrel::desktop

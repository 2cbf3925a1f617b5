/*
 * Feeds a list view with the rows of the engine's stack. Follow compares the new item count with
 * the last one and announces rows added, rows removed or, for an equal count, the single rows
 * whose text differs; those reach the view through rowTextChanged and a repaint of the row's
 * rectangle. The model keeps a plain pointer to the stack, so the stack must stay alive while rows
 * can still be read.
 */
#include "windows/large_stack_list.h"

#include <QItemSelectionModel>
#include <QKeyEvent>

#include "engine/calc_stack.h"
#include "windows/quiet_list.h"
#include "windows/stack_row_delegate.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {

LargeStackModel::LargeStackModel(QObject* parent) : QAbstractListModel(parent) {}

void LargeStackModel::Follow(const engine::CalcStack& stack) {
    stack_ = &stack;
    const int count = stack.Count();
    // Rows are added or taken at the end, so that the view keeps its place and its current
    // row as a list box whose rows are rewritten does.
    if (count > count_) {
        // Going from 3 items to 5 inserts rows 3 and 4, then reports rows 0 to 2 as changed. The
        // count must change between the begin and end calls, because the view asks rowCount for
        // it.
        beginInsertRows(QModelIndex(), count_, count - 1);
        const int kept = count_;
        count_ = count;
        endInsertRows();
        if (kept > 0) {
            emit dataChanged(index(0), index(kept - 1), {Qt::DisplayRole});
        }
    } else if (count < count_) {
        beginRemoveRows(QModelIndex(), count, count_ - 1);
        count_ = count;
        endRemoveRows();
        // An emptied stack has no row 0 left to report.
        if (count > 0) {
            emit dataChanged(index(0), index(count - 1), {Qt::DisplayRole});
        }
    } else {
        ReportChangedItems();
        return;
    }
    // The next call with an equal count compares against these texts, so they are taken again
    // after each change of count. Slot counts from 1, hence row + 1.
    shownTexts_.resize(static_cast<std::size_t>(count));
    for (int row = 0; row < count; ++row) {
        shownTexts_[static_cast<std::size_t>(row)] = stack.Slot(row + 1).Text;
    }
}

void LargeStackModel::ReportChangedItems() {
    // The place numbers are as they were: a row changed when its item's text did.
    for (int row = 0; row < count_; ++row) {
        std::string& shown = shownTexts_[static_cast<std::size_t>(row)];
        const std::string& text = stack_->Slot(row + 1).Text;
        if (shown != text) {
            shown = text;
            emit rowTextChanged(row);
        }
    }
}

QString LargeStackModel::RowText(int row) const {
    // Before the first Follow there is no stack to read, and a row outside 0 to count_ - 1 gives
    // an empty text.
    if (stack_ == nullptr || row < 0 || row >= count_) {
        return {};
    }
    return LabelText(QString::fromStdString(stack_->LargeStackRow(row + 1)));
}

int LargeStackModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is itself a row, and rows in a flat list have no children.
    return parent.isValid() ? 0 : count_;
}

QVariant LargeStackModel::data(const QModelIndex& index, int role) const {
    if (role != Qt::DisplayRole || !index.isValid()) {
        return {};
    }
    return RowText(index.row());
}

LargeStackList::LargeStackList(QWidget* parent)
    : QListView(parent), rows_(new LargeStackModel(this)) {
    setModel(rows_);
    setItemDelegate(new StackRowDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
    connect(rows_, &LargeStackModel::rowTextChanged, this,
            [this](int row) { viewport()->update(RowRect(row)); });
}

int LargeStackList::CurrentRow() const {
    const QModelIndex current = currentIndex();
    return current.isValid() ? current.row() : -1;
}

int LargeStackList::SelectedRow() const {
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    return selected.isEmpty() ? -1 : selected.first().row();
}

void LargeStackList::SelectRow(int row) {
    const QModelIndex index = rows_->index(row);
    // The engine selects the top row after most keys; selecting it again would only redraw it.
    QItemSelectionModel* selection = selectionModel();
    // One range can span several rows: rows 2 to 4 form a single range of height 3. Both the range
    // count and the height must therefore be 1.
    if (currentIndex() == index && selection->isSelected(index) &&
        selection->selection().size() == 1 && selection->selection().first().height() == 1) {
        return;
    }
    selection->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
}

void LargeStackList::keyPressEvent(QKeyEvent* event) {
    if (!LeaveCopyToCalculator(event)) {
        QListView::keyPressEvent(event);
    }
}

void LargeStackList::mousePressEvent(QMouseEvent* event) {
    // The base class goes first, so the row is already selected when the signal is sent. This
    // signal carries the mouse event and hides the QAbstractItemView signal of the same name,
    // which carries an index.
    QListView::mousePressEvent(event);
    emit pressed(event);
}

}  // namespace ostrel::desktop

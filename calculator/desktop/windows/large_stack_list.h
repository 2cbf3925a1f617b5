#pragma once

#include <QAbstractListModel>
#include <QListView>
#include <string>
#include <vector>

namespace ostrel::engine {
class CalcStack;
}

namespace ostrel::desktop {

// The rows of the large stack list, made from the engine's stack only when the view asks for
// them. A push or a drop changes every row's place number; any other change is reported for
// the rows whose item changed, so that the view draws those rows only.
class LargeStackModel : public QAbstractListModel {
    Q_OBJECT
  public:
    explicit LargeStackModel(QObject* parent = nullptr);

    // The stack changed: the model takes its item count and reads its rows from now on.
    void Follow(const engine::CalcStack& stack);
    // Row 0 is the bottom item; "&&" is shown as "&".
    QString RowText(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  signals:
    void rowTextChanged(int row);

  private:
    void ReportChangedItems();

    const engine::CalcStack* stack_ = nullptr;
    int count_ = 0;
    // The items' texts as the rows last showed them, bottom item first.
    std::vector<std::string> shownTexts_;
};

// The list view of the large stack window, quiet as QuietList is: typing digits must not jump
// to a row, and Ctrl-C must not replace what the calculator put on the clipboard.
class LargeStackList : public QListView {
    Q_OBJECT
  public:
    explicit LargeStackList(QWidget* parent = nullptr);

    LargeStackModel* Rows() const { return rows_; }
    int Count() const { return rows_->rowCount(); }
    QString RowText(int row) const { return rows_->RowText(row); }
    // Zero-based current row, -1 for none.
    int CurrentRow() const;
    // Zero-based selected row, -1 for none.
    int SelectedRow() const;
    // Makes the row current and the only one selected.
    void SelectRow(int row);
    void ScrollToRow(int row) { scrollTo(rows_->index(row)); }
    QRect RowRect(int row) const { return visualRect(rows_->index(row)); }

    void keyboardSearch(const QString&) override {}

  signals:
    void pressed(QMouseEvent* event);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    LargeStackModel* rows_;
};

}  // namespace ostrel::desktop

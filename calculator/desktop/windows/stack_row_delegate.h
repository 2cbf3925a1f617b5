#pragma once

#include <QStyledItemDelegate>

namespace ostrel::desktop {

// Draws the large stack list's rows as the standard delegate does under the Fusion style, but
// lays a row's text out once instead of three times: after a key, the row that changed is
// most of the window's drawing. Rows the style would draw otherwise (elided, wrapped, edited,
// right to left, another style) are left to the standard delegate.
class StackRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

}  // namespace ostrel::desktop

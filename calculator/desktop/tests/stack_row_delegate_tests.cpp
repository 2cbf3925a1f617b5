/*
 * Each sample text is painted twice from one and the same option, by StackRowDelegate and by
 * QStyledItemDelegate, and the two images must be equal pixel for pixel. The list supplies font,
 * palette and style through initViewItemOption; the loops then override the rectangle and the
 * state flags. DrawRow starts from a fresh image for every paint, so nothing drawn by one delegate
 * can show up in the other's result.
 */
#include <gtest/gtest.h>

#include <QImage>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyleFactory>

#include "windows/stack_row_delegate.h"

namespace ostrel::desktop {
namespace {

// A list that hands out the options it gives its delegate for a row.
class RowOptionsList : public QListView {
  public:
    using QListView::initViewItemOption;
};

QImage DrawRow(QAbstractItemDelegate& delegate, const QStyleOptionViewItem& option,
               const QModelIndex& index, qreal ratio) {
    // The image is sized in device pixels while painting stays in logical ones: 347 by 14 at ratio
    // 2 gives 694 by 28.
    QImage image(option.rect.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // A new QImage has undefined contents, so without the fill two equal paintings could still
    // compare as different.
    image.fill(QColor(255, 255, 225));
    QPainter painter(&image);
    // Brings the row back to the image's origin; row 3 at height 14 starts at y = 42 and would
    // otherwise be drawn outside it.
    painter.translate(-option.rect.topLeft());
    delegate.paint(&painter, option, index);
    return image;
}

// Every state a row of the large stack list can be drawn in, and texts that fit, fill or
// overflow it: the row looks exactly as the standard delegate draws it, at both densities.
TEST(StackRowDelegate, DrawsRowsAsTheStandardDelegateDoes) {
    QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"));
    ASSERT_NE(fusion, nullptr);
    RowOptionsList list;
    list.setStyle(fusion);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(9.75);
    list.setFont(font);
    QPalette palette = list.palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
    palette.setColor(QPalette::Text, palette.color(QPalette::ToolTipText));
    list.setPalette(palette);
    // The empty text leaves only background and focus to compare, the ampersands show whether they
    // are taken as mnemonics, and the 80 nines overflow even the widest row.
    QStringListModel rows(
        {QStringLiteral("   1 : 12.500000000000000"), QStringLiteral("  300 : -2175"), QString(),
         QStringLiteral("   4 : R&D &&"), QStringLiteral("   5 : caf\u00e9 \u221e \u03c0"),
         QStringLiteral("   6 : ") + QString(80, QLatin1Char('9')),
         QStringLiteral("   7 : \u6570\u5b57")});
    list.setModel(&rows);
    list.resize(349, 300);
    QStyledItemDelegate standard;
    StackRowDelegate fast;

    const QStyle::State kStates[] = {
        QStyle::State_None,
        QStyle::State_Selected,
        QStyle::State_Selected | QStyle::State_HasFocus,
        QStyle::State_HasFocus,
    };
    const QSize kSizes[] = {{347, 14}, {347, 30}, {120, 14}};
    for (int row = 0; row < rows.rowCount(); ++row) {
        const QModelIndex index = rows.index(row);
        for (const QStyle::State state : kStates) {
            for (const bool active : {true, false}) {
                for (const bool enabled : {true, false}) {
                    for (const QSize& size : kSizes) {
                        for (const qreal ratio : {1.0, 2.0}) {
                            SCOPED_TRACE(QStringLiteral("row %1 state %2 active %3 enabled %4 "
                                                        "width %5 height %6 x%7")
                                             .arg(row)
                                             .arg(int(state))
                                             .arg(active)
                                             .arg(enabled)
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(ratio)
                                             .toStdString());
                            // A fresh option for each combination, because the |= below only adds
                            // flags and would carry Selected over into later passes.
                            QStyleOptionViewItem option;
                            list.initViewItemOption(&option);
                            option.rect = QRect(QPoint(0, size.height() * row), size);
                            option.state |= state;
                            // Set or cleared explicitly, since the list has already filled in
                            // these two flags from its own state.
                            option.state.setFlag(QStyle::State_Active, active);
                            option.state.setFlag(QStyle::State_Enabled, enabled);
                            // Stops at the first mismatch of the 672 combinations; the trace above
                            // names it.
                            ASSERT_EQ(DrawRow(fast, option, index, ratio),
                                      DrawRow(standard, option, index, ratio));
                        }
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace ostrel::desktop

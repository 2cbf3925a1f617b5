/*
 * Paints a list row with a single text layout that serves both for measuring and for drawing. A
 * row must pass two tests, first its style and features, then its laid-out width; failing either
 * hands it to the base class before anything has been painted. After that the panel, the text and
 * the focus frame are drawn in this order, each over the one before.
 */
#include "windows/stack_row_delegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>

namespace ostrel::desktop {
namespace {

// A plain one-line row of the Fusion style, whose drawing is known: panel, text, focus frame.
bool IsPlainFusionRow(const QStyle& style, const QStyleOptionViewItem& option) {
    constexpr QStyleOptionViewItem::ViewItemFeatures kOtherParts =
        QStyleOptionViewItem::WrapText | QStyleOptionViewItem::HasCheckIndicator |
        QStyleOptionViewItem::HasDecoration;
    // The class name must match exactly, so a proxy or style sheet style wrapped around Fusion
    // fails the test and its rows go to the base class.
    return qstrcmp(style.metaObject()->className(), "QFusionStyle") == 0 &&
           option.showDecorationSelected && !(option.features & kOtherParts) &&
           !(option.state & QStyle::State_Editing) && option.direction == Qt::LeftToRight &&
           QStyle::visualAlignment(option.direction, option.displayAlignment) & Qt::AlignLeft &&
           !option.text.contains(QLatin1Char('\n')) &&
           !option.text.contains(QChar(QChar::LineSeparator)) && !option.text.isRightToLeft();
}

QPalette::ColorGroup TextColorGroup(const QStyleOptionViewItem& option) {
    // Disabled is tested first, so a disabled row looks disabled even in the active window.
    if (!(option.state & QStyle::State_Enabled)) {
        return QPalette::Disabled;
    }
    return option.state & QStyle::State_Active ? QPalette::Normal : QPalette::Inactive;
}

}  // namespace

void StackRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    // The copy is filled from the model; the base class gets the untouched option, since it does
    // this filling itself.
    QStyleOptionViewItem row = option;
    initStyleOption(&row, index);
    const QWidget* widget = row.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    if (!IsPlainFusionRow(*style, row)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The text sits in the row less the focus frame's margin on each side.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = row.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    // With manual wrapping the text breaks only at explicit line breaks, so the one line created
    // below holds the whole row and its natural width can be compared with the space.
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(row.direction);
    textOption.setAlignment(QStyle::visualAlignment(row.direction, row.displayAlignment));
    QTextLayout layout(row.text, row.font);
    layout.setTextOption(textOption);
    // Kept shaped for the drawing below, or drawing shapes the text a second time.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(textRect.width());
    }
    layout.endLayout();
    if (line.isValid() && line.naturalTextWidth() > textRect.width()) {
        QStyledItemDelegate::paint(painter, option, index);  // elided
        return;
    }
    // Only the top of this block is used below, because the line spans the full text width and
    // aligns itself inside it. A vertically centred text 14 high in a row 20 high starts 3 below
    // the row's top.
    const QRect textBlock = QStyle::alignedRect(Qt::LayoutDirectionAuto, row.displayAlignment,
                                                layout.boundingRect().size().toSize(), textRect);

    painter->save();
    // The clip and the pen set below last until the restore at the end, so they do not leak into
    // the next row.
    painter->setClipRect(row.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &row, painter, widget);
    if (!row.text.isEmpty()) {
        const QPalette::ColorGroup group = TextColorGroup(row);
        painter->setPen(row.palette.color(group, row.state & QStyle::State_Selected
                                                     ? QPalette::HighlightedText
                                                     : QPalette::Text));
        layout.draw(painter, QPointF(textRect.x(), textBlock.top()));
    }
    if (row.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Assigns just the base part that both option types share, such as state and palette; the
        // fields special to focus are set by hand.
        focus.QStyleOption::operator=(row);
        focus.rect = row.rect;
        // Fusion skips the focus rectangle unless the keyboard focus state is set.
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup group =
            row.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = row.palette.color(
            group, row.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}

}  // namespace ostrel::desktop

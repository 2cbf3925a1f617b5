/*
 * Builds small frameless tool windows that each hold one list and report a picked row by number
 * through rowChosen, leaving its meaning to the receiver. The two factory functions supply the row
 * texts and window sizes, and the constructor fits the rows to the window. A picker hides itself
 * when its timer runs out, but a choice only emits the signal and leaves the window open.
 */
#include "pickers.h"

#include <QSignalBlocker>
#include <QVBoxLayout>

namespace ostrel::desktop {

Picker::Picker(const QString& name, const QStringList& rows, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      list_(new QuietList(this)),
      timer_(new QTimer(this)) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Ostrel 3"));
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->addItems(rows);
    list_->setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    list_->setFont(font);
    // Every row shows at once, without scrolling, as the window sizes are designed for.
    const int rowHeight = (size.height() - 2 * list_->frameWidth()) / static_cast<int>(rows.size());
    // The integer division above rounds down so the rows cannot overflow the list: with a 2-pixel
    // frame, 16 rows in 211 pixels get (211 - 4) / 16 = 12 each. An empty row list would divide by
    // zero.
    for (int row = 0; row < list_->count(); ++row) {
        list_->item(row)->setSizeHint(QSize(0, rowHeight));
    }
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setCursor(Qt::PointingHandCursor);
    // The rows are sized for the window: no padding around them, nothing elided.
    list_->setTextElideMode(Qt::ElideNone);
    list_->setStyleSheet(
        QStringLiteral("QListView::item { padding: 0px 1px; border: 0px; }"
                       "QListView::item:selected { background: palette(highlight); color: "
                       "palette(highlighted-text); }"
                       "QListView::item:hover:!selected { background: palette(alternate-base); }"));
    timer_->setInterval(kTimeoutMs);
    // Closing by itself does not bring the main window back on top, unlike a choice.
    connect(timer_, &QTimer::timeout, this, [this] {
        // A QTimer repeats by default, so without this it would keep firing behind the hidden
        // window.
        timer_->stop();
        hide();
    });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit rowChosen(list_->row(item)); });
    // Activation also covers the keyboard, such as Enter on the current row.
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit rowChosen(list_->row(item)); });
}

void Picker::SelectQuietly(int row) {
    // Keeps the list's own change signals from reaching listeners when the program, not the user,
    // moves the selection; the blocker lifts on return.
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(row);
}

Picker* CreateDecimalPicker(QWidget* parent) {
    QStringList rows;
    // Row order is a contract with the receiver: decimals = 15 - row, so row 0 is 15 places, row
    // 13 is 2 and row 15 is none.
    for (int places = 15; places >= 2; --places) {
        rows << QStringLiteral("%1 decimal places").arg(places);
    }
    rows << QStringLiteral("1 decimal place") << QStringLiteral("no decimal place");
    auto* picker = new Picker(QStringLiteral("frmDecimal"), rows, QSize(97, 211), parent);
    picker->List()->setObjectName(QStringLiteral("lstDecimal"));
    picker->Timer()->setObjectName(QStringLiteral("tmrDecimal"));
    return picker;
}

// Row 0 is radians and row 1 degrees, so reordering the texts changes what a chosen row means.
Picker* CreateAnglePicker(QWidget* parent) {
    auto* picker =
        new Picker(QStringLiteral("frmDegRad"),
                   {QStringLiteral("Radians"), QStringLiteral("Degrees")}, QSize(57, 30), parent);
    picker->List()->setObjectName(QStringLiteral("lstDegRad"));
    picker->Timer()->setObjectName(QStringLiteral("tmrDegRad"));
    return picker;
}

}  // namespace ostrel::desktop

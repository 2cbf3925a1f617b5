#include "windows/pickers.h"

#include <QAccessible>
#include <QFontMetrics>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>
#include <algorithm>

#include "accessibility/window_accessibility.h"
#include "common/design_colours.h"

namespace ostrel::desktop {
namespace {

// Left and right padding of a row, as the style sheet below sets it.
constexpr int kRowPadding = 1;

int LongestRowWidth(const QStringList& rows, const QFont& font) {
    const QFontMetrics metrics(font);
    int widest = 0;
    for (const QString& row : rows) {
        widest = std::max(widest, metrics.horizontalAdvance(row));
    }
    return widest;
}

}  // namespace

int RowTextSpace(const QListWidget& list, QSize windowSize) {
    // The style keeps a focus margin and one pixel on each side of a row's text.
    const int textMargin =
        list.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &list) + 1;
    return windowSize.width() - 2 * list.frameWidth() - 2 * kRowPadding - 2 * textMargin;
}

Picker::Picker(const QString& name, const QStringList& rows, QSize size, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      list_(new QuietList(this)),
      timer_(new QTimer(this)) {
    setObjectName(name);
    setWindowTitle(QStringLiteral("Ostrel 3"));
    setFixedSize(size);
    // Its rows in the design's colours: a dark theme's selection may lack contrast.
    const QPalette colours = DesignPalette(QColor(Qt::white));
    setPalette(colours);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_);
    list_->addItems(rows);
    list_->setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(8.25);
    // The window sizes were made for narrower letters than most fonts that stand in for
    // "Arial": the font is made a little smaller until the longest row shows whole.
    while (font.pointSizeF() > 6 && LongestRowWidth(rows, font) > RowTextSpace(*list_, size)) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    list_->setFont(font);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setCursor(Qt::PointingHandCursor);
    // The rows are sized for the window: no padding around them, nothing elided.
    list_->setTextElideMode(Qt::ElideNone);
    // A style sheet takes the style's colours for palette(...), not the window's: the design's
    // are written out.
    list_->setStyleSheet(QStringLiteral("QListView { background: %5; color: %6; }"
                                        "QListView::item { padding: 0px %1px; border: 0px; }"
                                        "QListView::item:selected { background: %2; color: %3; }"
                                        "QListView::item:hover:!selected { background: %4; }")
                             .arg(kRowPadding)
                             .arg(colours.color(QPalette::Highlight).name(),
                                  colours.color(QPalette::HighlightedText).name(),
                                  colours.color(QPalette::AlternateBase).name(),
                                  colours.color(QPalette::Base).name(),
                                  colours.color(QPalette::Text).name()));
    // Every row shows at once, without scrolling, as the window sizes are designed for. The
    // frame is measured once the style sheet has set it, and the pixels that do not divide
    // evenly go one each to the first rows, so that no empty strip is left under the last.
    list_->ensurePolished();
    list_->setUniformItemSizes(false);
    const int inside = size.height() - 2 * list_->frameWidth();
    const int count = static_cast<int>(rows.size());
    for (int row = 0; row < count; ++row) {
        list_->item(row)->setSizeHint(QSize(0, inside / count + (row < inside % count ? 1 : 0)));
    }
    timer_->setInterval(kTimeoutMs);
    // Closing by itself does not bring the main window back on top, unlike a choice.
    connect(timer_, &QTimer::timeout, this, [this] {
        timer_->stop();
        if (!QAccessible::isActive()) {
            hide();
        }
    });
    connect(list_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit rowChosen(list_->row(item)); });
    connect(list_, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit rowChosen(list_->row(item)); });
}

void Picker::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    emit shown();
}

void Picker::StartTimer() {
    if (QAccessible::isActive()) {
        timer_->stop();
        return;
    }
    timer_->start(kTimeoutMs);
}

void Picker::SelectQuietly(int row) {
    const QSignalBlocker blocker(list_);
    list_->setCurrentRow(row);
}

Picker* CreateDecimalPicker(QWidget* parent) {
    QStringList rows;
    for (int places = 15; places >= 2; --places) {
        rows << QStringLiteral("%1 decimal places").arg(places);
    }
    rows << QStringLiteral("1 decimal place") << QStringLiteral("no decimal place");
    auto* picker = new Picker(QStringLiteral("frmDecimal"), rows, QSize(97, 211), parent);
    picker->List()->setObjectName(QStringLiteral("lstDecimal"));
    picker->Timer()->setObjectName(QStringLiteral("tmrDecimal"));
    DescribePicker(*picker, QStringLiteral("Decimal places"));
    return picker;
}

Picker* CreateAnglePicker(QWidget* parent) {
    auto* picker =
        new Picker(QStringLiteral("frmDegRad"),
                   {QStringLiteral("Radians"), QStringLiteral("Degrees")}, QSize(57, 30), parent);
    picker->List()->setObjectName(QStringLiteral("lstDegRad"));
    picker->Timer()->setObjectName(QStringLiteral("tmrDegRad"));
    DescribePicker(*picker, QStringLiteral("Angle mode"));
    return picker;
}

}  // namespace ostrel::desktop

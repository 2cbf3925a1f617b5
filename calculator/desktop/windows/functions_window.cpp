/*
 * Builds the Functions and Settings window: a list of functions that follows the mouse and runs
 * rows, beside tabbed pages of settings and help. The constructor builds the pages first, then
 * sizes everything to its texts, and last adds the accessibility details, since each step needs
 * the widgets of the one before. The window acts on little itself: a run row and the close box
 * leave as signals, and the check boxes are kept in boxes_ by setting. Skins are read separately
 * through ReadSkinsFolders, which can be called again to refresh the list.
 */
#include "windows/functions_window.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

#include "accessibility/window_accessibility.h"
#include "common/design_colours.h"
#include "settings/program_files.h"
#include "version.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {
namespace {

const QColor kWindowColor(236, 233, 216);
const QColor kBandColor(254, 251, 226);
const QColor kFunctionsTextColor(0, 0, 128);
constexpr int kFunctionRowCount = 39;

QWidget* WhitePage() {
    auto* page = new QWidget;
    // A child widget does not paint its palette's Window colour unless this is on, and the page
    // would show what lies behind it.
    page->setAutoFillBackground(true);
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    return page;
}

// A group of controls on a page; every other group lies on a pale yellow band.
QFrame* Band(bool yellow, QVBoxLayout*& layout) {
    // The new band's layout comes back through the reference parameter, so the caller's pointer is
    // aimed at this band for the widgets it adds next. The band has no parent until the page's
    // layout takes it.
    auto* band = new QFrame;
    band->setAutoFillBackground(true);
    QPalette palette = band->palette();
    palette.setColor(QPalette::Window, yellow ? kBandColor : QColor(Qt::white));
    band->setPalette(palette);
    layout = new QVBoxLayout(band);
    layout->setContentsMargins(12, 8, 12, 8);
    layout->setSpacing(4);
    return band;
}

QLabel* ExplanationLine(const QString& text) {
    auto* label = new QLabel(text);
    // Keeps QLabel from guessing at rich text if a line happens to look like markup.
    label->setTextFormat(Qt::PlainText);
    label->setIndent(22);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(80, 80, 80));
    label->setPalette(palette);
    return label;
}

QPlainTextEdit* HelpBox(const QStringList& lines) {
    auto* box = new QPlainTextEdit;
    box->setReadOnly(true);
    box->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    QFont font = box->font();
    font.setPointSizeF(8.25);
    box->setFont(font);
    box->setPlainText(LabelText(lines.join(QLatin1Char('\n'))));
    box->setFocusPolicy(Qt::ClickFocus);
    // Tall enough for every line at once.
    const int margins =
        2 * static_cast<int>(box->document()->documentMargin()) + 2 * box->frameWidth() + 4;
    // At a line spacing of 14, a document margin of 4 and a frame of 1, 13 lines give 182 + 14 =
    // 196 pixels. Long lines that wrap need more than that, and the vertical scroll bar then
    // appears.
    box->setFixedHeight(box->fontMetrics().lineSpacing() * static_cast<int>(lines.size()) +
                        margins);
    return box;
}

}  // namespace

FunctionsList::FunctionsList(QWidget* parent) : QuietList(parent) {
    // Without tracking, move events come only while a button is held and the selection could not
    // follow a bare pointer; the events arrive at the viewport, so it needs tracking too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::Box);
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(8.25);
    font.setBold(true);
    setFont(font);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Base, Qt::white);
    palette.setColor(QPalette::Text, kFunctionsTextColor);
    setPalette(palette);
}

void FunctionsList::SetRows(const QStringList& descriptions) {
    // Deletes the old items, so a pointer to a row does not outlive a call to SetRows. New items
    // belong to the list from their construction.
    clear();
    for (const QString& description : descriptions) {
        auto* item = new QListWidgetItem(QStringLiteral("  ") + description, this);
        // Every row has to be exactly this high, because RowAt finds a row by dividing by the same
        // constant.
        item->setSizeHint(QSize(0, kRowHeight));
        if (description.trimmed().isEmpty()) {
            // A blank row between groups; a screen reader would otherwise say nothing.
            item->setData(Qt::AccessibleTextRole, QStringLiteral("separator"));
        }
    }
}

// These fixed rows split the 39 into groups of 17, 7, 7 and 5. The texts given to SetRows must be
// blank at the same places: SetRows goes by the text, while the mouse and run checks go by these
// numbers.
bool FunctionsList::IsSeparatorRow(int row) {
    return row == 17 || row == 25 || row == 33;
}

int FunctionsList::RowAt(int y) const {
    // Negative values are caught first because integer division rounds towards zero: -5 / 14 would
    // give row 0. A y of 30 gives row 2. The scroll position is not added, so the result holds
    // while the list stands at its top.
    return y < 0 ? -1 : y / kRowHeight;
}

void FunctionsList::FollowMouse(int y) {
    const int row = RowAt(y);
    // Outside the rows or on a separator the earlier selection stays, so it does not flicker off
    // as the pointer crosses a gap.
    if (row >= 0 && row < kFunctionRowCount && row < count() && !IsSeparatorRow(row)) {
        setCurrentRow(row);
    }
}

void FunctionsList::RunSelected(int y) {
    // Selects the row under the pointer first, in case the press came without a move before it.
    FollowMouse(y);
    // A press on a blank row or below the rows is a press on nothing.
    const int row = RowAt(y);
    if (row < 0 || row >= count() || IsSeparatorRow(row) || currentRow() < 0) {
        return;
    }
    // Rows are counted from 0 here and from 1 in the signal, so row 18, the first after a
    // separator, is sent as 19.
    emit runRow(currentRow() + 1);
}

// Runs the current row without a pointer position. The checks make it do nothing when no row is
// current or a separator is.
void FunctionsList::RunCurrentRow() {
    const int row = currentRow();
    if (row >= 0 && row < count() && !IsSeparatorRow(row)) {
        emit runRow(row + 1);
    }
}

void FunctionsList::focusInEvent(QFocusEvent* event) {
    QuietList::focusInEvent(event);
    const int row = currentRow();
    // A row can be current without being selected; selecting it again as the focus arrives shows
    // which row RunCurrentRow would run.
    if (row >= 0 && !IsSeparatorRow(row) && !item(row)->isSelected()) {
        setCurrentRow(row);
    }
}

void FunctionsList::mouseMoveEvent(QMouseEvent* event) {
    // The base class is not called, so moving with a button held does not start its own drag
    // selection.
    FollowMouse(event->position().toPoint().y());
}

void FunctionsList::mousePressEvent(QMouseEvent* event) {
    event->accept();
    // The base class's press handling is skipped, so the focus is taken explicitly.
    setFocus(Qt::MouseFocusReason);
    RunSelected(event->position().toPoint().y());
}

// Qt reports the second press of a quick pair as a double click instead of a press, so this makes
// two fast clicks run the row twice.
void FunctionsList::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    RunSelected(event->position().toPoint().y());
}

// Qt::CustomizeWindowHint switches off the default title bar buttons, and the hints after it bring
// back just the title and the close box. The child widgets made in the initializer list get this
// window as parent, which frees them.
FunctionsWindow::FunctionsWindow(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      functions_(new FunctionsList(this)),
      tabs_(new QTabWidget(this)),
      logo_(new QLabel(this)),
      webPage_(new QPushButton(QStringLiteral("View webpage (skins, latest version)"), this)),
      help_(new QPushButton(QStringLiteral("View help file"), this)) {
    setObjectName(QStringLiteral("frmCommands"));
    setWindowTitle(QStringLiteral("Ostrel ") + QLatin1String(kVersionText) +
                   QStringLiteral(" - Functions and Settings"));
    setAutoFillBackground(true);
    UseDesignColours(this, kWindowColor);

    functions_->setObjectName(QStringLiteral("lstFunctions"));
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    tabs_->addTab(BuildSkinsPage(), QStringLiteral(" Skins "));
    tabs_->addTab(BuildLaunchPage(), QStringLiteral(" At launch "));
    tabs_->addTab(BuildControlsPage(), QStringLiteral(" Controls "));
    tabs_->addTab(BuildDecimalPage(), QStringLiteral(" Decimal "));
    tabs_->addTab(BuildExitPage(), QStringLiteral(" On exit "));
    for (int i = 0; i < tabs_->count(); ++i) {
        tabs_->widget(i)->setObjectName(QStringLiteral("fStrip%1").arg(i));
    }
    tabs_->setCurrentIndex(0);

    logo_->setObjectName(QStringLiteral("picLogo"));
    logo_->resize(80, 80);
    // Scaled down from the large icon to the screen's own pixels, so it stays sharp at scale 2.
    const qreal ratio = logo_->devicePixelRatioF();
    // At a ratio of 2 the picture is scaled to fit 160 by 160 pixels; setting the ratio on the
    // pixmap then makes it cover 80 by 80 in widget units.
    QPixmap logo =
        QPixmap(QStringLiteral(":/calculator/ostrel.png"))
            .scaled(QSize(80, 80) * ratio, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    logo.setDevicePixelRatio(ratio);
    logo_->setPixmap(logo);
    logo_->setAlignment(Qt::AlignCenter);
    // The logo is a child of the window and is raised over the corner of the tabs, so it shows on
    // every page; clicks on it have to pass to whatever lies below.
    logo_->setAttribute(Qt::WA_TransparentForMouseEvents);
    logo_->raise();

    webPage_->setObjectName(QStringLiteral("cmdInternet"));
    help_->setObjectName(QStringLiteral("cmdHelp"));
    webPage_->setAutoDefault(false);
    help_->setAutoDefault(false);
    // Comes after the pages, captions and logo size are set, because the size hints and the logo's
    // place are worked out from them.
    FitToTexts();

    DescribeFunctionsWindow(*this);
}

// Places everything from the design's sizes, which act as minimums: a larger font or longer
// caption widens the tabs and buttons, and the window grows with them instead of cutting text.
void FunctionsWindow::FitToTexts() {
    // The design's places, in pixels at 96 dots per inch.
    constexpr QPoint kTabsAt(243, 11);
    constexpr QSize kTabs(434, 435);
    constexpr QSize kWebPage(262, 34);
    constexpr QSize kHelp(162, 34);
    constexpr int kButtonsBelowTabs = 20;
    constexpr int kButtonGap = 10;
    constexpr int kRightMargin = 10;
    constexpr int kBottomMargin = 54;
    constexpr int kListMargin = 3;
    const QSize webPage = webPage_->sizeHint().expandedTo(kWebPage);
    const QSize help = help_->sizeHint().expandedTo(kHelp);
    const int buttonHeight = std::max(webPage.height(), help.height());
    QSize tabs = tabs_->minimumSizeHint().expandedTo(kTabs);
    // Both buttons must fit side by side under the tabs. At the design sizes 262 + 10 + 162 is
    // exactly the tabs' 434; a help button of 200 would widen the tabs to 472.
    tabs.setWidth(std::max(tabs.width(), webPage.width() + kButtonGap + help.width()));
    tabs_->setGeometry(QRect(kTabsAt, tabs));
    // At the design sizes this is 11 + 435 + 20 = 466.
    const int buttonsTop = kTabsAt.y() + tabs.height() + kButtonsBelowTabs;
    webPage_->setGeometry(kTabsAt.x(), buttonsTop, webPage.width(), buttonHeight);
    help_->setGeometry(kTabsAt.x() + tabs.width() - help.width(), buttonsTop, help.width(),
                       buttonHeight);
    // Measured from the tabs' lower right corner, so the logo follows when they grow; at the
    // design sizes it lands at (583, 354).
    logo_->move(kTabsAt.x() + tabs.width() - logo_->width() - 14,
                kTabsAt.y() + tabs.height() - logo_->height() - 12);
    const QSize size(kTabsAt.x() + tabs.width() + kRightMargin,
                     buttonsTop + buttonHeight + kBottomMargin);
    setFixedSize(size);
    // The list takes the full height less its margins. The smallest window is 466 + 34 + 54 = 554
    // high, which gives the list 548; the 39 rows of 14 take 546 of that, and the list has no
    // scroll bar to reach rows that did not fit.
    functions_->setGeometry(kListMargin, kListMargin, 230, size.height() - 2 * kListMargin);
}

// Sets skins_, changeSkin_, defaultSkin_ and transparency_, which are not usable before this has
// run. The skin list stays empty until ReadSkinsFolders fills it.
QWidget* FunctionsWindow::BuildSkinsPage() {
    QWidget* page = WhitePage();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QVBoxLayout* skinLayout = nullptr;
    layout->addWidget(Band(true, skinLayout));
    auto* title = new QLabel(QStringLiteral("Skins"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    skinLayout->addWidget(title);
    auto* row = new QHBoxLayout;
    skins_ = new QuietList;
    skins_->setObjectName(QStringLiteral("flstSkins"));
    skins_->setMinimumHeight(170);
    row->addWidget(skins_, 1);
    auto* buttons = new QVBoxLayout;
    changeSkin_ = new QPushButton(QStringLiteral("Change skin"));
    changeSkin_->setObjectName(QStringLiteral("cmdChangeSkin"));
    defaultSkin_ = new QPushButton(QStringLiteral("Set default skin"));
    defaultSkin_->setObjectName(QStringLiteral("cmdDefaultSkin"));
    for (QPushButton* button : {changeSkin_, defaultSkin_}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(130);
        buttons->addWidget(button);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    skinLayout->addLayout(row);
    // A double click presses the button itself, so both ways end in the same clicked signal, and
    // neither works while the button is disabled.
    connect(skins_, &QListWidget::itemDoubleClicked, changeSkin_, &QPushButton::click);

    QVBoxLayout* transparencyLayout = nullptr;
    layout->addWidget(Band(false, transparencyLayout));
    transparencyLayout->addWidget(
        new QLabel(QStringLiteral("Transparency    (Windows 2000 and above)")));
    transparency_ = new QScrollBar(Qt::Horizontal);
    transparency_->setObjectName(QStringLiteral("scrTransp"));
    // The range has to precede the value: a new scroll bar ends at 99 and would cut 255 down to
    // that. From 255 one page step leads to 230.
    transparency_->setRange(50, 255);
    transparency_->setPageStep(25);
    transparency_->setSingleStep(1);
    transparency_->setValue(255);
    transparency_->setMaximumWidth(300);
    transparencyLayout->addWidget(transparency_);
    layout->addStretch(1);
    return page;
}

QWidget* FunctionsWindow::BuildLaunchPage() {
    return BuildCheckBoxPage(
        {CheckSetting::AlwaysOnTop, CheckSetting::ShowFunctionWindow, CheckSetting::HideWindows});
}

// Makes one band for each setting, in the order given and starting with yellow, so three settings
// come out yellow, white, yellow.
QWidget* FunctionsWindow::BuildCheckBoxPage(std::initializer_list<CheckSetting> settings) {
    QWidget* page = WhitePage();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    bool yellow = true;
    for (const CheckSetting setting : settings) {
        QVBoxLayout* bandLayout = nullptr;
        layout->addWidget(Band(yellow, bandLayout));
        // Band has already set bandLayout by the time this line runs; a band with a single box
        // gets taller margins than the default.
        bandLayout->setContentsMargins(12, 12, 12, 12);
        bandLayout->addWidget(MakeBox(setting));
        yellow = !yellow;
    }
    layout->addStretch(1);
    return page;
}

QStringList FunctionsWindow::HelpLines1() {
    return {
        QStringLiteral("<Enter> : validate input line / duplicate last item or selected item"),
        QStringLiteral("<ESC> : abort line input / select last item"),
        QStringLiteral("<cursor up> : select previous item"),
        QStringLiteral("<cursor down> : select next item"),
        QString(),
        QStringLiteral("<CTRL-c> : copy selected item or last item to clipboard"),
        QStringLiteral("<CTRL-v> : paste clipboard to line input"),
        QString(),
        QStringLiteral("<backspace> : edit line input"),
        QStringLiteral("<delete> : same as d (drop)"),
        QString(),
        QStringLiteral("&& : start hexadecimal input"),
        QStringLiteral("' : start binary input"),
    };
}

QStringList FunctionsWindow::HelpLines2() {
    return {
        QStringLiteral("F1 : show/hide this screen"),
        QStringLiteral("F2 : show/hide large stack display"),
        QStringLiteral("F3 : radians/degrees"),
        QStringLiteral("F4 : set decimal places"),
        QStringLiteral("F5 : angle mode list"),
        QStringLiteral("F6 : decimal places list"),
        QStringLiteral("F7 : always on top on/off"),
        QStringLiteral("F8 : move selected item to place 1"),
        QStringLiteral("F9 : hide (or quit, see On exit)"),
        QStringLiteral("F12 : say again earlier changes"),
        QStringLiteral("<CTRL-q> : quit Ostrel"),
        QStringLiteral("<menu> or <shift-F10> : tray menu"),
        QStringLiteral("<ESC> : also closes this screen or a list"),
        QStringLiteral("<space> : run the selected function"),
    };
}

QWidget* FunctionsWindow::BuildControlsPage() {
    QWidget* page = WhitePage();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(10);
    help1_ = HelpBox(HelpLines1());
    help1_->setObjectName(QStringLiteral("txtHelp1"));
    help2_ = HelpBox(HelpLines2());
    help2_->setObjectName(QStringLiteral("txtHelp2"));
    help2_->setFixedWidth(260);
    layout->addWidget(help1_);
    layout->addWidget(help2_);
    layout->addStretch(1);
    return page;
}

QWidget* FunctionsWindow::BuildDecimalPage() {
    QWidget* page = WhitePage();
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    QVBoxLayout* band = nullptr;
    layout->addWidget(Band(true, band));
    band->addWidget(MakeBox(CheckSetting::FillDecimals));
    band->addWidget(
        ExplanationLine(QStringLiteral("enabled : 5 is displayed 5.00 (if set to 2 decimals)")));
    band->addWidget(
        ExplanationLine(QStringLiteral("disabled : 5 is displayed 5 (even if set to 2 decimals)")));
    // Band points the same variable at the new group's layout, so the widgets added from here on
    // land in this band and no longer in the one above.
    layout->addWidget(Band(false, band));
    band->addWidget(MakeBox(CheckSetting::KeepFullPrecision));
    band->addWidget(ExplanationLine(
        QStringLiteral("enabled : 1/3=0.33 ; then *100=33.33 (if set to 2 decimals) ")));
    band->addWidget(ExplanationLine(
        QStringLiteral("disabled : 1/3=0.33 ; then *100=33 (if set to 2 decimals) ")));
    layout->addWidget(Band(true, band));
    band->setContentsMargins(12, 12, 12, 12);
    band->addWidget(MakeBox(CheckSetting::UpdateStackOnDecimal));
    layout->addWidget(Band(false, band));
    band->setContentsMargins(12, 12, 12, 12);
    band->addWidget(MakeBox(CheckSetting::EngineeringFormat));
    layout->addStretch(1);
    return page;
}

QWidget* FunctionsWindow::BuildExitPage() {
    return BuildCheckBoxPage({CheckSetting::QuitOnHide, CheckSetting::ConfirmQuit});
}

// Makes the box for one setting from its table row and files it in boxes_ under the setting's
// number. A second call for the same setting would replace the stored pointer while the first box
// stayed on its page.
CheckValueBox* FunctionsWindow::MakeBox(CheckSetting setting) {
    const CheckSettingRow& row = RowOf(setting);
    // The length is passed along so that the conversion does not depend on a terminating zero
    // after the caption.
    auto* box = new CheckValueBox(
        QString::fromUtf8(row.Caption.data(), static_cast<qsizetype>(row.Caption.size())));
    box->setObjectName(
        QString::fromUtf8(row.BoxName.data(), static_cast<qsizetype>(row.BoxName.size())));
    boxes_[static_cast<std::size_t>(setting)] = box;
    return box;
}

// Fills the list from several folders, earlier folders winning: if two hold the same file name,
// the first path is kept and the name is listed once. A folder that does not exist adds nothing.
void FunctionsWindow::ReadSkinsFolders(const QStringList& folders) {
    // Copied before clear() deletes the item, so that the same skin can be selected again at the
    // end.
    const QString selected =
        skins_->currentItem() != nullptr ? skins_->currentItem()->text() : QString();
    skins_->clear();
    skinPaths_.clear();
    QStringList names;
    for (const QString& folder : folders) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.osk")}, QDir::Files);
        for (const QString& file : files) {
            // The whole path is tested, not the bare name. A path that fails leaves its name free,
            // so a later folder can still supply a file of that name.
            const QString path = QDir(folder).filePath(file);
            // A name the settings file could not hold is never offered.
            if (!skinPaths_.contains(file) && IsStorableFileName(path)) {
                skinPaths_.insert(file, path);
                names << file;
            }
        }
    }
    // Case is ignored first, so "alpha.osk" comes before "Beta.osk". Names that differ only in
    // case are then ordered by plain comparison, which keeps their order the same at each reading.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int order = a.compare(b, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    skins_->addItems(names);
    const auto matches = skins_->findItems(selected, Qt::MatchExactly);
    // A skin whose file has gone since the last reading is not replaced by another; the list then
    // has no selection from here.
    if (!matches.isEmpty()) {
        skins_->setCurrentItem(matches.first());
    }
}

void FunctionsWindow::closeEvent(QCloseEvent* event) {
    // The close box only hides the window, through the program, which also writes the
    // settings. A close asked by the ending session goes ahead.
    if (qApp->isSavingSession()) {
        event->accept();
        return;
    }
    // Refusing the event keeps Qt from closing the window itself. CalculatorWindows answers the
    // signal with its toggle, which hides the window because it is still visible at this point.
    event->ignore();
    emit closeBoxClicked();
}

}  // namespace ostrel::desktop

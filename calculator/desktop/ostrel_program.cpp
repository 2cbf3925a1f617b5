/*
 * Joins the calculator engine to its windows. Clicks, picker rows and keys go to the engine, which
 * answers through methods of this object that update the main window or note a changed stack.
 * Stack changes are collected behind a dirty flag and reach the large stack window when
 * FlushLargeStackList runs, so code that makes the engine work calls it afterwards. Start builds
 * what the first picture needs, FinishStart adds the slower parts, and the Ensure methods make a
 * window on first use. Ending hides the windows, writes the settings and then leaves.
 */
#include "ostrel_program.h"

#include <algorithm>

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QUrl>
#include <cstdio>

#include "calculator_speech.h"
#include "commands_window.h"
#include "common/message_box.h"
#include "key_translation.h"
#include "large_stack_window.h"
#include "main_window.h"
#include "main_window_accessibility.h"
#include "picker_placement.h"
#include "pickers.h"
#include "program_files.h"
#include "tray_icon.h"
#include "window_activation.h"
#include "window_keys.h"
#include "zone_label.h"

#ifndef OSTREL_WEB_ADDRESS
// A build may define its own value. It has to be a quoted literal, because QStringLiteral takes it
// directly.
#define OSTREL_WEB_ADDRESS "https://www.ostrel.org/ostrel.php"
#endif

namespace ostrel::desktop {
namespace {

constexpr int kEntryTimerMs = 3000;
// Longest wait for the first painting before the rest of the start is done anyway.
constexpr int kFinishStartLatestMs = 500;
// 210 twips below the zone's top edge.
constexpr int kPickerDrop = 14;

// The engine takes a single char. A locale whose decimal point is longer or outside ASCII falls
// back to '.', while one that uses a comma passes ','.
char LocaleDecimalSeparator() {
    const QString point = QLocale::system().decimalPoint();
    return point.size() == 1 && point.at(0).unicode() < 128 ? point.at(0).toLatin1() : '.';
}

bool AskQuitConfirmation(QWidget* calculator) {
    // Over the calculator when it is shown, so that a calculator kept on top cannot hide it.
    QWidget* parent = calculator != nullptr && calculator->isVisible() ? calculator : nullptr;
    const auto box = MakeMessageBox(QMessageBox::NoIcon, QStringLiteral("Confirmation"),
                                    QStringLiteral("     Quit Ostrel ?    "),
                                    QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    // Any result other than Yes keeps the program running.
    return box->exec() == QMessageBox::Yes;
}

void ShowSettingsNotice(QWidget* calculator, const QString& text) {
    const auto box = MakeMessageBox(QMessageBox::Warning, QStringLiteral("Ostrel"), text,
                                    QMessageBox::Ok, calculator);
    box->exec();
}

}  // namespace

// The store is built from options_ because the parameter has already been moved from; this relies
// on options_ being declared before settingsStore_. The callbacks stored here read main_ and tray_
// when they are called, so they can be set up before either exists.
OstrelProgram::OstrelProgram(Options options)
    : options_(std::move(options)),
      settingsStore_(options_.ProgramFolder, options_.UserSettingsFolder),
      trayHandler_([this] { ShowAllWindows(); },
                   [this] {
                       // The tray icon is made in FinishStart, so there is none during the first
                       // moments.
                       if (tray_ != nullptr) {
                           tray_->OpenMenu();
                       }
                   }) {
    // A callback supplied by the caller is kept; an empty one gets the real behaviour. Later code
    // can then call all four without testing them.
    if (!options_.ConfirmQuit) {
        options_.ConfirmQuit = [this] { return AskQuitConfirmation(main_); };
    }
    if (!options_.EndProgram) {
        options_.EndProgram = [] { QCoreApplication::quit(); };
    }
    if (!options_.OpenUrl) {
        options_.OpenUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    }
    if (!options_.TellSettingsNotice) {
        // The calculator is hidden by then: the box stands on its own.
        options_.TellSettingsNotice = [](const QString& text) {
            ShowSettingsNotice(nullptr, text);
        };
    }
}

// Windows that were never made are still null, which delete accepts. The entry timer has this
// object as its parent and is deleted with it.
OstrelProgram::~OstrelProgram() {
    delete decimalPicker_;
    delete anglePicker_;
    delete largeStack_;
    delete commands_;
    delete main_;
}

QString OstrelProgram::SkinsFolder() const {
    return QDir(options_.ProgramFolder).filePath(QStringLiteral("skins"));
}

void OstrelProgram::Start() {
    // The engine reports back to this object, whose display methods use main_ without a check. The
    // main window must therefore exist before anything makes the engine show a result.
    calculator_ = std::make_unique<engine::Calculator>(*this, LocaleDecimalSeparator());
    main_ = new MainWindow;
    entryTimer_ = new QTimer(this);
    entryTimer_->setObjectName(QStringLiteral("tmrEntry"));
    entryTimer_->setInterval(kEntryTimerMs);
    connect(entryTimer_, &QTimer::timeout, this, [this] {
        // The tick may change the stack, so the list is brought up to date right after it.
        calculator_->EntryTimerTick();
        FlushLargeStackList();
    });
    WireMainWindow();
    windowKeys_ = new WindowKeys(*this);
    ConnectCalculatorSpeech(*main_, *calculator_);

    // The initial state, in the order the rest relies on. The Functions and Settings window
    // and the tray icon come right after the calculator is on screen: they are the slowest
    // part of starting, and nothing before that needs them.
    ApplyTransparency(255);
    SetAlwaysOnTop();
    flags_.FunctionsWindowOpen = false;
    flags_.LargeStackWindowOpen = false;
    // Defaults go in and are shown before the settings file is read, so a missing file or a
    // missing line leaves a complete state.
    calculator_->Settings() = engine::EngineSettings{};
    ShowDecimalPlaces(calculator_->Settings().Decimals);
    ShowAngleMode(calculator_->Settings().Radians);
    ShowInputLine(calculator_->InputLine());
    FlushLargeStackList();

    // A first start without a settings file opens the calculator in the middle of the screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Done before ReadSettings, so that a place from the file can still replace the middle of
        // the screen.
        main_->move(area.center() - QPoint(131, 94));
    }
    // The default skin is laid down first, because a description changes just the values it names
    // and the others must already be valid.
    ResetToDefaultSkin();
    ReadSettings();
    if (settings_.SkinFile != "default" && !settings_.SkinFile.empty()) {
        LoadSkinDescription();
    }
    // Follows the reading of the settings, since a saved place may lie outside the present screen.
    KeepMainWindowOnScreen();
    ApplySkin();
    // The setting has three states, 0 to 2, and only 1 hides the windows; 2 shows them just as 0
    // does.
    if (settings_.HideWindows == 1) {
        HideAllWindows();
    } else {
        ShowAllWindows();
    }
    // The rest is made once the calculator is on screen; the queued call lets the window
    // system receive the drawn window first. A calculator that starts hidden, or a window
    // system that never asks for a drawing, gets it a moment later all the same.
    if (main_->isVisible()) {
        // Both the first painting and the timer below can lead to FinishStart, in either order.
        // The single-shot connection drops itself after one painting, and startFinished_ turns the
        // later call into nothing.
        connect(main_, &MainWindow::firstPainted, this, &OstrelProgram::FinishStart,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        QTimer::singleShot(kFinishStartLatestMs, this, &OstrelProgram::FinishStart);
    } else {
        // A zero timer fires from the event loop, so Start returns before the remaining windows
        // are made.
        QTimer::singleShot(0, this, &OstrelProgram::FinishStart);
    }
}

void OstrelProgram::FinishStart() {
    if (startFinished_) {
        return;
    }
    // Set before the work, so a call arriving while the windows are being built returns at once.
    startFinished_ = true;
    // Decoding the icon costs more than anything else of start-up; the borderless calculator
    // shows none, so the windows that do get it now.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/calculator/ostrel.png")));
    // The user may have opened one of these windows already, in which case the existing one is
    // kept.
    EnsureCommandsWindow();
    EnsureLargeStackWindow();
    BuildTray();
}

// Makes the window on first use and returns the same one afterwards. Callers may use commands_
// directly once this has run.
CommandsWindow* OstrelProgram::EnsureCommandsWindow() {
    if (commands_ != nullptr) {
        return commands_;
    }
    commands_ = new CommandsWindow;
    QStringList descriptions;
    for (const engine::CommandRow& row : engine::Calculator::CommandTableRows()) {
        descriptions << QString::fromStdString(std::string(row.Description));
    }
    commands_->Functions()->SetRows(descriptions);
    // The engine counts rows from 1 and the list from 0, so a remembered row 3 selects list row 2.
    // Zero means that no row has been chosen yet.
    if (selectedFunctionRow_ > 0) {
        commands_->Functions()->setCurrentRow(selectedFunctionRow_ - 1);
    }
    commands_->ReadSkinsFolder(SkinsFolder());
    // The controls get their values before the signals are connected; otherwise filling them would
    // run the handlers that write settings.
    RefreshSettingsControls();
    WireCommandsWindow();
    return commands_;
}

void OstrelProgram::BuildTray() {
    tray_ = new TrayIcon(options_.UseTray, this);
    connect(tray_, &TrayIcon::message, this, &OstrelProgram::HandleTrayMessage);
    connect(tray_, &TrayIcon::showCalcChosen, this, [this] { ShowAllWindows(); });
    connect(tray_, &TrayIcon::functionsChosen, this, [this] { ShowFunctionsWindowFromTray(); });
    connect(tray_, &TrayIcon::largeStackChosen, this, [this] { ShowLargeStackWindowFromTray(); });
    connect(tray_, &TrayIcon::quitChosen, this, [this] { QuitProgram(); });
}

// Null until FinishStart has built the tray, as is the menu below.
QSystemTrayIcon* OstrelProgram::Tray() const {
    return tray_ != nullptr ? tray_->Icon() : nullptr;
}

QMenu* OstrelProgram::TrayMenu() const {
    return tray_ != nullptr ? tray_->Menu() : nullptr;
}

void OstrelProgram::HandleTrayMessage(int message) {
    trayHandler_.Handle(message);
}

void OstrelProgram::WireMainWindow() {
    connect(main_, &MainWindow::functionsZoneClicked, this, [this] { ToggleFunctionsWindow(); });
    connect(main_, &MainWindow::largeStackZoneClicked, this, [this] { ToggleLargeStackWindow(); });
    connect(main_, &MainWindow::stackZoneDoubleClicked, this, [this] { ToggleLargeStackWindow(); });
    connect(main_, &MainWindow::angleZoneClicked, this, [this] { ToggleAnglePicker(); });
    connect(main_, &MainWindow::decimalZoneClicked, this, [this] { ToggleDecimalsPicker(); });
    // The click follows the present state in flags_.OnTop, not the AlwaysOnTop setting.
    connect(main_, &MainWindow::onTopZoneClicked, this, [this] {
        if (flags_.OnTop) {
            ClearAlwaysOnTop();
        } else {
            SetAlwaysOnTop();
        }
    });
    // Quits only when QuitOnHide is exactly 1; otherwise the program goes on with its windows
    // hidden. The announcement is made while the main window is still shown.
    connect(main_, &MainWindow::quitZoneClicked, this, [this] {
        if (settings_.QuitOnHide == 1) {
            QuitProgram();
        } else {
            SayWindowsHidden(*main_);
            HideAllWindows();
        }
    });
}

// The controls write their new value straight into memory: window behaviour into settings_,
// calculation and number format into the engine's settings. Nothing is saved here; the file is
// written when the window is closed through ToggleFunctionsWindow or when the program ends.
void OstrelProgram::WireCommandsWindow() {
    connect(commands_->Functions(), &FunctionsList::runRow, this, [this](int row) {
        calculator_->RunListRow(row);
        FlushLargeStackList();
    });
    // The close box takes the same path as the zone on the calculator, so closing this way also
    // writes the settings and clears the open flag.
    connect(commands_, &CommandsWindow::closeBoxClicked, this, [this] { ToggleFunctionsWindow(); });
    connect(commands_->ChangeSkinButton(), &QPushButton::clicked, this, [this] { ChangeSkin(); });
    connect(commands_->DefaultSkinButton(), &QPushButton::clicked, this,
            [this] { SetDefaultSkin(); });
    connect(commands_->TransparencyBar(), &QScrollBar::valueChanged, this, [this](int value) {
        settings_.Transparency = static_cast<std::int16_t>(value);
        ApplyTransparency(value);
    });
    connect(commands_->HelpButton(), &QPushButton::clicked, this, [this] { OpenHelpFile(); });
    connect(commands_->WebPageButton(), &QPushButton::clicked, this, [this] { OpenWebPage(); });

    // The setter is generic because every lambda has a type of its own. This object is the
    // receiver, so the connections end with it.
    auto bind = [this](CheckValueBox* box, auto setter) {
        connect(box, &CheckValueBox::valueChanged, this, setter);
    };
    bind(commands_->OnTopBox(), [this](std::int16_t v) { settings_.AlwaysOnTop = v; });
    bind(commands_->ShowFunctionsBox(),
         [this](std::int16_t v) { settings_.ShowFunctionWindow = v; });
    bind(commands_->HideBox(), [this](std::int16_t v) { settings_.HideWindows = v; });
    bind(commands_->FillDecimalsBox(),
         [this](std::int16_t v) { calculator_->Settings().FillDecimals = v; });
    bind(commands_->FullPrecisionBox(),
         [this](std::int16_t v) { calculator_->Settings().KeepFullPrecision = v; });
    bind(commands_->DecimalUpdateBox(),
         [this](std::int16_t v) { calculator_->Settings().UpdateStackOnDecimal = v; });
    bind(commands_->EngineeringBox(),
         [this](std::int16_t v) { calculator_->Settings().EngineeringFormat = v; });
    bind(commands_->DirectExitBox(), [this](std::int16_t v) { settings_.QuitOnHide = v; });
    bind(commands_->ConfirmExitBox(), [this](std::int16_t v) { settings_.ConfirmQuit = v; });
}

LargeStackWindow* OstrelProgram::EnsureLargeStackWindow() {
    if (largeStack_ != nullptr) {
        return largeStack_;
    }
    largeStack_ = new LargeStackWindow;
    connect(largeStack_, &LargeStackWindow::rowDoubleClicked, this,
            [this](int) { MoveItemToPlaceOne(); });
    AnnounceSelectedItem(*main_, largeStack_->List());
    // Changes made before the window existed could not be shown. Marking the rows as changed makes
    // the flush below fill the new list from the current stack.
    rowsDirty_ = true;
    FlushLargeStackList();
    return largeStack_;
}

// Both pickers are made together, so testing one of them answers for both.
void OstrelProgram::EnsurePickers() {
    if (decimalPicker_ != nullptr) {
        return;
    }
    decimalPicker_ = CreateDecimalPicker();
    anglePicker_ = CreateAnglePicker();
    connect(decimalPicker_, &Picker::rowChosen, this,
            [this](int row) { ChooseDecimalPlaces(row); });
    connect(anglePicker_, &Picker::rowChosen, this, [this](int row) { ChooseAngleMode(row); });
}

// ---- Windows shown and hidden ----

void OstrelProgram::ShowAllWindows() {
    BringWindowBack(main_);
    // The flags outlive hiding, so the windows that were open before HideAllWindows come back and
    // the others stay closed.
    if (flags_.FunctionsWindowOpen) {
        BringWindowBack(EnsureCommandsWindow());
    }
    if (flags_.LargeStackWindowOpen) {
        BringWindowBack(EnsureLargeStackWindow());
    }
}

// Leaves the open flags alone, which is what lets ShowAllWindows restore the same set. The two
// extra windows may not have been made yet.
void OstrelProgram::HideAllWindows() {
    main_->hide();
    if (largeStack_ != nullptr) {
        largeStack_->hide();
    }
    if (commands_ != nullptr) {
        commands_->hide();
    }
}

void OstrelProgram::QuitProgram() {
    // The question is asked only when ConfirmQuit is 1. Answering no returns before anything has
    // been hidden or written.
    if (settings_.ConfirmQuit == 1 && !options_.ConfirmQuit()) {
        return;
    }
    EndProgram(true);
}

void OstrelProgram::EndProgramNow() {
    EndProgram(false);
}

// Order matters: the settings are written before the store is asked for its notice, so that a
// notice from this writing is included, and the tray icon is removed before the program is told to
// end.
void OstrelProgram::EndProgram(bool userQuits) {
    HideAllWindows();
    WriteSettings();
    // Ended by the session or the system, no box could wait for an answer: the notice goes to
    // the session's log instead.
    if (const QString notice = settingsStore_.TakeNotice(); !notice.isEmpty()) {
        if (userQuits) {
            options_.TellSettingsNotice(notice);
        } else {
            // simplified() turns line breaks and runs of blanks into single blanks, so the notice
            // takes one line of the log.
            std::fprintf(stderr, "Ostrel: %s\n", qPrintable(notice.simplified()));
        }
    }
    if (tray_ != nullptr) {
        tray_->Remove();
    }
    options_.EndProgram();
}

// Closing is also a moment of saving: the settings are written before the window is hidden. The
// first call makes the window, which is why commands_ can be used without a check below.
void OstrelProgram::ToggleFunctionsWindow() {
    if (EnsureCommandsWindow()->isVisible()) {
        WriteSettings();
        commands_->hide();
        flags_.FunctionsWindowOpen = false;
        ReturnKeyboardToMainWindow();
        return;
    }
    // Read again at each opening, so skins added or removed since the last time are reflected. The
    // controls are refreshed too, as settings may have changed while the window was hidden.
    commands_->ReadSkinsFolder(SkinsFolder());
    RefreshSettingsControls();
    commands_->move(0, 0);
    commands_->show();
    commands_->raise();
    commands_->activateWindow();
    flags_.FunctionsWindowOpen = true;
}

void OstrelProgram::ToggleLargeStackWindow() {
    if (EnsureLargeStackWindow()->isVisible()) {
        largeStack_->hide();
        flags_.LargeStackWindowOpen = false;
        return;
    }
    // Brings waiting changes into the list before it becomes visible.
    FlushLargeStackList();
    largeStack_->show();
    largeStack_->raise();
    flags_.LargeStackWindowOpen = true;
}

void OstrelProgram::ReturnKeyboardToMainWindow() {
    // Without a window manager nothing else would give it back.
    if (main_->isVisible()) {
        main_->activateWindow();
    }
}

// Shows the window whether or not it is visible already, unlike the toggle, which would hide an
// open one.
void OstrelProgram::ShowFunctionsWindowFromTray() {
    EnsureCommandsWindow()->ReadSkinsFolder(SkinsFolder());
    RefreshSettingsControls();
    BringWindowBack(commands_);
    flags_.FunctionsWindowOpen = true;
}

void OstrelProgram::ShowLargeStackWindowFromTray() {
    BringWindowBack(EnsureLargeStackWindow());
}

void OstrelProgram::PlacePicker(Picker* picker, QWidget* zone) {
    PlacePickerUnderZone(picker, main_, zone, kPickerDrop);
}

void OstrelProgram::ClosePicker(Picker* picker) {
    // A timer left running could fire on a picker that is already closed, or cut short its next
    // opening.
    picker->Timer()->stop();
    picker->hide();
    if (flags_.OnTop) {
        SetAlwaysOnTop();
    }
    ReturnKeyboardToMainWindow();
}

void OstrelProgram::ToggleAnglePicker() {
    // The comma runs EnsurePickers first and then tests visibility, so the pointer is valid by the
    // time it is read.
    if (EnsurePickers(), anglePicker_->isVisible()) {
        ClosePicker(anglePicker_);
        return;
    }
    PlacePicker(anglePicker_, main_->AngleZone());
    // Row 0 is radians and row 1 degrees, matching ChooseAngleMode. The selection has to be
    // silent: a rowChosen signal from here would lead through ChooseAngleMode back into this
    // method.
    anglePicker_->SelectQuietly(calculator_->Settings().Radians ? 0 : 1);
    anglePicker_->Timer()->start(Picker::kTimeoutMs);
    anglePicker_->show();
    anglePicker_->raise();
}

void OstrelProgram::ToggleDecimalsPicker() {
    if (EnsurePickers(), decimalPicker_->isVisible()) {
        ClosePicker(decimalPicker_);
        return;
    }
    PlacePicker(decimalPicker_, main_->DecimalZone());
    decimalPicker_->Timer()->start(Picker::kTimeoutMs);
    decimalPicker_->show();
    decimalPicker_->raise();
}

void OstrelProgram::ChooseDecimalPlaces(int row) {
    engine::EngineSettings& engineSettings = calculator_->Settings();
    const std::int16_t old = engineSettings.Decimals;
    // The rows run downwards from the largest number of places: with a maximum of 15, row 0 means
    // 15 places and row 13 means 2.
    engineSettings.Decimals = static_cast<std::int16_t>(kMaxDecimals - row);
    ShowDecimalPlaces(engineSettings.Decimals);
    // Choosing the same number again leaves the stack texts alone, as does an UpdateStackOnDecimal
    // other than 1.
    if (engineSettings.Decimals != old && engineSettings.UpdateStackOnDecimal == 1) {
        calculator_->ReformatDecimalItems();
        FlushLargeStackList();
    }
    // The picker is visible while a row is being chosen, so toggling it closes it, stops its timer
    // and returns the keyboard.
    ToggleDecimalsPicker();
}

void OstrelProgram::ChooseAngleMode(int row) {
    calculator_->Settings().Radians = row == 0;
    ShowAngleMode(calculator_->Settings().Radians);
    ToggleAnglePicker();
}

void OstrelProgram::MoveItemToPlaceOne() {
    // The list must match the stack before its selected row is used as an item number; a second
    // flush then shows the new order.
    FlushLargeStackList();
    const int row = SelectedLargeStackRow();
    if (row < 0) {
        return;
    }
    // Engine items are counted from 1, so the third row, index 2, moves item 3. A negative row
    // means that nothing is selected.
    calculator_->MoveItemToTop(row + 1);
    FlushLargeStackList();
}

// ---- Keys ----

bool OstrelProgram::RouteKeyPress(QWidget* receiver, QKeyEvent* event) {
    // The key hook is installed before Start, so a key may arrive while there is no calculator
    // yet.
    if (receiver == nullptr || calculator_ == nullptr) {
        return false;
    }
    // Keys claimed here never reach the engine, and the caller is told with true. They can still
    // change the stack, hence the flush.
    if (windowKeys_->Handle(receiver, event)) {
        FlushLargeStackList();
        return true;
    }
    QWidget* window = receiver->window();
    engine::KeyWindow keyWindow;
    // The engine is told which window the key was pressed in. Keys for other windows, such as a
    // picker or a message box, are left alone.
    if (window == main_) {
        keyWindow = engine::KeyWindow::Main;
    } else if (commands_ != nullptr && window == commands_) {
        keyWindow = engine::KeyWindow::Functions;
    } else if (largeStack_ != nullptr && window == largeStack_) {
        keyWindow = engine::KeyWindow::LargeStack;
    } else {
        return false;
    }
    const KeyDown down = TranslateKeyDown(*event);
    // Key code 0 means that there is no key-down to pass on. The characters follow separately, and
    // one event can bring none or several.
    if (down.KeyCode != 0) {
        calculator_->HandleKeyDown(down.KeyCode, down.ShiftState, keyWindow);
    }
    for (const std::int16_t ch : TranslateKeyChars(*event)) {
        calculator_->HandleKeyChar(ch, keyWindow);
    }
    FlushLargeStackList();
    // False although the engine has seen the key: only windowKeys_ claims a key for itself.
    return false;
}

// ---- The engine's requests ----

void OstrelProgram::SetEntryZoneText(const std::string& text) {
    main_->SetEntryText(QString::fromStdString(text));
}

void OstrelProgram::ShowInputLine(const std::string& line) {
    // A line wider than the zone shows its start, cut at the zone's right edge; a line longer
    // than any zone can show is given to it only as far as it can be seen, so that a key costs
    // the same however long the line has grown. The line is plain ASCII.
    constexpr std::size_t kMostShown = 1024;
    // A line of 5000 characters hands over its first 1024; a shorter one goes whole.
    const std::size_t shown = std::min(line.size(), kMostShown);
    main_->SetEntryText(QString::fromLatin1(line.data(), static_cast<qsizetype>(shown)));
}

void OstrelProgram::SetStackZoneText(const std::string& text) {
    main_->SetStackText(QString::fromStdString(text));
}

// Only takes note of the change, so several changes during one key cost a single refresh. The
// stack is kept by address and must stay alive while the list follows it. The old selection is
// dropped, since its index may now mean another item.
void OstrelProgram::LargeStackChanged(const engine::CalcStack& stack) {
    largeStackSource_ = &stack;
    largeCount_ = stack.Count();
    largeSelected_ = -1;
    rowsDirty_ = true;
}

void OstrelProgram::FlushLargeStackList() {
    // Without a window or a stack the dirty flag stays set, so the refresh is not lost but waits
    // for a later call.
    if (!rowsDirty_ || largeStack_ == nullptr || largeStackSource_ == nullptr) {
        return;
    }
    // Cleared before the update, so that a call arriving here in the middle of it returns at once.
    rowsDirty_ = false;
    LargeStackList* list = largeStack_->List();
    // The view reads the rows it shows from the stack; nothing is made for the others.
    list->Rows()->Follow(*largeStackSource_);
    // Selected only after the list follows the new rows, because the index refers to them.
    if (largeSelected_ >= 0 && largeSelected_ < largeCount_) {
        list->SelectRow(largeSelected_);
    }
}

// Takes an index counted from 0 and ignores one outside the current stack. The choice is
// remembered even when there is no window, and the flush applies it once the window exists.
void OstrelProgram::SelectLargeStackRow(int index) {
    if (index < 0 || index >= largeCount_) {
        return;
    }
    largeSelected_ = index;
    if (largeStack_ == nullptr) {
        return;
    }
    FlushLargeStackList();
    LargeStackList* list = largeStack_->List();
    // Needed although the flush can select too: when no rows have changed, the flush returns
    // without doing anything.
    list->SelectRow(index);
    list->ScrollToRow(index);
}

int OstrelProgram::SelectedLargeStackRow() const {
    if (largeStack_ == nullptr) {
        return largeSelected_;
    }
    // The user may have picked a row with the mouse or the keys of the list.
    const_cast<OstrelProgram*>(this)->FlushLargeStackList();
    return largeStack_->List()->SelectedRow();
}

bool OstrelProgram::IsLargeStackWindowVisible() const {
    return largeStack_ != nullptr && largeStack_->isVisible();
}

void OstrelProgram::ShowAngleMode(bool radians) {
    main_->ShowAngleText(QString::fromStdString(engine::AngleZoneText(radians)),
                         QString::fromStdString(engine::AngleZoneTip(radians)));
}

void OstrelProgram::ShowDecimalPlaces(int decimals) {
    main_->ShowDecimalText(QString::fromStdString(engine::DecimalZoneText(decimals)),
                           QString::fromStdString(engine::DecimalZoneTip(decimals)));
}

void OstrelProgram::StartEntryTimer() {
    // Starting a running QTimer restarts it, so the three seconds count from the latest call.
    entryTimer_->start();
}

void OstrelProgram::StopEntryTimer() {
    entryTimer_->stop();
}

// Rows are counted from 1 here and from 0 in the list. The number is stored first, so a window
// made later can still select it.
void OstrelProgram::SelectFunctionsRow(int row) {
    selectedFunctionRow_ = row;
    if (commands_ != nullptr) {
        commands_->Functions()->setCurrentRow(row - 1);
    }
}

std::string OstrelProgram::ReadClipboardText() {
    // The text is handed over as UTF-8, the encoding toStdString produces.
    return QGuiApplication::clipboard()->text().toStdString();
}

void OstrelProgram::WriteClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
    SayCopied(*main_, QString::fromStdString(text));
}

void OstrelProgram::OpenHelpFile() {
    // fromLocalFile treats the path as plain text, so a blank or a '#' in the program folder's
    // name does not break the URL.
    options_.OpenUrl(
        QUrl::fromLocalFile(QDir(options_.ProgramFolder).filePath(QStringLiteral("Ostrel.pdf"))));
}

void OstrelProgram::OpenWebPage() {
    options_.OpenUrl(QUrl(QStringLiteral(OSTREL_WEB_ADDRESS)));
}

}  // namespace ostrel::desktop

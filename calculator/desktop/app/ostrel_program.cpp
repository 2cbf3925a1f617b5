#include "app/ostrel_program.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <cmath>
#include <cstdio>

#include "accessibility/calculator_speech.h"
#include "accessibility/main_window_accessibility.h"
#include "app/desktop_opener.h"
#include "app/engine_port.h"
#include "app/settings_controls.h"
#include "app/tray_icon.h"
#include "app/window_keys.h"
#include "common/message_box.h"
#include "engine/decimal_separator.h"
#include "settings/program_files.h"
#include "settings/settings_store.h"
#include "skin/skin_set.h"
#include "windows/calculator_windows.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"

#ifndef OSTREL_WEB_ADDRESS
#define OSTREL_WEB_ADDRESS "https://www.ostrel.org/ostrel.php"
#endif

namespace ostrel::desktop {
namespace {

constexpr int kFinishStartLatestMs = 500;

bool AskQuitConfirmation(QWidget* calculator) {
    // Over the calculator when it is shown, so that a calculator kept on top cannot hide it.
    QWidget* parent = calculator != nullptr && calculator->isVisible() ? calculator : nullptr;
    const auto box = MakeMessageBox(QMessageBox::NoIcon, QStringLiteral("Confirmation"),
                                    QStringLiteral("     Quit Ostrel ?    "),
                                    QMessageBox::Yes | QMessageBox::No, parent);
    box->setDefaultButton(QMessageBox::Yes);
    return box->exec() == QMessageBox::Yes;
}

// Applies the lines of the settings file to the windows as they are read.
class WindowsReadTarget : public SettingsReadTarget {
  public:
    WindowsReadTarget(CalculatorWindows& windows, EnginePort& port)
        : windows_(windows), port_(port) {}

    void MoveWindowX(double x) override {
        MainWindow* main = windows_.Main();
        main->move(static_cast<int>(std::lround(x)), main->y());
    }
    void MoveWindowY(double y) override {
        MainWindow* main = windows_.Main();
        main->move(main->x(), static_cast<int>(std::lround(y)));
    }
    void AlwaysOnTopRead(CheckValue value) override {
        if (value == 1) {
            windows_.SetAlwaysOnTop();
        } else {
            windows_.ClearAlwaysOnTop();
        }
    }
    void ShowFunctionWindowRead(CheckValue value) override {
        windows_.SetFunctionsWindowOpen(value == 1);
    }
    void TransparencyRead(std::int16_t alpha) override { windows_.Main()->ApplyOpacity(alpha); }
    void DecimalsRead(std::int16_t decimals) override { port_.ShowDecimalPlaces(decimals); }
    void RadiansRead(bool radians) override { port_.ShowAngleMode(radians); }

  private:
    CalculatorWindows& windows_;
    EnginePort& port_;
};

void ShowSettingsNotice(QWidget* calculator, const QString& text) {
    const auto box = MakeMessageBox(QMessageBox::Warning, QStringLiteral("Ostrel"), text,
                                    QMessageBox::Ok, calculator);
    box->exec();
}

}  // namespace

OstrelProgram::OstrelProgram(Options options)
    : options_(std::move(options)),
      settingsFile_(
          options_.SettingsFolder.isEmpty() ? options_.ProgramFolder : options_.SettingsFolder,
          options_.UserSettingsFolder),
      trayHandler_([this] { ShowAllWindows(); },
                   [this] {
                       if (tray_ != nullptr) {
                           tray_->OpenMenu();
                       }
                   }) {
    if (!options_.ConfirmQuit) {
        options_.ConfirmQuit = [this] {
            return AskQuitConfirmation(windows_ != nullptr ? windows_->Main() : nullptr);
        };
    }
    if (!options_.EndProgram) {
        options_.EndProgram = [] { QCoreApplication::quit(); };
    }
    if (!options_.OpenUrl) {
        options_.OpenUrl = [this](const QUrl& url, std::function<void()> failed) {
            OpenWithDesktop(url, this, std::move(failed));
        };
    }
    if (!options_.TellSettingsNotice) {
        // The calculator is hidden by then: the box stands on its own.
        options_.TellSettingsNotice = [](const QString& text) {
            ShowSettingsNotice(nullptr, text);
        };
    }
}

OstrelProgram::~OstrelProgram() {
    // The engine talks to the windows until it is gone.
    port_.reset();
    windows_.reset();
}

void OstrelProgram::Start() {
    windows_ = std::make_unique<CalculatorWindows>();
    port_ = std::make_unique<EnginePort>(*windows_, engine::LocaleDecimalSeparator());
    settings_ = std::make_unique<SettingsStore>(settingsFile_, port_->Calculator().Settings());
    skins_ = std::make_unique<SkinSet>(
        options_.SkinsFolders.isEmpty()
            ? QStringList{QDir(options_.ProgramFolder).filePath(QStringLiteral("skins"))}
            : options_.SkinsFolders);
    WireMainWindow();
    windowKeys_ = new WindowKeys(*this);
    ConnectCalculatorSpeech(*windows_->Main(), port_->Calculator());
    connect(windows_.get(), &CalculatorWindows::functionsWindowMade, this,
            &OstrelProgram::PrepareFunctionsWindow);
    connect(windows_.get(), &CalculatorWindows::largeStackWindowMade, this,
            &OstrelProgram::PrepareLargeStackWindow);
    connect(windows_.get(), &CalculatorWindows::functionsWindowOpening, this, [this] {
        windows_->Functions()->ReadSkinsFolders(skins_->Folders());
        RefreshSettingsControls();
    });
    connect(windows_.get(), &CalculatorWindows::functionsWindowClosed, this,
            [this] { WriteSettings(); });
    connect(windows_.get(), &CalculatorWindows::largeStackWindowOpening, port_.get(),
            &EnginePort::FlushLargeStackList);
    connect(windows_.get(), &CalculatorWindows::decimalPlacesChosen, this,
            &OstrelProgram::ChooseDecimalPlaces);
    connect(windows_.get(), &CalculatorWindows::angleModeChosen, this,
            &OstrelProgram::ChooseAngleMode);

    // The initial state, in the order the rest relies on. The Functions and Settings window
    // and the tray icon come right after the calculator is on screen: they are the slowest
    // part of starting, and nothing before that needs them.
    ApplyTransparency(255);
    windows_->SetAlwaysOnTop();
    port_->ShowState();

    // A first start without a settings file opens the calculator in the middle of the screen.
    MainWindow* main = windows_->Main();
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        main->move(area.center() - QPoint(131, 94));
    }
    ResetToDefaultSkin();
    settingsFile_.RemoveStaleTemporaries();
    WindowsReadTarget target(*windows_, *port_);
    settings_->Read(target);
    const std::string& skinFile = settings_->Program().SkinFile;
    if (skinFile != "default" && !skinFile.empty()) {
        LoadSkinDescription();
    }
    windows_->FitMainWindowOnScreen(skins_->Picture().isNull()
                                        ? main->size()
                                        : skins_->Picture().deviceIndependentSize().toSize());
    ApplySkin();
    if (settings_->Program().HideWindows == 1) {
        windows_->HideAllWindows();
    } else {
        ShowAllWindows();
    }
    // The rest is made once the calculator is on screen; the queued call lets the window
    // system receive the drawn window first. A calculator that starts hidden, or a window
    // system that never asks for a drawing, gets it a moment later all the same.
    if (main->isVisible()) {
        connect(main, &MainWindow::firstPainted, this, &OstrelProgram::FinishStart,
                static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
        QTimer::singleShot(kFinishStartLatestMs, this, &OstrelProgram::FinishStart);
    } else {
        QTimer::singleShot(0, this, &OstrelProgram::FinishStart);
    }
}

void OstrelProgram::FinishStart() {
    if (startFinished_) {
        return;
    }
    startFinished_ = true;
    // Decoding the icon costs more than anything else of start-up; the borderless calculator
    // shows none, so the windows that do get it now.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/calculator/ostrel.png")));
    windows_->Functions();
    windows_->LargeStack();
    BuildTray();
}

void OstrelProgram::PrepareFunctionsWindow(FunctionsWindow* window) {
    QStringList descriptions;
    for (const engine::CommandRow& row : engine::Calculator::CommandTableRows()) {
        descriptions << QString::fromStdString(std::string(row.Description));
    }
    window->List()->SetRows(descriptions);
    port_->AttachFunctionsList(window->List());
    window->ReadSkinsFolders(skins_->Folders());
    RefreshSettingsControls();

    connect(window->List(), &FunctionsList::runRow, this, [this](int row) {
        port_->RunListRow(row);
        const auto rows = engine::Calculator::CommandTableRows();
        if (row >= 1 && row <= static_cast<int>(rows.size())) {
            SayFunctionRun(*windows_->Main(),
                           QString::fromStdString(std::string(rows[row - 1].Description)));
        }
    });
    connect(window->ChangeSkinButton(), &QPushButton::clicked, this, [this] { ChangeSkin(); });
    connect(window->DefaultSkinButton(), &QPushButton::clicked, this, [this] { SetDefaultSkin(); });
    connect(window->TransparencyBar(), &QScrollBar::valueChanged, this, [this](int value) {
        settings_->Program().Transparency = static_cast<std::int16_t>(value);
        ApplyTransparency(value);
    });
    connect(window->HelpButton(), &QPushButton::clicked, this, [this] { OpenHelpFile(); });
    connect(window->WebPageButton(), &QPushButton::clicked, this, [this] { OpenWebPage(); });
    ConnectCheckBoxes(*window, *settings_);
}

void OstrelProgram::PrepareLargeStackWindow(LargeStackWindow* window) {
    connect(window, &LargeStackWindow::rowDoubleClicked, port_.get(),
            [this](int) { port_->MoveSelectedItemToPlaceOne(); });
    AnnounceSelectedItem(*windows_->Main(), window->List());
    port_->AttachLargeStackList(window->List());
}

void OstrelProgram::BuildTray() {
    tray_ = new TrayIcon(options_.UseTray, this);
    connect(tray_, &TrayIcon::message, this, &OstrelProgram::HandleTrayMessage);
    connect(tray_, &TrayIcon::showCalcChosen, this, [this] { ShowAllWindows(); });
    connect(tray_, &TrayIcon::functionsChosen, this,
            [this] { windows_->ShowFunctionsWindowFromTray(); });
    connect(tray_, &TrayIcon::largeStackChosen, this,
            [this] { windows_->ShowLargeStackWindowFromTray(); });
    connect(tray_, &TrayIcon::quitChosen, this, [this] { QuitProgram(); });
}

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
    MainWindow* main = windows_->Main();
    CalculatorWindows* windows = windows_.get();
    connect(main, &MainWindow::functionsZoneClicked, windows,
            &CalculatorWindows::ToggleFunctionsWindow);
    connect(main, &MainWindow::largeStackZoneClicked, windows,
            &CalculatorWindows::ToggleLargeStackWindow);
    connect(main, &MainWindow::stackZoneDoubleClicked, windows,
            &CalculatorWindows::ToggleLargeStackWindow);
    connect(main, &MainWindow::angleZoneClicked, this, &OstrelProgram::ToggleAnglePicker);
    connect(main, &MainWindow::decimalZoneClicked, windows,
            &CalculatorWindows::ToggleDecimalsPicker);
    connect(main, &MainWindow::onTopZoneClicked, this, [this] {
        if (windows_->Flags().OnTop) {
            windows_->ClearAlwaysOnTop();
        } else {
            windows_->SetAlwaysOnTop();
        }
    });
    connect(main, &MainWindow::quitZoneClicked, this, [this] {
        if (settings_->Program().QuitOnHide == 1) {
            QuitProgram();
        } else {
            SayWindowsHidden(*windows_->Main());
            windows_->HideAllWindows();
        }
    });
}

void OstrelProgram::RefreshSettingsControls() {
    FunctionsWindow* window = windows_->FunctionsIfMade();
    if (window == nullptr) {
        return;
    }
    {
        const QSignalBlocker blocker(window->TransparencyBar());
        window->TransparencyBar()->setValue(settings_->Program().Transparency);
    }
    ShowCheckBoxValues(*window, *settings_);
}

// ---- Showing, hiding and quitting ----

void OstrelProgram::ShowAllWindows() {
    windows_->ShowAllWindows();
}

void OstrelProgram::QuitProgram() {
    if (settings_->Program().ConfirmQuit == 1 && !options_.ConfirmQuit()) {
        return;
    }
    EndProgram(true);
}

void OstrelProgram::EndProgramNow() {
    EndProgram(false);
}

void OstrelProgram::EndProgram(bool userQuits) {
    windows_->HideAllWindows();
    WriteSettings();
    // Ended by the session or the system, no box could wait for an answer: the notice goes to
    // the session's log instead.
    if (const QString notice = settingsFile_.TakeNotice(); !notice.isEmpty()) {
        if (userQuits) {
            options_.TellSettingsNotice(notice);
        } else {
            std::fprintf(stderr, "Ostrel: %s\n", qPrintable(notice.simplified()));
        }
    }
    if (tray_ != nullptr) {
        tray_->Remove();
    }
    options_.EndProgram();
}

bool OstrelProgram::WriteSettings() {
    const MainWindow* main = windows_->Main();
    // A failed write leaves the old file as it was; the values stay in memory for the next try.
    return settings_->Write(main->x(), main->y());
}

// ---- Pickers ----

void OstrelProgram::ToggleAnglePicker() {
    windows_->ToggleAnglePicker(port_->Calculator().Settings().Radians);
}

void OstrelProgram::ChooseDecimalPlaces(int row) {
    port_->SetDecimalPlaces(static_cast<std::int16_t>(kMaxDecimals - row));
    windows_->ToggleDecimalsPicker();
}

void OstrelProgram::ChooseAngleMode(int row) {
    port_->SetRadians(row == 0);
    ToggleAnglePicker();
}

// ---- Skins ----

void OstrelProgram::ApplyTransparency(int alpha) {
    windows_->Main()->ApplyOpacity(alpha);
}

void OstrelProgram::ResetToDefaultSkin() {
    settings_->Program().SkinFile = "default";
    skins_->ResetToDefault(windows_->Main()->devicePixelRatioF());
    windows_->Main()->ResetZoneGeometry();
}

void OstrelProgram::LoadSkinDescription() {
    skins_->Load(FromSettingsText(settings_->Program().SkinFile),
                 windows_->Main()->devicePixelRatioF());
}

void OstrelProgram::ApplySkin(bool takeKeyboard) {
    MainWindow* main = windows_->Main();
    main->ApplySkin(skins_->Picture(), skins_->Description());
    ApplyTransparency(settings_->Program().Transparency);
    main->raise();
    if (takeKeyboard) {
        main->activateWindow();
    }
}

void OstrelProgram::ChangeSkin() {
    FunctionsWindow* window = windows_->Functions();
    QListWidgetItem* item = window->SkinList()->currentItem();
    if (item == nullptr || !item->isSelected()) {
        SayNoSkinSelected(*windows_->Main());
        return;
    }
    const QString path = window->SkinPath(item->text());
    if (path.isEmpty() || !IsStorableFileName(path)) {
        return;
    }
    settings_->Program().SkinFile = QFile::encodeName(path).toStdString();
    LoadSkinDescription();
    // The keyboard stays on the button that was pressed, in the window still open.
    ApplySkin(false);
    SaySkinApplied(*windows_->Main(), item->text());
}

void OstrelProgram::SetDefaultSkin() {
    ResetToDefaultSkin();
    ApplySkin(false);
    SaySkinApplied(*windows_->Main(), QStringLiteral("default"));
}

// ---- Keys, help and the web page ----

bool OstrelProgram::RouteKeyPress(QWidget* receiver, QKeyEvent* event) {
    if (receiver == nullptr || windows_ == nullptr || port_ == nullptr) {
        return false;
    }
    if (windowKeys_->Handle(receiver, event)) {
        port_->FlushLargeStackList();
        return true;
    }
    if (const std::optional<engine::KeyWindow> window = windows_->KeyWindowOf(receiver)) {
        SayKeyWithoutEffect(*windows_->Main(), port_->Calculator(), *event);
        port_->HandleKey(*event, *window);
    }
    return false;
}

void OstrelProgram::OpenHelpFile() {
    // Nothing shows on screen when no viewer opens the file; a screen reader says so.
    options_.OpenUrl(QUrl::fromLocalFile(
                         options_.HelpFile.isEmpty()
                             ? QDir(options_.ProgramFolder).filePath(QStringLiteral("Ostrel.pdf"))
                             : options_.HelpFile),
                     [this] {
                         SayNotOpened(*windows_->Main(),
                                      QStringLiteral("no viewer opened the help file"));
                     });
}

void OstrelProgram::OpenWebPage() {
    options_.OpenUrl(QUrl(QStringLiteral(OSTREL_WEB_ADDRESS)), [this] {
        SayNotOpened(*windows_->Main(), QStringLiteral("no web browser opened the web page"));
    });
}

}  // namespace ostrel::desktop

#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "app/engine_port.h"
#include "app/tray_messages.h"
#include "settings/settings_file.h"
#include "settings/settings_store.h"
#include "skin/skin_set.h"
#include "windows/calculator_windows.h"

class QKeyEvent;
class QMenu;
class QSystemTrayIcon;
class QUrl;
class QWidget;

namespace ostrel::desktop {

class FunctionsWindow;
class LargeStackWindow;
class TrayIcon;
class WindowKeys;

// The calculator program: makes the engine's port, the windows, the settings store, the skin set
// and the tray icon, joins them together, and runs start-up and quitting.
class OstrelProgram : public QObject {
    Q_OBJECT
  public:
    struct Options {
        QString ProgramFolder;       // holds "skins", "Ostrel.pdf" and, when writable, the settings
        QString UserSettingsFolder;  // the settings' place when the program folder is read-only
        // A program installed system-wide keeps nothing beside itself: its settings only in the
        // user's folder, its skins and manual elsewhere. Empty: the program folder's.
        QString SettingsFolder;    // where the settings are sought before the user's folder
        QStringList SkinsFolders;  // the earlier folder's skin wins on the same name
        QString HelpFile;
        bool UseTray = true;
        // Asks "Quit Ostrel ?"; the default shows the message box.
        std::function<bool()> ConfirmQuit;
        // Ends the process; the default leaves the event loop.
        std::function<void()> EndProgram;
        // Opens a file or an address with the desktop's viewer; the function given runs when no
        // viewer took it.
        std::function<void(const QUrl&, std::function<void()>)> OpenUrl;
        // Tells the user, as the program quits, what became of the settings file when that is
        // not simply saved; the default shows a message box.
        std::function<void(const QString&)> TellSettingsNotice;
    };

    explicit OstrelProgram(Options options);
    ~OstrelProgram() override;

    // The whole start-up, ending with the calculator shown or hidden in the tray.
    void Start();
    bool StartFinished() const { return startFinished_; }

    void ShowAllWindows();
    void QuitProgram();
    // The session or the system ends the program: the quit sequence without its question, so
    // that the settings are kept.
    void EndProgramNow();
    bool WriteSettings();

    // Opens the angle picker on the angle unit in use, or closes it.
    void ToggleAnglePicker();
    // A row of the decimal picker chosen: 15 - row decimal places.
    void ChooseDecimalPlaces(int row);
    // The "Default skin" button of the Functions and Settings window.
    void SetDefaultSkin();

    // A key pressed in a window of the calculator: a window key (F5 to F9, Ctrl-Q, ...) or a key
    // for the interpreter in one of the three key-taking windows. True when the key was a
    // window key, which must go no further.
    bool RouteKeyPress(QWidget* receiver, QKeyEvent* event);
    void HandleTrayMessage(int message);

    // The parts, for tests and benchmarks.
    CalculatorWindows& Windows() { return *windows_; }
    EnginePort& Port() { return *port_; }
    SettingsStore& Settings() { return *settings_; }
    const SkinSet& Skins() const { return *skins_; }
    QSystemTrayIcon* Tray() const;
    QMenu* TrayMenu() const;

  private:
    // The windows and the tray icon made right after the calculator is first shown.
    void FinishStart();
    void EndProgram(bool userQuits);
    // A row of the angle picker chosen: radians, then degrees.
    void ChooseAngleMode(int row);
    // The "Change skin" button: the skin selected in the list.
    void ChangeSkin();
    void BuildTray();
    void WireMainWindow();
    void PrepareFunctionsWindow(FunctionsWindow* window);
    void PrepareLargeStackWindow(LargeStackWindow* window);
    void RefreshSettingsControls();
    void ApplyTransparency(int alpha);
    void ResetToDefaultSkin();
    void LoadSkinDescription();
    void ApplySkin(bool takeKeyboard = true);
    void OpenHelpFile();
    void OpenWebPage();

    Options options_;
    SettingsFile settingsFile_;
    std::unique_ptr<CalculatorWindows> windows_;
    std::unique_ptr<EnginePort> port_;
    std::unique_ptr<SettingsStore> settings_;
    std::unique_ptr<SkinSet> skins_;
    TrayIcon* tray_ = nullptr;
    WindowKeys* windowKeys_ = nullptr;
    TrayMessageHandler trayHandler_;
    bool startFinished_ = false;
};

}  // namespace ostrel::desktop

#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "calc_settings.h"
#include "engine/calculator.h"
#include "engine/window_port.h"
#include "settings_store.h"
#include "skin_description.h"
#include "tray_messages.h"

class QKeyEvent;
class QMenu;
class QAction;
class QSystemTrayIcon;
class QWidget;

namespace ostrel::desktop {

class CommandsWindow;
class LargeStackWindow;
class MainWindow;
class Picker;
class TrayIcon;
class WindowKeys;

// The calculator program: start-up, the windows and what joins them to the engine, the
// settings file, the skins, the tray icon and quitting.
class OstrelProgram : public QObject, public engine::WindowPort {
    Q_OBJECT
  public:
    struct Options {
        QString ProgramFolder;       // holds "skins", "Ostrel.pdf" and, when writable, the settings
        QString UserSettingsFolder;  // the settings' place when the program folder is read-only
        bool UseTray = true;
        // Asks "Quit Ostrel ?"; the default shows the message box.
        std::function<bool()> ConfirmQuit;
        // Ends the process; the default leaves the event loop.
        std::function<void()> EndProgram;
        // Opens a file or an address with the desktop's viewer.
        std::function<void(const QUrl&)> OpenUrl;
        // Tells the user, as the program quits, what became of the settings file when that is
        // not simply saved; the default shows a message box.
        std::function<void(const QString&)> TellSettingsNotice;
    };

    explicit OstrelProgram(Options options);
    ~OstrelProgram() override;

    // The whole start-up, ending with the calculator shown or hidden in the tray.
    void Start();
    // The windows and the tray icon made right after the calculator is first shown.
    void FinishStart();
    bool StartFinished() const { return startFinished_; }

    // Window operations.
    void ShowAllWindows();
    void HideAllWindows();
    void QuitProgram();
    // The session or the system ends the program: the quit sequence without its question, so
    // that the settings are kept.
    void EndProgramNow();
    void ToggleAnglePicker();
    void ToggleDecimalsPicker();
    void SetAlwaysOnTop();
    void ClearAlwaysOnTop();
    void ApplyTransparency(int alpha);
    void ShowFunctionsWindowFromTray();
    void ShowLargeStackWindowFromTray();

    // Skins.
    void ResetToDefaultSkin();
    void LoadSkinDescription();
    void ApplySkin();
    void ChangeSkin();
    void SetDefaultSkin();

    // Settings file.
    void ReadSettings();
    bool WriteSettings();
    CalcSettings CurrentSettings() const;
    const QString& SettingsWritePath() const { return settingsStore_.WritePath(); }

    // Pickers and the large stack list.
    void ChooseDecimalPlaces(int row);
    void ChooseAngleMode(int row);
    void MoveItemToPlaceOne();

    // A key pressed in a window of the calculator: a window key (F5 to F9, Ctrl-Q, ...) or a key
    // for the interpreter in one of the three key-taking windows. True when the key was a
    // window key, which must go no further.
    bool RouteKeyPress(QWidget* receiver, QKeyEvent* event);
    void HandleTrayMessage(int message);

    // engine::WindowPort
    void SetEntryZoneText(const std::string& text) override;
    void ShowInputLine(const std::string& line) override;
    void SetStackZoneText(const std::string& text) override;
    void LargeStackChanged(const engine::CalcStack& stack) override;
    void SelectLargeStackRow(int index) override;
    int SelectedLargeStackRow() const override;
    bool IsLargeStackWindowVisible() const override;
    void ToggleFunctionsWindow() override;
    void ToggleLargeStackWindow() override;
    void ShowAngleMode(bool radians) override;
    void ShowDecimalPlaces(int decimals) override;
    void StartEntryTimer() override;
    void StopEntryTimer() override;
    void SelectFunctionsRow(int row) override;
    std::string ReadClipboardText() override;
    void WriteClipboardText(const std::string& text) override;

    // For tests and benchmarks.
    engine::Calculator& Calculator() { return *calculator_; }
    MainWindow* Main() const { return main_; }
    // The Functions and Settings window, made on first use.
    CommandsWindow* Commands() { return EnsureCommandsWindow(); }
    // The large stack window and the pickers, made on first use.
    LargeStackWindow* LargeStack() { return EnsureLargeStackWindow(); }
    Picker* DecimalPicker() {
        EnsurePickers();
        return decimalPicker_;
    }
    Picker* AnglePicker() {
        EnsurePickers();
        return anglePicker_;
    }
    QTimer* EntryTimer() const { return entryTimer_; }
    QSystemTrayIcon* Tray() const;
    QMenu* TrayMenu() const;
    const WindowFlags& Flags() const { return flags_; }
    const SkinDescription& Skin() const { return skin_; }
    CalcSettings& Settings() { return settings_; }
    QString SkinsFolder() const;
    // Brings the large stack list up to date with the stack.
    void FlushLargeStackList();

  private:
    class ReadTarget;

    void EndProgram(bool userQuits);
    void BuildTray();
    CommandsWindow* EnsureCommandsWindow();
    void WireMainWindow();
    void WireCommandsWindow();
    LargeStackWindow* EnsureLargeStackWindow();
    void EnsurePickers();
    void RefreshSettingsControls();
    void PlacePicker(Picker* picker, QWidget* zone);
    void ClosePicker(Picker* picker);
    void KeepMainWindowOnScreen();
    void ReturnKeyboardToMainWindow();
    void SetOnTopHint(QWidget* window, bool on);
    void OpenHelpFile();
    void OpenWebPage();

    Options options_;
    CalcSettings settings_;
    WindowFlags flags_;
    SkinDescription skin_;
    QImage skinPicture_;
    QImage builtInPicture_;
    // The bitmap named by the last description that named one; empty when that name was refused.
    std::optional<std::filesystem::path> skinBitmapPath_;
    SettingsStore settingsStore_;

    MainWindow* main_ = nullptr;
    CommandsWindow* commands_ = nullptr;
    LargeStackWindow* largeStack_ = nullptr;
    Picker* decimalPicker_ = nullptr;
    Picker* anglePicker_ = nullptr;
    QTimer* entryTimer_ = nullptr;
    TrayIcon* tray_ = nullptr;
    WindowKeys* windowKeys_ = nullptr;
    TrayMessageHandler trayHandler_;
    std::unique_ptr<engine::Calculator> calculator_;

    int selectedFunctionRow_ = 0;
    bool startFinished_ = false;
    // The large stack list's state, kept whether or not its window exists yet.
    const engine::CalcStack* largeStackSource_ = nullptr;
    int largeCount_ = 0;
    int largeSelected_ = -1;
    bool rowsDirty_ = false;
};

}  // namespace ostrel::desktop

#pragma once

#include <QObject>
#include <QSize>
#include <optional>

#include "engine/calculator.h"
#include "files/calc_settings.h"

class QWidget;

namespace ostrel::desktop {

class FunctionsWindow;
class LargeStackWindow;
class MainWindow;
class Picker;

// The calculator's windows and their run-time state: the main window, the Functions and Settings
// window, the large stack window and the two pickers (all but the main window made on first
// use), which of them come back with the calculator, and whether it stays on top.
class CalculatorWindows : public QObject {
    Q_OBJECT
  public:
    explicit CalculatorWindows(QObject* parent = nullptr);
    ~CalculatorWindows() override;

    MainWindow* Main() const { return main_; }
    FunctionsWindow* Functions();
    LargeStackWindow* LargeStack();
    Picker* DecimalPicker();
    Picker* AnglePicker();
    // The windows made so far; nullptr before their first use.
    FunctionsWindow* FunctionsIfMade() const { return functions_; }
    LargeStackWindow* LargeStackIfMade() const { return largeStack_; }

    const WindowFlags& Flags() const { return flags_; }
    void SetFunctionsWindowOpen(bool open) { flags_.FunctionsWindowOpen = open; }
    void SetLargeStackWindowOpen(bool open) { flags_.LargeStackWindowOpen = open; }

    void ShowAllWindows();
    void HideAllWindows();
    void ToggleFunctionsWindow();
    void ToggleLargeStackWindow();
    void ShowFunctionsWindowFromTray();
    void ShowLargeStackWindowFromTray();
    // Opens the angle picker with the mode now in use selected, or closes it.
    void ToggleAnglePicker(bool radians);
    void ToggleDecimalsPicker();
    // The open picker that the window system gives no keyboard of its own (a popup on
    // Wayland), the one opened last when both are open; nullptr when none. The window with the
    // keyboard hands it its keys.
    Picker* PickerWithoutKeyboard() const;
    void SetAlwaysOnTop();
    void ClearAlwaysOnTop();
    // A place saved on a screen that is gone, or at another scale, would leave the frameless
    // calculator out of reach: a main window of that size is moved in as little as needed to
    // lie whole on a screen (screen_fit.h).
    void FitMainWindowOnScreen(QSize windowSize);

    // Which of the three key-taking windows holds the widget, if any.
    std::optional<engine::KeyWindow> KeyWindowOf(const QWidget* widget) const;

  signals:
    // Made on first use; the program fills and wires them before they are shown.
    void functionsWindowMade(FunctionsWindow* window);
    void largeStackWindowMade(LargeStackWindow* window);
    // The Functions and Settings window is about to be shown, or was hidden through its toggle.
    void functionsWindowOpening();
    void functionsWindowClosed();
    void largeStackWindowOpening();
    // A picker was shown.
    void pickerOpened(Picker* picker);
    void decimalPlacesChosen(int row);
    void angleModeChosen(int row);

  private:
    void MakePickers();
    // Without a window manager nothing else would give the keyboard back to the main window.
    void ReturnKeyboardToMainWindow();
    void ClosePicker(Picker* picker);
    // Before a window is shown: its first place (the Functions and Settings window at the
    // screen's top-left corner, the large stack beside the calculator), then moved in whole
    // onto a screen.
    void PlaceFunctionsWindow();
    void PlaceLargeStackWindow();
    void OpenPicker(Picker* picker);

    WindowFlags flags_;
    MainWindow* main_;
    FunctionsWindow* functions_ = nullptr;
    LargeStackWindow* largeStack_ = nullptr;
    Picker* decimalPicker_ = nullptr;
    Picker* anglePicker_ = nullptr;
    bool functionsPlaced_ = false;
    bool largeStackPlaced_ = false;
    Picker* lastOpenedPicker_ = nullptr;
};

}  // namespace ostrel::desktop

#pragma once

#include <QObject>

class QKeyEvent;
class QWidget;

namespace ostrel::desktop {

class OstrelProgram;

// The calculator's window keys, beside the key map of the key interpreter: each gives the
// keyboard what only a click did (a zone, a picker, a double click, the tray menu). None of them
// is a key that the interpreter acts on: F5 to F9, F12, Ctrl-Q, the Menu key and Shift-F10, Alt-F4,
// and Escape in the windows that the interpreter does not serve.
enum class WindowCommand {
    None,
    AnglePicker,     // F5: the angle zone's click
    DecimalPicker,   // F6: the decimal zone's click
    AlwaysOnTop,     // F7: the always-on-top zone's click
    MoveToPlaceOne,  // F8: a double click on the selected row of the large stack
    HideZone,        // F9: the hide zone's click (hides, or quits when set to)
    RepeatChanges,   // F12: says the last change again, older ones at each press
    Quit,            // Ctrl-Q, and Alt-F4 in the main window
    OpenMenu,        // Menu, Shift-F10: the tray menu, at the main window
    CloseWindow,     // Alt-F4 in another window; Escape in a picker
};

enum class KeyWindowKind { Main, Functions, LargeStack, Picker, Other };

WindowCommand WindowCommandFor(const QKeyEvent& event, KeyWindowKind window);

// Runs the window keys of the program's windows before the interpreter sees them.
class WindowKeys : public QObject {
    Q_OBJECT
  public:
    explicit WindowKeys(OstrelProgram& program);

    // True when the key was a window key and must go no further.
    bool Handle(QWidget* receiver, QKeyEvent* event);

  protected:
    // The window manager's close of the main window (Alt-F4 under a window manager) quits, as
    // it does in other programs, instead of leaving the program running without a window.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    KeyWindowKind KindOf(const QWidget* window);
    void Run(WindowCommand command, QWidget* window);

    OstrelProgram& program_;
};

}  // namespace ostrel::desktop

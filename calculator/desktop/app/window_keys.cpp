/*
 * Turns key presses in the calculator's windows into commands and runs them, and turns a close of
 * the main window into a quit. Handle finds the kind of the receiver's window, gives keys to a
 * picker that lacks the keyboard, then asks WindowCommandFor, which looks at nothing but its
 * arguments, and passes a command on to Run. A false result leaves the key to its normal receiver,
 * even where Handle has already acted on it. Quits are posted to the event loop, so they start
 * after the current event is done.
 */
#include "app/window_keys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "accessibility/main_window_accessibility.h"
#include "accessibility/zone_announcer.h"
#include "app/ostrel_program.h"
#include "files/calc_settings.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/pickers.h"

namespace ostrel::desktop {

WindowCommand WindowCommandFor(const QKeyEvent& event, KeyWindowKind window) {
    if (window == KeyWindowKind::Other) {
        return WindowCommand::None;
    }
    // Keypad, group-switch and Meta flags are dropped before the exact comparisons below, so
    // Meta-F5 counts as plain F5, while Ctrl-F5 does not.
    const Qt::KeyboardModifiers mods =
        event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    const int key = event.key();
    if (key == Qt::Key_F4 && mods == Qt::AltModifier) {
        return window == KeyWindowKind::Main ? WindowCommand::Quit : WindowCommand::CloseWindow;
    }
    // Pickers leave here: beyond Alt-F4 they know just Escape, with whatever modifiers, and F5 or
    // Ctrl-Q pressed in one gives None.
    if (window == KeyWindowKind::Picker) {
        return key == Qt::Key_Escape ? WindowCommand::CloseWindow : WindowCommand::None;
    }
    if (key == Qt::Key_Q && mods == Qt::ControlModifier) {
        return WindowCommand::Quit;
    }
    // Tested before the modifier check, which would reject Shift-F10. The Menu key counts whatever
    // modifiers are held.
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && mods == Qt::ShiftModifier)) {
        return WindowCommand::OpenMenu;
    }
    if (mods != Qt::NoModifier) {
        return WindowCommand::None;
    }
    switch (key) {
        case Qt::Key_F5:
            return WindowCommand::AnglePicker;
        case Qt::Key_F6:
            return WindowCommand::DecimalPicker;
        case Qt::Key_F7:
            return WindowCommand::AlwaysOnTop;
        case Qt::Key_F8:
            return WindowCommand::MoveToPlaceOne;
        case Qt::Key_F9:
            return WindowCommand::HideZone;
        case Qt::Key_F12:
            return WindowCommand::RepeatChanges;
        default:
            return WindowCommand::None;
    }
}

// The program must already have its main window, as the filter is installed on it at once. As a
// child of the program, this object does not outlive it.
WindowKeys::WindowKeys(OstrelProgram& program) : QObject(&program), program_(program) {
    program_.Windows().Main()->installEventFilter(this);
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event) {
    // A close that comes while the session is being saved is left to Qt's ordinary handling.
    if (event->type() == QEvent::Close && watched == program_.Windows().Main() &&
        !qApp->isSavingSession()) {
        // The window stays open until the quit has been decided, and returning true keeps the
        // event from the window's own close handler.
        event->ignore();
        QTimer::singleShot(0, &program_, [this] { program_.QuitProgram(); });
        return true;
    }
    return QObject::eventFilter(watched, event);
}

KeyWindowKind WindowKeys::KindOf(const QWidget* window) {
    // By type, so that no window is made here before its first use.
    if (window == program_.Windows().Main()) {
        return KeyWindowKind::Main;
    }
    if (qobject_cast<const FunctionsWindow*>(window) != nullptr) {
        return KeyWindowKind::Functions;
    }
    if (qobject_cast<const LargeStackWindow*>(window) != nullptr) {
        return KeyWindowKind::LargeStack;
    }
    if (qobject_cast<const Picker*>(window) != nullptr) {
        return KeyWindowKind::Picker;
    }
    return KeyWindowKind::Other;
}

bool WindowKeys::Handle(QWidget* receiver, QKeyEvent* event) {
    QWidget* window = receiver->window();
    const KeyWindowKind kind = KindOf(window);
    // Pickers are not in this test, so an event sent on to a picker's list is not redirected again
    // if it passes through here a second time.
    if (kind == KeyWindowKind::Main || kind == KeyWindowKind::Functions ||
        kind == KeyWindowKind::LargeStack) {
        if (Picker* picker = program_.Windows().PickerWithoutKeyboard()) {
            // The keyboard stayed with another window: every key is the picker's, as where the
            // picker has the keyboard, so that a key meant for it never reaches the stack.
            QCoreApplication::sendEvent(picker->List(), event);
            return true;
        }
    }
    // The kind is tested first, so Functions() is asked only when that window exists. A blank
    // typed in another control of the window is not taken.
    if (kind == KeyWindowKind::Functions && event->key() == Qt::Key_Space &&
        event->modifiers() == Qt::NoModifier &&
        receiver == program_.Windows().Functions()->List()) {
        // A list's own key for its selected row; the interpreter ignores blanks.
        program_.Windows().Functions()->List()->RunCurrentRow();
        return true;
    }
    const WindowCommand command = WindowCommandFor(*event, kind);
    if (command != WindowCommand::None) {
        Run(command, window);
        return true;
    }
    // The cast holds because KindOf found the type with qobject_cast. The key itself still goes on
    // to the picker, which is why the result is false.
    if (kind == KeyWindowKind::Picker) {
        // Any other key is the user at work in the picker: its 10 seconds start again.
        static_cast<Picker*>(window)->StartTimer();
        return false;
    }
    // Escape is acted on but not consumed: the code falls through to the final false, so the
    // interpreter still gets the key.
    if (kind != KeyWindowKind::Other && event->key() == Qt::Key_Escape &&
        event->modifiers() == Qt::NoModifier) {
        // Read now, before the interpreter handles this Escape and may change the state. During an
        // entry, Escape neither repeats the selection nor closes the functions window; a later one
        // pressed in the Idle state does.
        const bool typing = program_.Port().Calculator().Mode().State != engine::EntryState::Idle;
        // The selected item is said first, from the window that has the keyboard, so that it is
        // said once, before the keyboard goes back to the main window.
        if (!typing && program_.Port().Calculator().Stack().Count() > 0) {
            if (ZoneAnnouncer* announcer = AnnouncerOf(*program_.Windows().Main())) {
                announcer->RepeatSelection();
            }
        }
        if (kind == KeyWindowKind::Functions && !typing) {
            // After the interpreter's own Escape, which selects the top item.
            QTimer::singleShot(0, &program_, [this] {
                // Checked when the timer fires, not when it is set: if the window was closed in
                // between, the toggle would open it again.
                if (program_.Windows().Functions()->isVisible()) {
                    program_.Windows().ToggleFunctionsWindow();
                }
            });
        }
    }
    return false;
}

void WindowKeys::Run(WindowCommand command, QWidget* window) {
    MainWindow* main = program_.Windows().Main();
    switch (command) {
        case WindowCommand::AnglePicker:
        case WindowCommand::DecimalPicker: {
            Picker* picker = command == WindowCommand::AnglePicker
                                 ? program_.Windows().AnglePicker()
                                 : program_.Windows().DecimalPicker();
            if (command == WindowCommand::AnglePicker) {
                emit main->angleZoneClicked();
            } else {
                emit main->decimalZoneClicked();
            }
            // Tested after the signal, since the click's handling may have shown or hidden the
            // picker; a hidden one must not take the keyboard.
            if (picker->isVisible()) {
                // Opened from the keyboard, the picker takes it, on the row now in force.
                if (command == WindowCommand::DecimalPicker) {
                    // The rows run downwards from the most decimals: with kMaxDecimals 15, a
                    // setting of 15 is row 0, 2 is row 13 and 0 is row 15.
                    picker->SelectQuietly(kMaxDecimals -
                                          program_.Port().Calculator().Settings().Decimals);
                }
                picker->activateWindow();
                picker->List()->setFocus();
            }
            break;
        }
        case WindowCommand::AlwaysOnTop:
            emit main->onTopZoneClicked();
            break;
        case WindowCommand::MoveToPlaceOne:
            program_.Port().MoveSelectedItemToPlaceOne();
            break;
        case WindowCommand::HideZone:
            emit main->quitZoneClicked();
            break;
        case WindowCommand::RepeatChanges:
            if (ZoneAnnouncer* announcer = AnnouncerOf(*main)) {
                announcer->RepeatEarlier();
            }
            break;
        case WindowCommand::Quit:
            // Queued, so that a confirmation box does not open inside the key's handling.
            QTimer::singleShot(0, &program_, [this] { program_.QuitProgram(); });
            break;
        case WindowCommand::OpenMenu:
            // Without a tray menu nothing opens, yet Handle still consumes the key. A hidden main
            // window gives no useful position, so the menu then opens at the window that got the
            // key.
            if (QMenu* menu = program_.TrayMenu()) {
                menu->popup(main->isVisible() ? main->mapToGlobal(QPoint(0, 0))
                                              : window->mapToGlobal(QPoint(0, 0)));
            }
            break;
        case WindowCommand::CloseWindow:
            // Closing goes through the toggles, which would open a picker that is already hidden;
            // hence the visibility tests.
            if (window == program_.Windows().AnglePicker() && window->isVisible()) {
                program_.ToggleAnglePicker();
            } else if (window == program_.Windows().DecimalPicker() && window->isVisible()) {
                program_.Windows().ToggleDecimalsPicker();
            } else if (window == program_.Windows().Functions()) {
                program_.Windows().ToggleFunctionsWindow();
            } else if (window == program_.Windows().LargeStack()) {
                program_.Windows().ToggleLargeStackWindow();
            }
            break;
        case WindowCommand::None:
            break;
    }
}

}  // namespace ostrel::desktop

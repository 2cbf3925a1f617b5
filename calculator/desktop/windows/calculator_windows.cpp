/*
 * Makes the calculator's windows on first use, places them, shows and hides them, and remembers in
 * flags_ which of them are to come back and whether the calculator stays on top. Opening runs in a
 * fixed order: the window is made and its made signal sent, the opening signal lets the program
 * fill it, it is placed and fitted on a screen, and then it is shown. Closing a picker or the
 * Functions window hands the keyboard back to the main window.
 */
#include "windows/calculator_windows.h"

#include <QWindow>

#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/picker_placement.h"
#include "windows/pickers.h"
#include "windows/screen_fit.h"
#include "windows/window_activation.h"
#include "windows/x11_window_manager.h"

namespace ostrel::desktop {
namespace {

// 210 twips below the zone's top edge.
constexpr int kPickerDrop = 14;

void SetOnTopHint(QWidget* window, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags != window->windowFlags()) {
        // Telling the window system directly keeps the window shown and shaped; the widget only
        // has to remember the new flags.
        window->overrideWindowFlags(flags);
    }
    // Compared with the native window, which can have been told otherwise behind the widget.
    QWindow* handle = window->windowHandle();
    // There is no native window before the widget is first created; it then starts out with the
    // flags the widget remembers.
    if (handle != nullptr && handle->flags() != flags) {
        handle->setFlags(flags);
    }
    if (on && window->isVisible()) {
        window->raise();
        // The toolkit tells the window manager only of changes; the window manager may have
        // dropped the state since.
        RequestKeepAbove(*window);
    }
}

}  // namespace

CalculatorWindows::CalculatorWindows(QObject* parent) : QObject(parent), main_(new MainWindow) {}

// Those made here get no parent, so Qt would not free them; deleting one that was never made is a
// delete of nullptr and does nothing.
CalculatorWindows::~CalculatorWindows() {
    delete decimalPicker_;
    delete anglePicker_;
    delete largeStack_;
    delete functions_;
    delete main_;
}

FunctionsWindow* CalculatorWindows::Functions() {
    if (functions_ == nullptr) {
        functions_ = new FunctionsWindow;
        // The close box can only be clicked on a visible window, so the toggle takes its hiding
        // branch.
        connect(functions_, &FunctionsWindow::closeBoxClicked, this,
                [this] { ToggleFunctionsWindow(); });
        // Sent after functions_ is set, so a slot that calls Functions() gets this window instead
        // of making a second one.
        emit functionsWindowMade(functions_);
    }
    return functions_;
}

LargeStackWindow* CalculatorWindows::LargeStack() {
    if (largeStack_ == nullptr) {
        largeStack_ = new LargeStackWindow;
        emit largeStackWindowMade(largeStack_);
    }
    return largeStack_;
}

Picker* CalculatorWindows::DecimalPicker() {
    MakePickers();
    return decimalPicker_;
}

Picker* CalculatorWindows::AnglePicker() {
    MakePickers();
    return anglePicker_;
}

void CalculatorWindows::MakePickers() {
    // Both pickers are made together, so this one pointer answers for the two.
    if (decimalPicker_ != nullptr) {
        return;
    }
    decimalPicker_ = CreateDecimalPicker();
    anglePicker_ = CreateAnglePicker();
    connect(decimalPicker_, &Picker::rowChosen, this, &CalculatorWindows::decimalPlacesChosen);
    connect(anglePicker_, &Picker::rowChosen, this, &CalculatorWindows::angleModeChosen);
}

void CalculatorWindows::ShowAllWindows() {
    BringWindowBack(main_);
    // HideAllWindows leaves these flags alone, which is how a window that was open before hiding
    // is found again here.
    if (flags_.FunctionsWindowOpen) {
        PlaceFunctionsWindow();
        BringWindowBack(functions_);
    }
    if (flags_.LargeStackWindowOpen) {
        PlaceLargeStackWindow();
        BringWindowBack(largeStack_);
    }
}

void CalculatorWindows::PlaceFunctionsWindow() {
    // Functions() has to come first in the condition: it makes the window, and the lines below use
    // functions_ directly. A window that is visible or was placed before keeps its position and is
    // only fitted on the screen.
    if (!Functions()->isVisible() && !functionsPlaced_) {
        functions_->move(0, 0);
    }
    functionsPlaced_ = true;
    FitOnScreen(functions_);
}

void CalculatorWindows::PlaceLargeStackWindow() {
    if (!LargeStack()->isVisible() && !largeStackPlaced_) {
        // Beside the calculator rather than over it: on its right when the screen has room
        // there, else on its left; FitOnScreen then moves it in as little as needed.
        const QRect calculator = main_->frameGeometry();
        const QRect area = ScreenAreaOf(main_);
        const int width = largeStack_->frameGeometry().width();
        // QRect::right() is the last pixel inside, hence the + 1. With a screen area from 0 to
        // 1919, a calculator from 1500 to 1799 and a stack 300 wide, x starts at 1800; 2100 is
        // past 1920 and 1500 - 300 = 1200 is on the screen, so the stack goes to 1200. With room
        // on neither side x stays on the right.
        int x = calculator.right() + 1;
        if (x + width > area.right() + 1 && calculator.left() - width >= area.left()) {
            x = calculator.left() - width;
        }
        largeStack_->move(x, calculator.top());
    }
    largeStackPlaced_ = true;
    FitOnScreen(largeStack_);
}

void CalculatorWindows::HideAllWindows() {
    main_->hide();
    if (largeStack_ != nullptr) {
        largeStack_->hide();
    }
    if (functions_ != nullptr) {
        functions_->hide();
    }
}

void CalculatorWindows::ToggleFunctionsWindow() {
    if (Functions()->isVisible()) {
        emit functionsWindowClosed();
        functions_->hide();
        flags_.FunctionsWindowOpen = false;
        ReturnKeyboardToMainWindow();
        return;
    }
    emit functionsWindowOpening();
    // The toggle goes back to the corner at each opening, unlike PlaceFunctionsWindow, which keeps
    // an earlier place.
    functions_->move(0, 0);
    functionsPlaced_ = true;
    FitOnScreen(functions_);
    functions_->show();
    functions_->raise();
    functions_->activateWindow();
    flags_.FunctionsWindowOpen = true;
}

void CalculatorWindows::ToggleLargeStackWindow() {
    if (LargeStack()->isVisible()) {
        largeStack_->hide();
        flags_.LargeStackWindowOpen = false;
        return;
    }
    emit largeStackWindowOpening();
    PlaceLargeStackWindow();
    largeStack_->show();
    largeStack_->raise();
    flags_.LargeStackWindowOpen = true;
}

void CalculatorWindows::ShowFunctionsWindowFromTray() {
    // Makes the window before the opening signal, so that slots of functionsWindowMade have run by
    // then.
    Functions();
    emit functionsWindowOpening();
    PlaceFunctionsWindow();
    BringWindowBack(functions_);
    flags_.FunctionsWindowOpen = true;
}

void CalculatorWindows::ShowLargeStackWindowFromTray() {
    PlaceLargeStackWindow();
    BringWindowBack(largeStack_);
}

void CalculatorWindows::ClosePicker(Picker* picker) {
    // The timer closes an idle picker, so it must not go on running for a hidden one.
    picker->Timer()->stop();
    picker->hide();
    // Applies the on-top state again after the picker has gone, which also raises a visible main
    // window.
    if (flags_.OnTop) {
        SetAlwaysOnTop();
    }
    ReturnKeyboardToMainWindow();
}

void CalculatorWindows::ReturnKeyboardToMainWindow() {
    if (main_->isVisible()) {
        main_->activateWindow();
    }
}

void CalculatorWindows::ToggleAnglePicker(bool radians) {
    if (AnglePicker()->isVisible()) {
        ClosePicker(anglePicker_);
        return;
    }
    PlacePickerUnderZone(anglePicker_, main_, main_->AngleZone(), kPickerDrop);
    // Row 0 is radians and row 1 the other mode; the row is set before the picker is shown.
    anglePicker_->SelectQuietly(radians ? 0 : 1);
    OpenPicker(anglePicker_);
}

void CalculatorWindows::ToggleDecimalsPicker() {
    if (DecimalPicker()->isVisible()) {
        ClosePicker(decimalPicker_);
        return;
    }
    PlacePickerUnderZone(decimalPicker_, main_, main_->DecimalZone(), kPickerDrop);
    OpenPicker(decimalPicker_);
}

void CalculatorWindows::OpenPicker(Picker* picker) {
    picker->StartTimer();
    picker->show();
    picker->raise();
    lastOpenedPicker_ = picker;
    emit pickerOpened(picker);
}

Picker* CalculatorWindows::PickerWithoutKeyboard() const {
    Picker* found = nullptr;
    for (Picker* picker : {decimalPicker_, anglePicker_}) {
        // The first picker that fits is taken, and the second replaces it only if it was opened
        // last. With both open and the decimal picker opened last, the angle picker fails the
        // final test and the decimal picker stays.
        if (picker != nullptr && picker->isVisible() && PickerTakesNoKeyboard(picker) &&
            (found == nullptr || picker == lastOpenedPicker_)) {
            found = picker;
        }
    }
    return found;
}

void CalculatorWindows::SetAlwaysOnTop() {
    flags_.OnTop = true;
    SetOnTopHint(main_, true);
    main_->SetOnTopTip(QStringLiteral(" Currently always on top "));
}

void CalculatorWindows::ClearAlwaysOnTop() {
    flags_.OnTop = false;
    SetOnTopHint(main_, false);
    main_->SetOnTopTip(QStringLiteral(" Currently not always on top "));
}

void CalculatorWindows::FitMainWindowOnScreen(QSize windowSize) {
    FitOnScreen(main_, windowSize);
}

std::optional<engine::KeyWindow> CalculatorWindows::KeyWindowOf(const QWidget* widget) const {
    if (widget == nullptr) {
        return std::nullopt;
    }
    // Any child counts for its top-level window, so a button or list inside the Functions window
    // gives Functions; a widget in some other window gives nullopt.
    const QWidget* window = widget->window();
    if (window == main_) {
        return engine::KeyWindow::Main;
    }
    if (functions_ != nullptr && window == functions_) {
        return engine::KeyWindow::Functions;
    }
    if (largeStack_ != nullptr && window == largeStack_) {
        return engine::KeyWindow::LargeStack;
    }
    return std::nullopt;
}

}  // namespace ostrel::desktop

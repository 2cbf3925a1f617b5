#include "windows/calculator_windows.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>

#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/picker_placement.h"
#include "windows/pickers.h"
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
        connect(functions_, &FunctionsWindow::closeBoxClicked, this,
                [this] { ToggleFunctionsWindow(); });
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
    if (flags_.FunctionsWindowOpen) {
        BringWindowBack(Functions());
    }
    if (flags_.LargeStackWindowOpen) {
        BringWindowBack(LargeStack());
    }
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
    functions_->move(0, 0);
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
    largeStack_->show();
    largeStack_->raise();
    flags_.LargeStackWindowOpen = true;
}

void CalculatorWindows::ShowFunctionsWindowFromTray() {
    Functions();
    emit functionsWindowOpening();
    BringWindowBack(functions_);
    flags_.FunctionsWindowOpen = true;
}

void CalculatorWindows::ShowLargeStackWindowFromTray() {
    BringWindowBack(LargeStack());
}

void CalculatorWindows::ClosePicker(Picker* picker) {
    picker->Timer()->stop();
    picker->hide();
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

void CalculatorWindows::KeepMainWindowOnScreen(QSize windowSize) {
    const QRect window(main_->pos(), windowSize);
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(window.adjusted(8, 8, -8, -8))) {
            return;
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        main_->move(screen->availableGeometry().center() -
                    QPoint(window.width() / 2, window.height() / 2));
    }
}

std::optional<engine::KeyWindow> CalculatorWindows::KeyWindowOf(const QWidget* widget) const {
    if (widget == nullptr) {
        return std::nullopt;
    }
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

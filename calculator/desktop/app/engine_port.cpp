#include "app/engine_port.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <algorithm>

#include "accessibility/calculator_speech.h"
#include "app/key_translation.h"
#include "engine/zone_texts.h"
#include "windows/calculator_windows.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

constexpr int kEntryTimerMs = 3000;

}  // namespace

EnginePort::EnginePort(CalculatorWindows& windows, char decimalSeparator, QObject* parent)
    : QObject(parent),
      windows_(windows),
      entryTimer_(new QTimer(this)),
      rows_(std::make_unique<LargeStackRows>()),
      calculator_(std::make_unique<engine::Calculator>(*this, decimalSeparator)) {
    entryTimer_->setObjectName(QStringLiteral("tmrEntry"));
    entryTimer_->setInterval(kEntryTimerMs);
    connect(entryTimer_, &QTimer::timeout, this, [this] {
        calculator_->EntryTimerTick();
        FlushLargeStackList();
    });
}

EnginePort::~EnginePort() = default;

void EnginePort::ShowState() {
    ShowDecimalPlaces(calculator_->Settings().Decimals);
    ShowAngleMode(calculator_->Settings().Radians);
    ShowInputLine(calculator_->InputLine());
    FlushLargeStackList();
}

void EnginePort::HandleKey(const QKeyEvent& event, engine::KeyWindow window) {
    const KeyDown down = TranslateKeyDown(event);
    if (down.KeyCode != 0) {
        calculator_->HandleKeyDown(down.KeyCode, down.ShiftState, window);
    }
    for (const std::int16_t ch : TranslateKeyChars(event)) {
        calculator_->HandleKeyChar(ch, window);
    }
    FlushLargeStackList();
}

void EnginePort::RunListRow(int row) {
    calculator_->RunListRow(row);
    FlushLargeStackList();
}

void EnginePort::MoveSelectedItemToPlaceOne() {
    FlushLargeStackList();
    const int row = rows_->SelectedRow();
    if (row < 0) {
        return;
    }
    calculator_->MoveItemToTop(row + 1);
    FlushLargeStackList();
}

void EnginePort::SetDecimalPlaces(std::int16_t decimals) {
    engine::EngineSettings& settings = calculator_->Settings();
    const std::int16_t old = settings.Decimals;
    settings.Decimals = decimals;
    ShowDecimalPlaces(decimals);
    if (decimals != old && settings.UpdateStackOnDecimal == 1) {
        calculator_->ReformatDecimalItems();
        FlushLargeStackList();
    }
}

void EnginePort::SetRadians(bool radians) {
    calculator_->Settings().Radians = radians;
    ShowAngleMode(radians);
}

void EnginePort::AttachLargeStackList(LargeStackList* list) {
    rows_->AttachList(list);
}

void EnginePort::AttachFunctionsList(QListWidget* list) {
    functionsList_ = list;
    if (selectedFunctionRow_ > 0) {
        functionsList_->setCurrentRow(selectedFunctionRow_ - 1);
    }
}

// ---- What the engine asks of the windows ----

void EnginePort::SetEntryZoneText(const std::string& text) {
    windows_.Main()->SetEntryText(QString::fromStdString(text));
}

void EnginePort::ShowInputLine(const std::string& line) {
    // The line is plain ASCII.
    const std::string_view shown = engine::ShownInputLine(line);
    windows_.Main()->SetEntryText(
        QString::fromLatin1(shown.data(), static_cast<qsizetype>(shown.size())));
}

void EnginePort::SetStackZoneText(const std::string& text) {
    windows_.Main()->SetStackText(QString::fromStdString(text));
}

void EnginePort::LargeStackChanged(const engine::CalcStack& stack) {
    rows_->Changed(stack);
}

void EnginePort::SelectLargeStackRow(int index) {
    rows_->Select(index);
}

int EnginePort::SelectedLargeStackRow() const {
    return rows_->SelectedRow();
}

bool EnginePort::IsLargeStackWindowVisible() const {
    const LargeStackWindow* window = windows_.LargeStackIfMade();
    return window != nullptr && window->isVisible();
}

void EnginePort::ToggleFunctionsWindow() {
    windows_.ToggleFunctionsWindow();
}

void EnginePort::ToggleLargeStackWindow() {
    windows_.ToggleLargeStackWindow();
}

void EnginePort::ShowAngleMode(bool radians) {
    windows_.Main()->ShowAngleText(QString::fromStdString(engine::AngleZoneText(radians)),
                                   QString::fromStdString(engine::AngleZoneTip(radians)));
}

void EnginePort::ShowDecimalPlaces(int decimals) {
    windows_.Main()->ShowDecimalText(QString::fromStdString(engine::DecimalZoneText(decimals)),
                                     QString::fromStdString(engine::DecimalZoneTip(decimals)));
}

void EnginePort::StartEntryTimer() {
    entryTimer_->start();
}

void EnginePort::StopEntryTimer() {
    entryTimer_->stop();
}

void EnginePort::SelectFunctionsRow(int row) {
    selectedFunctionRow_ = row;
    if (functionsList_ != nullptr) {
        functionsList_->setCurrentRow(row - 1);
    }
}

std::string EnginePort::ReadClipboardText() {
    return QGuiApplication::clipboard()->text().toStdString();
}

void EnginePort::WriteClipboardText(const std::string& text) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    clipboard->setText(QString::fromStdString(text));
    SayCopied(*windows_.Main(), QString::fromStdString(text));
}

}  // namespace ostrel::desktop

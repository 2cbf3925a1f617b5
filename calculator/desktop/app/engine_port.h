#pragma once

#include <QObject>
#include <memory>

#include "engine/calculator.h"
#include "engine/window_port.h"
#include "windows/large_stack_rows.h"

class QKeyEvent;
class QListWidget;
class QTimer;

namespace ostrel::desktop {

class CalculatorWindows;
class LargeStackList;

// The engine and what it asks of the windows (engine::WindowPort), answered with the
// calculator's windows. Everything that makes the engine work goes through here, so that the
// large stack list is brought up to date after each of them.
class EnginePort : public QObject, public engine::WindowPort {
    Q_OBJECT
  public:
    EnginePort(CalculatorWindows& windows, char decimalSeparator, QObject* parent = nullptr);
    ~EnginePort() override;

    engine::Calculator& Calculator() { return *calculator_; }
    QTimer* EntryTimer() const { return entryTimer_; }

    // Shows the engine's state in the main window's zones.
    void ShowState();
    // A key pressed in one of the three key-taking windows.
    void HandleKey(const QKeyEvent& event, engine::KeyWindow window);
    // A double click on a row (1 to 39) of the functions list.
    void RunListRow(int row);
    // A double click in the large stack list: the selected row's item goes to place 1.
    void MoveSelectedItemToPlaceOne();
    void SetDecimalPlaces(std::int16_t decimals);
    void SetRadians(bool radians);
    // The list that shows the large stack rows, once its window exists.
    void AttachLargeStackList(LargeStackList* list);
    // The functions list, once its window exists; it shows the row the engine selected last.
    void AttachFunctionsList(QListWidget* list);
    // Brings the large stack list up to date with the stack.
    void FlushLargeStackList() { rows_->Flush(); }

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

  private:
    CalculatorWindows& windows_;
    QTimer* entryTimer_;
    // Held apart: the engine asks for the selected row through a const request, and reading it
    // brings the list up to date.
    std::unique_ptr<LargeStackRows> rows_;
    QListWidget* functionsList_ = nullptr;
    int selectedFunctionRow_ = 0;
    std::unique_ptr<engine::Calculator> calculator_;
};

}  // namespace ostrel::desktop

#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/calc_stack.h"

#include "engine/window_port.h"

namespace ostrel::engine {

class Calculator;

// A window layer without windows: it keeps what the engine asked for, so that ostrel-cli,
// tests, benchmarks and the fuzz target can read it back.
class RecordingPort : public WindowPort {
  public:
    std::string stackZone;
    int largeStackSelected = -1;
    bool largeStackVisible = false;
    bool functionsVisible = false;
    int functionsRowSelected = 0;  // 1..39, 0 for none
    bool entryTimerRunning = false;
    std::string clipboard;
    std::string angleZone;
    std::string angleTip;
    std::string decimalZone;
    std::string decimalTip;

    // What the entry zone shows: the last message, or the input line.
    std::string_view EntryZone() const { return shownLine_ != nullptr ? *shownLine_ : message_; }

    // The rows of the large stack list, bottom item first.
    std::vector<std::string> LargeStackRows() const;
    std::size_t LargeStackRowCount() const { return rowCount_; }
    // One row; index below LargeStackRowCount().
    std::string LargeStackRow(std::size_t index) const;
    // The same row written into `row`, whose storage is kept when it is large enough.
    void WriteLargeStackRow(std::size_t index, std::string& row) const;

    // Takes over what `saved` recorded for the engine whose state `calculator` has just taken
    // over (Calculator::CopyStateFrom): the shown line and the rows then follow `calculator`.
    void CopyStateFrom(const RecordingPort& saved, const Calculator& calculator);

    void SetEntryZoneText(const std::string& text) override;
    void ShowInputLine(const std::string& line) override { shownLine_ = &line; }
    void SetStackZoneText(const std::string& text) override { stackZone = text; }
    void LargeStackChanged(const CalcStack& stack) override;
    void SelectLargeStackRow(int index) override;
    int SelectedLargeStackRow() const override { return largeStackSelected; }
    bool IsLargeStackWindowVisible() const override { return largeStackVisible; }
    void ToggleFunctionsWindow() override { functionsVisible = !functionsVisible; }
    void ToggleLargeStackWindow() override { largeStackVisible = !largeStackVisible; }
    void ShowAngleMode(bool radians) override;
    void ShowDecimalPlaces(int decimals) override;
    void StartEntryTimer() override { entryTimerRunning = true; }
    void StopEntryTimer() override { entryTimerRunning = false; }
    void SelectFunctionsRow(int row) override { functionsRowSelected = row; }
    std::string ReadClipboardText() override { return clipboard; }
    void WriteClipboardText(const std::string& text) override { clipboard = text; }

  private:
    std::string message_;
    const std::string* shownLine_ = nullptr;
    // The rows are made from the stack when they are read.
    const CalcStack* stack_ = nullptr;
    std::size_t rowCount_ = 0;
};

}  // namespace ostrel::engine

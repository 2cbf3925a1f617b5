#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/window_port.h"

namespace ostrel::engine {

// A window layer without windows: it keeps what the engine asked for, so that ostrel-cli,
// tests, benchmarks and the fuzz target can read it back.
class RecordingPort : public WindowPort {
  public:
    std::string entryZone;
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

    // The rows of the large stack list, bottom item first.
    std::vector<std::string> LargeStackRows() const;
    std::size_t LargeStackRowCount() const { return rowEnds_.size(); }
    // One row without copying it; index below LargeStackRowCount().
    std::string_view LargeStackRow(std::size_t index) const;

    void SetEntryZoneText(const std::string& text) override { entryZone = text; }
    void SetStackZoneText(const std::string& text) override { stackZone = text; }
    void ClearLargeStackList() override;
    void AddLargeStackRow(const std::string& row) override;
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
    // The rows one after another, with where each ends: the list is refilled on every change
    // of the stack, and refilling then allocates nothing once the buffer has grown.
    std::string rowText_;
    std::vector<std::size_t> rowEnds_;
};

}  // namespace ostrel::engine

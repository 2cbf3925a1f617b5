/*
 * Keeps what the calculator shows as values that can be read back later. Texts are stored as
 * copies, but the input line and the stack are held as pointers, and large stack rows are written
 * from the live stack on request. Those objects must therefore outlive their use here. The row
 * count is stored separately, as of the last LargeStackChanged or state copy.
 */
#include "engine/recording_port.h"

#include "engine/calculator.h"
#include "engine/zone_texts.h"

namespace ostrel::engine {

void RecordingPort::CopyStateFrom(const RecordingPort& saved, const Calculator& calculator) {
    stackZone = saved.stackZone;
    largeStackSelected = saved.largeStackSelected;
    largeStackVisible = saved.largeStackVisible;
    functionsVisible = saved.functionsVisible;
    functionsRowSelected = saved.functionsRowSelected;
    entryTimerRunning = saved.entryTimerRunning;
    clipboard = saved.clipboard;
    angleZone = saved.angleZone;
    angleTip = saved.angleTip;
    decimalZone = saved.decimalZone;
    decimalTip = saved.decimalTip;
    message_ = saved.message_;
    // Both pointers are aimed at the given calculator's own line and stack, not at the objects
    // behind saved; a null pointer stays null.
    shownLine_ = saved.shownLine_ != nullptr ? &calculator.InputLine() : nullptr;
    stack_ = saved.stack_ != nullptr ? &calculator.Stack() : nullptr;
    rowCount_ = saved.rowCount_;
}

void RecordingPort::SetEntryZoneText(const std::string& text) {
    message_ = text;
    shownLine_ = nullptr;
}

void RecordingPort::LargeStackChanged(const CalcStack& stack) {
    stack_ = &stack;
    rowCount_ = static_cast<std::size_t>(stack.Count());
    // Any stack change drops the selection; -1 lies outside the row indexes, which start at 0.
    largeStackSelected = -1;
}

std::string RecordingPort::LargeStackRow(std::size_t index) const {
    std::string row;
    WriteLargeStackRow(index, row);
    return row;
}

void RecordingPort::WriteLargeStackRow(std::size_t index, std::string& row) const {
    // Row 0 is the bottom item, at stack position 1.
    stack_->WriteLargeStackRow(static_cast<int>(index) + 1, row);
}

std::vector<std::string> RecordingPort::LargeStackRows() const {
    std::vector<std::string> rows;
    rows.reserve(rowCount_);
    // With a row count of 0 the loop ends at once and stack_ is not dereferenced.
    for (std::size_t i = 0; i < rowCount_; ++i) {
        rows.push_back(LargeStackRow(i));
    }
    return rows;
}

// With three rows, 0 to 2 are accepted, while 3 or -1 keeps the earlier selection.
void RecordingPort::SelectLargeStackRow(int index) {
    // A list box ignores a selection outside its rows.
    if (index >= 0 && static_cast<std::size_t>(index) < rowCount_) {
        largeStackSelected = index;
    }
}

void RecordingPort::ShowAngleMode(bool radians) {
    angleZone = AngleZoneText(radians);
    angleTip = AngleZoneTip(radians);
}

void RecordingPort::ShowDecimalPlaces(int decimals) {
    decimalZone = DecimalZoneText(decimals);
    decimalTip = DecimalZoneTip(decimals);
}

}  // namespace ostrel::engine

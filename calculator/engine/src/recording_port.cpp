#include "engine/recording_port.h"

#include "engine/zone_texts.h"

namespace ostrel::engine {

void RecordingPort::ClearLargeStackList() {
    rowCount_ = 0;
    largeStackSelected = -1;
}

void RecordingPort::AddLargeStackRow(const std::string& row) {
    if (rowCount_ < rows_.size()) {
        rows_[rowCount_] = row;
    } else {
        rows_.push_back(row);
    }
    ++rowCount_;
}

std::vector<std::string> RecordingPort::LargeStackRows() const {
    return {rows_.begin(), rows_.begin() + static_cast<std::ptrdiff_t>(rowCount_)};
}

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

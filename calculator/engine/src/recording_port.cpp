#include "engine/recording_port.h"

#include "engine/zone_texts.h"

namespace ostrel::engine {

void RecordingPort::ClearLargeStackList() {
    rowText_.clear();
    rowEnds_.clear();
    largeStackSelected = -1;
}

void RecordingPort::AddLargeStackRow(const std::string& row) {
    rowText_ += row;
    rowEnds_.push_back(rowText_.size());
}

std::string_view RecordingPort::LargeStackRow(std::size_t index) const {
    const std::size_t start = index == 0 ? 0 : rowEnds_[index - 1];
    return std::string_view(rowText_).substr(start, rowEnds_[index] - start);
}

std::vector<std::string> RecordingPort::LargeStackRows() const {
    std::vector<std::string> rows;
    rows.reserve(rowEnds_.size());
    for (std::size_t i = 0; i < rowEnds_.size(); ++i) {
        rows.emplace_back(LargeStackRow(i));
    }
    return rows;
}

void RecordingPort::SelectLargeStackRow(int index) {
    // A list box ignores a selection outside its rows.
    if (index >= 0 && static_cast<std::size_t>(index) < rowEnds_.size()) {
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

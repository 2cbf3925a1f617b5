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

std::vector<std::string> RecordingPort::LargeStackRows() const {
    std::vector<std::string> rows;
    rows.reserve(rowEnds_.size());
    std::size_t start = 0;
    for (const std::size_t end : rowEnds_) {
        rows.push_back(rowText_.substr(start, end - start));
        start = end;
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

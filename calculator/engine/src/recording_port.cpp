#include "engine/recording_port.h"

#include "engine/zone_texts.h"

namespace ostrel::engine {

void RecordingPort::ClearLargeStackList() {
    largeStackRows.clear();
    rowCount_ = 0;
    largeStackSelected = -1;
}

void RecordingPort::AddLargeStackRow(const std::string& row) {
    if (keepRows) {
        largeStackRows.push_back(row);
    }
    ++rowCount_;
}

void RecordingPort::SelectLargeStackRow(int index) {
    // A list box ignores a selection outside its rows.
    if (index >= 0 && index < rowCount_) {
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

/*
 * Builds the short texts and tips of the angle and decimal zones and gives entry states their
 * names. Each function works from its argument alone and keeps no state, so callers ask again
 * whenever a setting changes.
 */
#include "engine/zone_texts.h"

#include "engine/entry_mode.h"

namespace ostrel::engine {

std::string AngleZoneText(bool radians) {
    return radians ? "rad" : "deg";
}

std::string AngleZoneTip(bool radians) {
    return radians ? " Mode = radians. Click or F3 to change "
                   : " Mode = degrees. Click or F3 to change ";
}

std::string DecimalZoneText(int decimals) {
    return "." + std::to_string(decimals);
}

std::string DecimalZoneTip(int decimals) {
    // Numbers are written with a leading blank when they are not negative.
    const std::string number = (decimals >= 0 ? " " : "") + std::to_string(decimals);
    return " Decimal places =" + number + ". Click or F4 to change ";
}

const char* EntryStateName(EntryState state) {
    switch (state) {
        case EntryState::Idle:
            return "Idle";
        case EntryState::DecimalEntry:
            return "DecimalEntry";
        case EntryState::HexEntry:
            return "HexEntry";
        case EntryState::BinaryEntry:
            return "BinaryEntry";
        case EntryState::FunctionEntry:
            // Leaves the switch for the shared return below, so a value outside the enumerators
            // also gets a name instead of running off the end.
            break;
    }
    return "FunctionEntry";
}

}  // namespace ostrel::engine

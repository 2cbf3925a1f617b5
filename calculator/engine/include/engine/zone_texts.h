#pragma once

#include <string>

namespace ostrel::engine {

// Texts and tooltips of the main window's angle zone and decimal zone.
std::string AngleZoneText(bool radians);    // "rad" or "deg"
std::string AngleZoneTip(bool radians);     // " Mode = radians. Click or F3 to change "
std::string DecimalZoneText(int decimals);  // ".15"
std::string DecimalZoneTip(int decimals);   // " Decimal places = 15. Click or F4 to change "

}  // namespace ostrel::engine

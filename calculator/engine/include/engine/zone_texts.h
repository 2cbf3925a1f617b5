#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ostrel::engine {

// Texts and tooltips of the main window's angle zone and decimal zone.
std::string AngleZoneText(bool radians);    // "rad" or "deg"
std::string AngleZoneTip(bool radians);     // " Mode = radians. Click or F3 to change "
std::string DecimalZoneText(int decimals);  // ".15"
std::string DecimalZoneTip(int decimals);   // " Decimal places = 15. Click or F4 to change "

// The part of the input line the entry zone is given: a line wider than the zone shows its
// start, and a decimal entry, which may grow without limit, is handed over only as far as any
// zone can show it, so that showing it costs the same however long it has grown.
constexpr std::size_t kEntryZoneMostShown = 1024;
inline std::string_view ShownInputLine(std::string_view line) {
    return line.substr(0, kEntryZoneMostShown);
}

}  // namespace ostrel::engine

#pragma once

#include <string>

namespace ostrel::engine {

class Calculator;
class RecordingPort;

// What the main window shows: the five lines of the stack zone and the entry zone, each
// right-aligned in 22 columns (wider for a longer text), "&&" shown as "&". The entry zone
// holds what the window is given of the input line: its first kEntryZoneMostShown characters.
std::string ScreenText(const RecordingPort& port);

// The whole engine state as one JSON object, followed by a newline. The input line is cut as
// the entry zone shows it; "input_line_length" gives its full length.
std::string StateJson(const Calculator& calculator, const RecordingPort& port);

}  // namespace ostrel::engine

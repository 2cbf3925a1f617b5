#pragma once

namespace ostrel::engine {

enum class EntryState { Idle, DecimalEntry, HexEntry, BinaryEntry, FunctionEntry };

// What is being typed on the input line. The two flags matter only in DecimalEntry.
struct EntryMode {
    EntryState State = EntryState::Idle;
    bool EntryPositive = false;      // the decimal number being typed has no leading "-"
    bool EntryHasSeparator = false;  // the decimal number being typed holds a "."
};

const char* EntryStateName(EntryState state);

}  // namespace ostrel::engine

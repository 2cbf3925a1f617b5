#include "engine/command_table.h"

#include <string>

namespace ostrel::engine {

const std::array<CommandRow, kCommandRowCount>& CommandRows() {
    static constexpr std::array<CommandRow, kCommandRowCount> kRows = {{
        {"+    ...addition", 1},
        {"-    ...substraction", 1},
        {"*    ...multiplication", 1},
        {"/    ...division", 1},
        {"p    ...power", 1},
        {"i    ...inverse", 1},
        {"ad   ...sum all", 2},
        {"av   ...average", 2},
        {"%    ...percent", 1},
        {"rt   ...square root", 2},
        {"ln   ...log (neperian)", 2},
        {"lo   ...log (base 10)", 2},
        {"e    ...exponential", 1},
        {"m    ...mod", 1},
        {"rd   ...round", 2},
        {"t    ...a x 10^b", 1},
        {"f    ...factor", 1},
        {" ", 0},
        {";a   ...and", 2},
        {";o   ...or", 2},
        {";n   ...not", 2},
        {";x   ...xor", 2},
        {";b   ...to binary", 2},
        {";d   ...to decimal", 2},
        {";h   ...to hexadecimal", 2},
        {" ", 0},
        {";;p  ...pi", 3},
        {";;s  ...sin", 3},
        {";;c  ...cos", 3},
        {";;t  ...tan", 3},
        {";;as ...arcsin", 4},
        {";;ac ...arccos", 4},
        {";;at ...arctan", 4},
        {" ", 0},
        {"c    ...clear stack", 0},
        {"d    ...drop item", 0},
        {"o    ...change sign", 0},
        {"s    ...swap items", 0},
        {"u    ...undo", 0},
    }};
    return kRows;
}

int FindCommandRow(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    // A typed name holds no space, so a match of the space in front of it is always the start
    // of a slot.
    std::string key = " ";
    key += name;
    const std::size_t q = kMnemonicSlots.find(key);
    if (q == std::string_view::npos) {
        return 0;
    }
    return static_cast<int>(q / 5) + 1;
}

}  // namespace ostrel::engine

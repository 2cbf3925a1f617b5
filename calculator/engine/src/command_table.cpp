#include "engine/command_table.h"

#include <cstdint>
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

namespace {

// The four mnemonic characters of each slot packed into one number, the first character in the
// lowest byte: a typed name is then compared with a whole slot at once.
constexpr int kSlotCount = static_cast<int>(kMnemonicSlots.size() / 5);

constexpr std::uint32_t Packed(std::string_view text) {
    std::uint32_t packed = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        packed |= static_cast<std::uint32_t>(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return packed;
}

constexpr std::array<std::uint32_t, kSlotCount> kPackedSlots = [] {
    std::array<std::uint32_t, kSlotCount> slots{};
    for (int k = 0; k < kSlotCount; ++k) {
        slots[static_cast<std::size_t>(k)] =
            Packed(kMnemonicSlots.substr(static_cast<std::size_t>(5 * k + 1), 4));
    }
    return slots;
}();

}  // namespace

int FindCommandRow(std::string_view name) {
    if (name.empty()) {
        return 0;
    }
    if (name.find(' ') == std::string_view::npos) {
        // A typed name holds no space, so it can only match from the start of a slot and within
        // its four characters: the first slot whose mnemonic begins with the name.
        if (name.size() > 4) {
            return 0;
        }
        const std::uint32_t mask =
            name.size() == 4 ? ~std::uint32_t{0} : (std::uint32_t{1} << (8 * name.size())) - 1;
        const std::uint32_t packed = Packed(name);
        for (int k = 0; k < kSlotCount; ++k) {
            if ((kPackedSlots[static_cast<std::size_t>(k)] & mask) == packed) {
                return k + 1;
            }
        }
        return 0;
    }
    // Any other text is looked up as it always was: a space and the text, found anywhere.
    std::string key = " ";
    key += name;
    const std::size_t q = kMnemonicSlots.find(key);
    if (q == std::string_view::npos) {
        return 0;
    }
    return static_cast<int>(q / 5) + 1;
}

}  // namespace ostrel::engine

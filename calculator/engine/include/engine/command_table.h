#pragma once

#include <array>
#include <string_view>

namespace ostrel::engine {

struct CommandRow {
    std::string_view Description;  // shown by the functions list and in the entry zone
    int MnemonicLength;            // 0 for rows without a typed name
};

inline constexpr int kCommandRowCount = 39;

// Rows 1..39 of the functions list; index 0 is row 1.
const std::array<CommandRow, kCommandRowCount>& CommandRows();

// 33 slots of 5 characters for rows 1 to 33, each a space and the mnemonic padded to 4.
inline constexpr std::string_view kMnemonicSlots =
    " +    -    *    /    p    i    ad   av   %    rt   ln   lo   e    m    rd   t    f    "
    "     ;a   ;o   ;n   ;x   ;b   ;d   ;h        ;;p  ;;s  ;;c  ;;t  ;;as ;;ac ;;at";
static_assert(kMnemonicSlots.size() == 165);

// The row whose mnemonic begins with name (1..33), or 0 when there is none.
int FindCommandRow(std::string_view name);

}  // namespace ostrel::engine

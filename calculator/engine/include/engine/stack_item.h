#pragma once

#include <cstdint>
#include <string>

namespace ostrel::engine {

enum class ItemKind : std::int16_t {
    Empty = 0,  // only the item GetItem gives for a position outside the stack
    Decimal = 1,
    Binary = 2,
    Hexadecimal = 3,
};

struct StackItem {
    ItemKind Kind = ItemKind::Empty;
    double Value = 0.0;
    // Made from Value when the item is stored, never recomputed by the views.
    std::string Text;
};

}  // namespace ostrel::engine

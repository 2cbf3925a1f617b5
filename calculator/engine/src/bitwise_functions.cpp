/*
 * Carries out the 32-bit logic and base-changing commands on the top of the calculator stack. A
 * command returns with nothing changed when an operand is missing or not whole; otherwise it saves
 * the undo slot before it touches the stack. The pair commands share BitwisePair and the
 * conversions share ConvertTop, and both finish through ReplaceTop, which makes the item's text
 * anew.
 */
#include <cmath>
#include <cstdint>

#include "engine/calc_error.h"
#include "engine/functions.h"
#include "engine/number_format.h"

namespace ostrel::engine::functions {
namespace {

bool IsWhole(double x) {
    return x == std::floor(x);
}

std::int32_t ToInt32(double x) {
    // Checked before the cast, which is undefined outside the range of the target type; 2147483648
    // raises Overflow here.
    if (!(x >= -2147483648.0 && x <= 2147483647.0)) {
        throw CalcError(CalcErrorKind::Overflow);
    }
    return static_cast<std::int32_t>(x);
}

template <class Combine>
void BitwisePair(CalcStack& stack, Combine combine) {
    if (stack.Count() < 2) {
        return;
    }
    const StackItem y = stack.GetItem(stack.Count());
    const StackItem x = stack.GetItem(stack.Count() - 1);
    if (!IsWhole(x.Value) || !IsWhole(y.Value)) {
        return;
    }
    // SaveUndo has to see the full count. DropCount leaves y in its slot, so putting back x and
    // the old count restores both operands.
    stack.SaveUndo(stack.Count() - 1);
    stack.DropCount();
    const auto a = static_cast<std::uint32_t>(ToInt32(x.Value));
    const auto b = static_cast<std::uint32_t>(ToInt32(y.Value));
    // The pattern is read as signed: 5 xor -1 gives FFFFFFFA, which becomes -6.
    const double r = static_cast<double>(static_cast<std::int32_t>(combine(a, b)));
    stack.ReplaceTop(ResultKind(y.Kind, x.Kind, r), r);
}

// ;b, ;h, ;d: the top, a whole number, takes the new kind.
template <class Convert>
void ConvertTop(CalcStack& stack, ItemKind kind, Convert convert) {
    if (stack.Count() < 1) {
        return;
    }
    const double x = stack.GetTop().Value;
    if (!IsWhole(x)) {
        return;
    }
    stack.SaveUndo(stack.Count());
    stack.ReplaceTop(kind, convert(x));
}

}  // namespace

void BitAnd(CalcStack& stack) {
    BitwisePair(stack, [](std::uint32_t a, std::uint32_t b) { return a & b; });
}

void BitOr(CalcStack& stack) {
    BitwisePair(stack, [](std::uint32_t a, std::uint32_t b) { return a | b; });
}

void BitXor(CalcStack& stack) {
    BitwisePair(stack, [](std::uint32_t a, std::uint32_t b) { return a ^ b; });
}

void BitNot(CalcStack& stack) {
    if (stack.Count() < 1) {
        return;
    }
    const StackItem t = stack.GetTop();
    if (!IsWhole(t.Value)) {
        return;
    }
    stack.SaveUndo(stack.Count());
    // From 0 to 4294967295 this subtraction flips all 32 bits: 5 gives 4294967290, or FFFFFFFA.
    const double r = 4294967295.0 - t.Value;
    stack.ReplaceTop(ResultKind(t.Kind, t.Kind, r), r);
}

void ToBinary(CalcStack& stack) {
    // The value becomes the one the binary text shows.
    ConvertTop(stack, ItemKind::Binary, [](double x) { return ParseBinaryText(FormatBinary(x)); });
}

void ToHexadecimal(CalcStack& stack) {
    ConvertTop(stack, ItemKind::Hexadecimal, [](double x) { return ParseHexText(FormatHex(x)); });
}

void ToDecimal(CalcStack& stack) {
    ConvertTop(stack, ItemKind::Decimal, [](double x) { return x; });
}

}  // namespace ostrel::engine::functions

#pragma once

#include "engine/calc_stack.h"
#include "engine/stack_item.h"

// The calculator's functions. Each checks the stack itself and does nothing at all when what it
// needs is not there; a failure raises a CalcError and leaves the stack as it was at that step.
// Every function that changes the stack first saves the undo slot of the position its result
// will take.
namespace ostrel::engine::functions {

// The 15-digit pi that the calculator pushes and converts angles with.
inline constexpr double kPi = 3.14159265358979;

// Decimal if an operand is decimal or the result exceeds 2^32; else hexadecimal if an operand
// is hexadecimal; else binary.
ItemKind ResultKind(ItemKind first, ItemKind second, double result);

void Add(CalcStack& stack);
void Subtract(CalcStack& stack);
void Multiply(CalcStack& stack);
void Divide(CalcStack& stack);
void Modulo(CalcStack& stack);
void Power(CalcStack& stack);
void TimesTenPower(CalcStack& stack);
void Percent(CalcStack& stack);
void Inverse(CalcStack& stack);
void SquareRoot(CalcStack& stack);
void NaturalLog(CalcStack& stack);
void DecimalLog(CalcStack& stack);
void Exponential(CalcStack& stack);
void Round(CalcStack& stack);
void Factorial(CalcStack& stack);
void SumAll(CalcStack& stack);
void Average(CalcStack& stack);
void PushPi(CalcStack& stack);
void Sine(CalcStack& stack, bool radians);
void Cosine(CalcStack& stack, bool radians);
void Tangent(CalcStack& stack, bool radians);
void ArcSine(CalcStack& stack, bool radians);
void ArcCosine(CalcStack& stack, bool radians);
void ArcTangent(CalcStack& stack, bool radians);

void BitAnd(CalcStack& stack);
void BitOr(CalcStack& stack);
void BitXor(CalcStack& stack);
void BitNot(CalcStack& stack);
void ToBinary(CalcStack& stack);
void ToDecimal(CalcStack& stack);
void ToHexadecimal(CalcStack& stack);

// Stack commands of the single keys c, d and s; o on an item is NegateTop.
void Clear(CalcStack& stack);
void Drop(CalcStack& stack);
void Swap(CalcStack& stack);
void NegateTop(CalcStack& stack);

}  // namespace ostrel::engine::functions

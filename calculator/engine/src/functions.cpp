/*
 * Does the calculator's arithmetic directly on a CalcStack, whose last slot is the top operand.
 * Many operations hand a small compute function to DropFirst, ComputeFirst or OneOperand, which
 * check the operand count, save the undo and store the result with its ItemKind. Too few operands
 * end in a silent return, while a mathematical failure throws CalcError through Fail. What a
 * failure leaves behind depends on whether compute runs before or after the stack is changed.
 */
#include "engine/functions.h"

#include <cmath>
#include <cstdint>

#include "common/leading_number.h"
#include "engine/calc_error.h"

namespace ostrel::engine::functions {
namespace {

constexpr double kTwoPow32 = 4294967296.0;

[[noreturn]] void Fail(CalcErrorKind kind) {
    throw CalcError(kind);
}

// A result too large for a double is an overflow; one that is no real number a bad argument.
double Checked(double r) {
    if (std::isnan(r)) {
        Fail(CalcErrorKind::BadArgument);
    }
    if (std::isinf(r)) {
        Fail(CalcErrorKind::Overflow);
    }
    return r;
}

bool IsWhole(double x) {
    return x == std::floor(x);
}

double Quotient(double x, double y) {
    if (y == 0.0) {
        // Zero over zero counts as Overflow here, while 5 / 0 is DivisionByZero.
        Fail(x == 0.0 ? CalcErrorKind::Overflow : CalcErrorKind::DivisionByZero);
    }
    return Checked(x / y);
}

// ByKind lets ResultKind keep the operands' number base; Decimal drops it, as *, /, m and % ask
// for.
enum class KindRule { ByKind, Decimal };

ItemKind KindOf(KindRule rule, ItemKind top, ItemKind second, double r) {
    return rule == KindRule::ByKind ? ResultKind(top, second, r) : ItemKind::Decimal;
}

// What an operation reads of an item: its text is left where it is, since copying it would
// cost more than the arithmetic.
struct Operand {
    ItemKind Kind;
    double Value;
};

Operand OperandAt(const CalcStack& stack, int position) {
    const StackItem& item = stack.Slot(position);
    return {item.Kind, item.Value};
}

// +, -, *, /, m: the top operand is dropped before the result is computed.
template <class Compute>
void DropFirst(CalcStack& stack, KindRule rule, bool needsWholeNumbers, Compute compute) {
    if (stack.Count() < 2) {
        return;
    }
    // The top is the right-hand operand: with 5 below 3, y is 3 and Subtract gives 2.
    const Operand y = OperandAt(stack, stack.Count());
    const Operand x = OperandAt(stack, stack.Count() - 1);
    if (needsWholeNumbers && (!IsWhole(x.Value) || !IsWhole(y.Value))) {
        return;
    }
    // The undo is saved for the slot that will hold the result, before the count falls. Should
    // compute throw, y is already off the stack and x is left on top.
    stack.SaveUndo(stack.Count() - 1);
    stack.DropCount();
    const double r = compute(x.Value, y.Value);
    stack.ReplaceTop(KindOf(rule, y.Kind, x.Kind, r), r);
}

// p, t, %: the result is computed while both operands are still on the stack.
template <class Compute>
void ComputeFirst(CalcStack& stack, KindRule rule, Compute compute) {
    if (stack.Count() < 2) {
        return;
    }
    const Operand y = OperandAt(stack, stack.Count());
    const Operand x = OperandAt(stack, stack.Count() - 1);
    // A failure leaves the stack unchanged; the undo saved for the dropped operand would copy
    // the second operand over the top, so it is armed on the top while the result is computed
    // and gives the same stack back. Saved before rather than caught and thrown again, which
    // would double the cost of every failure.
    stack.SaveUndo(stack.Count());
    const double r = compute(x.Value, y.Value);
    // The result is known to be good now, so the undo is saved again, for the slot about to be
    // overwritten. Count() still includes y, hence the - 1.
    stack.SaveUndo(stack.Count() - 1);
    const ItemKind kind = KindOf(rule, y.Kind, x.Kind, r);
    stack.DropCount();
    stack.ReplaceTop(kind, r);
}

template <class Compute>
void OneOperand(CalcStack& stack, Compute compute) {
    if (stack.Count() < 1) {
        return;
    }
    // SaveUndo has run even when compute throws, although the item itself then stays as it was.
    stack.SaveUndo(stack.Count());
    const double r = compute(stack.GetTop().Value);
    stack.ReplaceTop(ItemKind::Decimal, r);
}

double ToRadians(double degrees) {
    return degrees * kPi / 180.0;
}

double ToDegrees(double radians) {
    return radians * 180.0 / kPi;
}

// The nearest whole number of a degree angle as a 32-bit signed integer.
std::int32_t WholeDegrees(double x) {
    const double n = RoundHalfEven(x);
    // The cast is undefined outside the 32-bit range, so the bounds are tested first; the negated
    // form also catches NaN.
    if (!(n >= -2147483648.0 && n <= 2147483647.0)) {
        Fail(CalcErrorKind::Overflow);
    }
    return static_cast<std::int32_t>(n);
}

// Gets the arcsine from an arctangent. The values 1 and -1 are taken out first because they would
// make the divisor zero, and a larger magnitude makes q negative. For 0.5, q is 0.75 and
// atan(0.577) gives 0.5236, a sixth of pi.
double ArcSineRadians(double x) {
    if (x == 1.0) {
        return kPi / 2;
    }
    if (x == -1.0) {
        return -kPi / 2;
    }
    const double q = 1.0 - x * x;
    if (q < 0) {
        Fail(CalcErrorKind::BadArgument);
    }
    return std::atan(x / std::sqrt(q));
}

double ArcCosineRadians(double x) {
    if (x == 1.0) {
        return 0.0;
    }
    if (x == -1.0) {
        return kPi;
    }
    const double q = 1.0 - x * x;
    if (q < 0) {
        Fail(CalcErrorKind::BadArgument);
    }
    // This is pi / 2 minus the arcsine: for 0.5, 1.5708 - 0.5236 = 1.0472.
    return 2 * std::atan(1.0) + std::atan(-x / std::sqrt(q));
}

}  // namespace

// The order of the tests sets the priority: a decimal operand wins, then a result above 2^32 turns
// decimal, then hexadecimal wins over binary. Hexadecimal 10 plus binary 3 is thus a hexadecimal
// 13.
ItemKind ResultKind(ItemKind first, ItemKind second, double result) {
    if (first == ItemKind::Decimal || second == ItemKind::Decimal) {
        return ItemKind::Decimal;
    }
    if (result > kTwoPow32) {
        return ItemKind::Decimal;
    }
    if (first == ItemKind::Hexadecimal || second == ItemKind::Hexadecimal) {
        return ItemKind::Hexadecimal;
    }
    return ItemKind::Binary;
}

void Add(CalcStack& stack) {
    DropFirst(stack, KindRule::ByKind, false, [](double x, double y) { return Checked(x + y); });
}

void Subtract(CalcStack& stack) {
    DropFirst(stack, KindRule::ByKind, false, [](double x, double y) { return Checked(x - y); });
}

void Multiply(CalcStack& stack) {
    DropFirst(stack, KindRule::Decimal, false, [](double x, double y) { return Checked(x * y); });
}

void Divide(CalcStack& stack) {
    DropFirst(stack, KindRule::Decimal, false, Quotient);
}

void Modulo(CalcStack& stack) {
    // The quotient is rounded down, so a nonzero result takes the sign of the divisor: for -7 and
    // 3, floor(-2.33) is -3 and -7 + 9 gives 2. Fractional operands leave the stack untouched.
    DropFirst(stack, KindRule::Decimal, true, [](double x, double y) {
        const double q = Quotient(x, y);
        return Checked(x - Checked(std::floor(q) * y));
    });
}

void Power(CalcStack& stack) {
    ComputeFirst(stack, KindRule::ByKind, [](double x, double y) {
        const double r = std::pow(x, y);
        if (std::isinf(r) && x == 0.0) {
            // Zero to a negative power: a division by zero in disguise.
            Fail(CalcErrorKind::DivisionByZero);
        }
        return Checked(r);
    });
}

void TimesTenPower(CalcStack& stack) {
    // The power is checked by itself because 0 times infinity would be NaN: 0 with exponent 400
    // reports Overflow, not BadArgument.
    ComputeFirst(stack, KindRule::ByKind,
                 [](double x, double y) { return Checked(x * Checked(std::pow(10.0, y))); });
}

void Percent(CalcStack& stack) {
    ComputeFirst(stack, KindRule::Decimal,
                 [](double x, double y) { return Checked(Checked(x * y) / 100.0); });
}

void Inverse(CalcStack& stack) {
    OneOperand(stack, [](double x) { return Quotient(1.0, x); });
}

void SquareRoot(CalcStack& stack) {
    OneOperand(stack, [](double x) {
        if (x < 0) {
            Fail(CalcErrorKind::BadArgument);
        }
        return std::sqrt(x);
    });
}

void NaturalLog(CalcStack& stack) {
    OneOperand(stack, [](double x) {
        if (x <= 0) {
            Fail(CalcErrorKind::BadArgument);
        }
        return std::log(x);
    });
}

void DecimalLog(CalcStack& stack) {
    OneOperand(stack, [](double x) {
        if (x <= 0) {
            Fail(CalcErrorKind::BadArgument);
        }
        return std::log(x) / std::log(10.0);
    });
}

void Exponential(CalcStack& stack) {
    OneOperand(stack, [](double x) { return Checked(std::exp(x)); });
}

void Round(CalcStack& stack) {
    if (stack.Count() < 1) {
        return;
    }
    stack.SaveUndo(stack.Count());
    const StackItem t = stack.GetTop();
    const double r = RoundHalfEven(t.Value);
    stack.ReplaceTop(ResultKind(t.Kind, t.Kind, r), r);
}

void Factorial(CalcStack& stack) {
    if (stack.Count() < 1) {
        return;
    }
    const StackItem t = stack.GetTop();
    const double x = t.Value;
    if (x < 0 || !IsWhole(x)) {
        return;
    }
    double r = 1.0;
    // The product overflows at 171, so the loop never runs long whatever x is.
    for (double i = 1; i <= x; ++i) {
        // Checked throws before SaveUndo or ReplaceTop is reached, so an overflow leaves the stack
        // and its undo alone. For 0 the loop is skipped and r stays 1.
        r = Checked(r * i);
    }
    stack.SaveUndo(stack.Count());
    // A hexadecimal 12 gives 479001600 and stays hexadecimal; 13 gives 6227020800, above 2^32, and
    // turns decimal.
    stack.ReplaceTop(ResultKind(t.Kind, t.Kind, r), r);
}

namespace {

void WholeStack(CalcStack& stack, bool average) {
    if (stack.Count() < 1) {
        return;
    }
    double s = 0.0;
    for (int i = 1; i <= stack.Count(); ++i) {
        // The sum is finished before the stack is touched, so an overflow loses no items. Items 2,
        // 3 and 7 give 12, or 4 as the average.
        s = Checked(s + stack.Slot(i).Value);
    }
    if (average) {
        s /= stack.Count();
    }
    stack.SaveUndo(1);
    stack.ResetCount();
    stack.PushItem(ItemKind::Decimal, s);
}

}  // namespace

void SumAll(CalcStack& stack) {
    WholeStack(stack, false);
}

void Average(CalcStack& stack) {
    WholeStack(stack, true);
}

void PushPi(CalcStack& stack) {
    stack.SaveUndo(stack.Count() + 1);
    stack.PushItem(ItemKind::Decimal, kPi);
}

void Sine(CalcStack& stack, bool radians) {
    OneOperand(stack, [radians](double x) {
        if (radians) {
            return Checked(std::sin(x));
        }
        // In doubles sin(kPi) is not exactly zero, so without this test 180 degrees would leave a
        // tiny remainder. WholeDegrees also makes huge angles fail with Overflow, in degrees only.
        if (WholeDegrees(x) % 180 == 0) {
            return 0.0;
        }
        return Checked(std::sin(ToRadians(x)));
    });
}

void Cosine(CalcStack& stack, bool radians) {
    OneOperand(stack, [radians](double x) {
        if (radians) {
            return Checked(std::cos(x));
        }
        if (WholeDegrees(x) % 180 == 90) {
            return 0.0;
        }
        return Checked(std::cos(ToRadians(x)));
    });
}

void Tangent(CalcStack& stack, bool radians) {
    OneOperand(stack,
               [radians](double x) { return Checked(std::tan(radians ? x : ToRadians(x))); });
}

void ArcSine(CalcStack& stack, bool radians) {
    OneOperand(stack, [radians](double x) {
        if (!radians) {
            if (x == 1.0) {
                return 90.0;
            }
            if (x == -1.0) {
                return -90.0;
            }
            return ToDegrees(ArcSineRadians(x));
        }
        return ArcSineRadians(x);
    });
}

void ArcCosine(CalcStack& stack, bool radians) {
    OneOperand(stack, [radians](double x) {
        if (!radians) {
            if (x == 1.0) {
                return 0.0;
            }
            if (x == -1.0) {
                return 180.0;
            }
            return ToDegrees(ArcCosineRadians(x));
        }
        return ArcCosineRadians(x);
    });
}

void ArcTangent(CalcStack& stack, bool radians) {
    OneOperand(stack, [radians](double x) {
        const double r = std::atan(x);
        return radians ? r : ToDegrees(r);
    });
}

void Clear(CalcStack& stack) {
    stack.SaveUndo(stack.Count() + 1);
    stack.ResetCount();
    // Clear and Drop end without a PushItem or ReplaceTop and refresh the views themselves.
    stack.RefreshStackViews();
}

void Drop(CalcStack& stack) {
    if (stack.Count() < 1) {
        return;
    }
    stack.SaveUndo(stack.Count() - 1);
    stack.DropCount();
    stack.RefreshStackViews();
}

void Swap(CalcStack& stack) {
    if (stack.Count() < 2) {
        return;
    }
    // No undo is kept for a swap; a second swap restores the order.
    stack.ClearUndo();
    // Both items are copied before the count drops, because the pushes reuse their slots. The old
    // top goes in first and ends up below: 1, 2 becomes 2, 1.
    const StackItem a = stack.GetItem(stack.Count());
    const StackItem b = stack.GetItem(stack.Count() - 1);
    stack.DropCount();
    stack.DropCount();
    stack.PushItem(a.Kind, a.Value);
    stack.PushItem(b.Kind, b.Value);
}

void NegateTop(CalcStack& stack) {
    if (stack.Count() < 1) {
        return;
    }
    const StackItem t = stack.GetTop();
    // A binary or hexadecimal top is left alone and no undo is saved, in line with ChangeSign
    // ignoring such entries.
    if (t.Kind != ItemKind::Decimal) {
        return;
    }
    stack.SaveUndo(stack.Count());
    stack.ReplaceTop(ItemKind::Decimal, -t.Value);
}

}  // namespace ostrel::engine::functions

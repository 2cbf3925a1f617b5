/*
 * Turns a command, typed by name or picked as a row of the command list, into a call on the shared
 * stack_. A typed name goes from LookupCommand to DispatchCommand, while a picked row enters at
 * RunListRow, which either calls CommitInput and dispatches or runs a direct stack action. Rows
 * count from 1 in the order of CommandRows, so the case numbers and that table have to change
 * together. Failures travel as CalcError: RunListRow reports them, LookupCommand lets them pass to
 * its caller.
 */
#include <array>
#include <string>

#include "engine/calculator.h"
#include "engine/functions.h"

namespace ostrel::engine {

namespace {

// The descriptions as the texts the entry zone is given, made once: a function key would
// otherwise build its description anew every time.
const std::string& DescriptionText(int row) {
    static const std::array<std::string, kCommandRowCount> kTexts = [] {
        std::array<std::string, kCommandRowCount> texts;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            texts[i] = std::string(CommandRows()[i].Description);
        }
        return texts;
    }();
    // The texts are built on the first call and the reference stays valid afterwards. A row of 0
    // would wrap to a huge index, so callers rule it out first.
    return kTexts[static_cast<std::size_t>(row - 1)];
}

}  // namespace

void Calculator::LookupCommand() {
    const int row = FindCommandRow(inputLine_);
    if (row == 0) {
        ShowEntryMessage(inputLine_ + " ...unknown function");
        return;
    }
    port_.SelectFunctionsRow(row);
    const CommandRow& command = CommandRows()[static_cast<std::size_t>(row - 1)];
    // A partial name only highlights its first match; a two-letter command runs once the second
    // letter is there. Rows of length 0, the separators and the stack actions, never run from
    // here, because an empty line has already given row 0.
    if (inputLine_.size() == static_cast<std::size_t>(command.MnemonicLength)) {
        ShowEntryMessage(DescriptionText(row));
        DispatchCommand(row);
    }
}

void Calculator::DispatchCommand(int row) {
    namespace f = functions;
    const bool radians = settings_.Radians;
    switch (row) {
        case 1:
            f::Add(stack_);
            break;
        case 2:
            f::Subtract(stack_);
            break;
        case 3:
            f::Multiply(stack_);
            break;
        case 4:
            f::Divide(stack_);
            break;
        case 5:
            f::Power(stack_);
            break;
        case 6:
            f::Inverse(stack_);
            break;
        case 7:
            f::SumAll(stack_);
            break;
        case 8:
            f::Average(stack_);
            break;
        case 9:
            f::Percent(stack_);
            break;
        case 10:
            f::SquareRoot(stack_);
            break;
        case 11:
            f::NaturalLog(stack_);
            break;
        case 12:
            f::DecimalLog(stack_);
            break;
        case 13:
            f::Exponential(stack_);
            break;
        case 14:
            f::Modulo(stack_);
            break;
        case 15:
            f::Round(stack_);
            break;
        case 16:
            f::TimesTenPower(stack_);
            break;
        case 17:
            f::Factorial(stack_);
            break;
        case 19:
            f::BitAnd(stack_);
            break;
        case 20:
            f::BitOr(stack_);
            break;
        case 21:
            f::BitNot(stack_);
            break;
        case 22:
            f::BitXor(stack_);
            break;
        case 23:
            f::ToBinary(stack_);
            break;
        case 24:
            f::ToDecimal(stack_);
            break;
        case 25:
            f::ToHexadecimal(stack_);
            break;
        case 27:
            f::PushPi(stack_);
            break;
        case 28:
            f::Sine(stack_, radians);
            break;
        case 29:
            f::Cosine(stack_, radians);
            break;
        case 30:
            f::Tangent(stack_, radians);
            break;
        case 31:
            f::ArcSine(stack_, radians);
            break;
        case 32:
            f::ArcCosine(stack_, radians);
            break;
        case 33:
            f::ArcTangent(stack_, radians);
            break;
        default:
            break;  // separators and numbers outside the table
    }
}

void Calculator::RunListRow(int row) {
    ClearEntryMessage();
    try {
        // These rows work on stack operands, so the typed line is committed first, inside the try
        // so that a CalcError from it is reported too. The separators 18, 26 and 34 also commit,
        // then match no case.
        if (row >= 1 && row <= 34) {
            CommitInput();
            DispatchCommand(row);
            return;
        }
        // These act without CommitInput, which lets ChangeSign edit a decimal still being typed.
        switch (row) {
            case 35:
                ClearStack();
                break;
            case 36:
                DropItem();
                break;
            case 37:
                ChangeSign();
                break;
            case 38:
                SwapItems();
                break;
            case 39:
                stack_.Undo();
                break;
            default:
                break;
        }
    } catch (const CalcError& error) {
        ReportError(error);
    }
}

void Calculator::ClearStack() {
    functions::Clear(stack_);
}

void Calculator::DropItem() {
    functions::Drop(stack_);
}

void Calculator::SwapItems() {
    functions::Swap(stack_);
}

// During a decimal entry the sign is changed in the text: "5" and "+5" become "-5", and "-5"
// becomes "5". When nothing numeric is being typed, the top stack item is negated instead.
void Calculator::ChangeSign() {
    switch (mode_.State) {
        case EntryState::DecimalEntry:
            if (mode_.EntryPositive) {
                // A pasted "+" sign gives way to the "-" rather than standing behind it.
                if (!inputLine_.empty() && inputLine_[0] == '+') {
                    inputLine_.erase(0, 1);
                }
                inputLine_.insert(inputLine_.begin(), '-');
            } else if (!inputLine_.empty()) {
                // Relies on a negative entry starting with its '-'; only emptiness is tested.
                inputLine_.erase(0, 1);
            }
            FlipEntrySign();
            ShowInputLine();
            return;
        case EntryState::HexEntry:
        case EntryState::BinaryEntry:
            // A binary or hexadecimal entry has no sign to turn.
            return;
        case EntryState::Idle:
        case EntryState::FunctionEntry:
            functions::NegateTop(stack_);
            return;
    }
}

}  // namespace ostrel::engine

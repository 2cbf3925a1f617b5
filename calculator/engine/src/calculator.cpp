/*
 * Turns key presses and typed characters into stack operations and window updates. HandleKeyDown
 * takes the keys that act by themselves; HandleKeyChar sends printable characters and Backspace to
 * a handler picked by mode_.State. Characters gather in inputLine_ until CommitInput reads them by
 * the kind of entry and pushes the number. inputLine_ and mode_ must change together, and a
 * changed line must be shown again, because the port may hold only a reference to it. A CalcError
 * from a handler ends in ReportError, which shows an error word and drops the typed line.
 */
#include "engine/calculator.h"

#include <stdexcept>

#include "engine/functions.h"
#include "engine/input_text.h"
#include "engine/number_format.h"

namespace ostrel::engine {
namespace {

bool IsDigit(int ch) {
    return ch >= '0' && ch <= '9';
}

bool IsLowerLetter(int ch) {
    return ch >= 'a' && ch <= 'z';
}

// Characters that start a function name wherever a name may begin.
bool IsOperatorChar(int ch) {
    return ch == '%' || ch == ';' || ch == '+' || ch == '-' || ch == '*' || ch == '/';
}

// Whether a character means something to the interpreter in a state, even when a length limit
// or a second separator makes it do nothing this time.
bool IsInterpreterChar(EntryState state, int ch) {
    const bool nameStart = IsOperatorChar(ch) || IsLowerLetter(ch);
    switch (state) {
        case EntryState::Idle:
            return IsDigit(ch) || ch == '.' || ch == ',' || ch == '&' || ch == '\'' || nameStart;
        case EntryState::DecimalEntry:
        case EntryState::BinaryEntry:
        case EntryState::HexEntry:
            return IsDigit(ch) || ch == '.' || ch == ',' || ch == '&' || ch == '\'' ||
                   ch == character::kBackspace || nameStart;
        case EntryState::FunctionEntry:
            break;
    }
    // Reached only in FunctionEntry, where digits, separators and operator characters mean
    // nothing.
    return ch == character::kBackspace || ch == ';' || IsLowerLetter(ch);
}

}  // namespace

Calculator::Calculator(WindowPort& port, char decimalSeparator)
    : port_(port), separator_(decimalSeparator), stack_(port, settings_, decimalSeparator) {}

void Calculator::CopyStateFrom(const Calculator& saved) {
    // Item texts are stored with their separator already in them, so they fit only an engine that
    // uses the same one. The check comes before the first assignment, so a refused copy changes
    // nothing.
    if (saved.separator_ != separator_) {
        throw std::invalid_argument("engine state of another decimal separator");
    }
    settings_ = saved.settings_;
    // Neither this copy nor the rest of the method calls the port; what the windows show has to be
    // carried over separately, as RecordingPort::CopyStateFrom does.
    stack_.CopyStateFrom(saved.stack_);
    inputLine_ = saved.inputLine_;
    mode_ = saved.mode_;
    pastedExponentPossible_ = saved.pastedExponentPossible_;
}

// ---- Mode changes -------------------------------------------------------------------------

void Calculator::StartDecimalEntry() {
    // Sets the mode only. The caller puts the first character on the line, and sets
    // EntryHasSeparator if that character is a separator.
    mode_ = {EntryState::DecimalEntry, true, false};
}

void Calculator::StartHexEntry() {
    mode_ = {EntryState::HexEntry, false, false};
}

void Calculator::StartBinaryEntry() {
    mode_ = {EntryState::BinaryEntry, false, false};
}

void Calculator::StartFunctionEntry() {
    mode_ = {EntryState::FunctionEntry, false, false};
}

void Calculator::SetIdle() {
    mode_ = {EntryState::Idle, false, false};
}

void Calculator::FlipEntrySign() {
    mode_.State = EntryState::DecimalEntry;
    mode_.EntryPositive = !mode_.EntryPositive;
}

void Calculator::FlipEntrySeparator() {
    mode_.State = EntryState::DecimalEntry;
    mode_.EntryHasSeparator = !mode_.EntryHasSeparator;
}

// ---- Entry zone ---------------------------------------------------------------------------

void Calculator::ShowInputLine() {
    port_.ShowInputLine(inputLine_);
}

void Calculator::ShowEntryMessage(const std::string& text) {
    // The message goes out before the line is cleared: once it has taken the line's place, the
    // line may change without another call to the port.
    port_.SetEntryZoneText(text);
    port_.StartEntryTimer();
    inputLine_.clear();
    SetIdle();
}

// After a message the line is empty, so this blanks the zone; during an entry it shows the typed
// line again.
void Calculator::ClearEntryMessage() {
    port_.StopEntryTimer();
    ShowInputLine();
}

void Calculator::EntryTimerTick() {
    ClearEntryMessage();
}

void Calculator::ReportError(const CalcError& error) {
    ShowEntryMessage(CalcError::ErrorWord(error.Kind()));
    // A function may have dropped an operand before it failed, and DropCount does not refresh the
    // views. BitwisePair, for example, lowers the count before ToInt32 can raise Overflow.
    stack_.RefreshStackViews();
}

void Calculator::ShowSettingsZones() {
    port_.ShowDecimalPlaces(settings_.Decimals);
    port_.ShowAngleMode(settings_.Radians);
}

// ---- Keys ---------------------------------------------------------------------------------

bool Calculator::HandleKeyDown(int keyCode, int shiftState, KeyWindow window) {
    // Runs before the switch, so that an error word raised by this very key is put up afterwards
    // and stays, with its timer running.
    ClearEntryMessage();
    bool acted = true;
    try {
        switch (keyCode) {
            case key::kEnter:
                EnterKey();
                break;
            case key::kEscape:
                EscapeKey();
                break;
            case key::kDelete:
                DropItem();
                break;
            case key::kC:
                // Ctrl must be the only modifier: Ctrl with Shift gives 3, not 2, and is left
                // alone. A plain C also counts as not acted on here; its character reaches
                // HandleKeyChar as a command or a hexadecimal digit.
                acted = shiftState == shift::kCtrl && stack_.Count() >= 1;
                if (acted) {
                    CopyItemToClipboard(window);
                }
                break;
            case key::kV:
                acted = shiftState == shift::kCtrl;
                if (acted) {
                    PasteToInputLine();
                }
                break;
            case key::kF1:
                port_.ToggleFunctionsWindow();
                break;
            case key::kF2:
                port_.ToggleLargeStackWindow();
                break;
            case key::kF3:
                ToggleAngleMode();
                break;
            case key::kF4:
                CycleDecimals();
                break;
            case key::kUp:
            case key::kDown:
                acted = window == KeyWindow::Main;
                if (acted) {
                    SelectAdjacentRow(keyCode == key::kUp ? -1 : 1);
                }
                break;
            default:
                acted = false;
                break;
        }
    } catch (const CalcError& error) {
        ReportError(error);
    }
    // A key that failed with a CalcError still counts as acted on.
    return acted;
}

bool Calculator::HandleKeyChar(int ch, KeyWindow /*window*/) {
    // Backspace is let through below because it works as a character; HandleKeyDown has no case
    // for it.
    const bool printable = ch >= 32 && ch <= 126;
    if (!printable && ch != character::kBackspace) {
        // The characters of Enter, Escape, Ctrl-C and Ctrl-V follow their own key-down event,
        // which already cleared the old message; clearing again would wipe the message that
        // key-down has just shown ("OVERFLOW" after Enter).
        return false;
    }
    ClearEntryMessage();
    // Asked before the character is handled, since handling can change the state: "+" counts
    // during a decimal entry but not in FunctionEntry.
    const bool used = IsInterpreterChar(mode_.State, ch);
    try {
        switch (mode_.State) {
            case EntryState::Idle:
                HandleIdleChar(static_cast<char>(ch));
                break;
            case EntryState::DecimalEntry:
            case EntryState::HexEntry:
            case EntryState::BinaryEntry:
                HandleNumberChar(static_cast<char>(ch));
                break;
            case EntryState::FunctionEntry:
                HandleFunctionChar(static_cast<char>(ch));
                break;
        }
    } catch (const CalcError& error) {
        // A failure stops the key: what follows it (a function name after a number that could
        // not be pushed) would otherwise run on the wrong operands and hide the error word.
        ReportError(error);
    }
    return used;
}

void Calculator::AppendAndShow(std::string_view text) {
    inputLine_ += text;
    ShowInputLine();
}

void Calculator::StartFunctionName(char ch) {
    StartFunctionEntry();
    AppendAndShow(std::string_view(&ch, 1));
    // The lookup runs from the first character on, because names such as "+" and "p" are complete
    // with one.
    LookupCommand();
}

// The single-key commands c, d, s, o and u are tested before the general letter branch, which
// would otherwise take them as the start of a name. For this reason no typed name in
// kMnemonicSlots begins with one of them.
void Calculator::HandleIdleChar(char ch) {
    if (IsDigit(ch)) {
        StartDecimalEntry();
        AppendAndShow(std::string_view(&ch, 1));
    } else if (ch == '.' || ch == ',') {
        StartDecimalEntry();
        // A comma is stored as "." too, the one separator ReadInputNumber knows. A line of "."
        // alone has no digit and reads as 0.
        inputLine_ += '.';
        mode_.EntryHasSeparator = true;
        ShowInputLine();
    } else if (ch == '&') {
        StartHexEntry();
        AppendAndShow("&&");
    } else if (ch == '\'') {
        StartBinaryEntry();
        AppendAndShow("'");
    } else if (ch == 'c') {
        ClearStack();
    } else if (ch == 'd') {
        DropItem();
    } else if (ch == 's') {
        SwapItems();
    } else if (ch == 'o') {
        ChangeSign();
    } else if (ch == 'u') {
        stack_.Undo();
    } else if (IsOperatorChar(ch) || IsLowerLetter(ch)) {
        StartFunctionName(ch);
    }
}

// Works in two steps: characters that extend the number, and commands that leave it typed, return
// early; what remains either pushes the number and starts something new, or is ignored.
void Calculator::HandleNumberChar(char ch) {
    const EntryState state = mode_.State;
    // Step 1: characters that belong to the number, and the stack commands that leave it typed.
    if (ch == character::kBackspace) {
        BackspaceKey();
        return;
    }
    if (state == EntryState::DecimalEntry) {
        if (IsDigit(ch)) {
            AppendAndShow(std::string_view(&ch, 1));
            return;
        }
        if (ch == '.' || ch == ',') {
            // A separator after a pasted exponent would make a line that reads as less than
            // it shows. Only a paste brings an exponent, so typed lines are not searched.
            if (!mode_.EntryHasSeparator && !LineMayHoldPastedExponent()) {
                inputLine_ += '.';
                mode_.EntryHasSeparator = true;
                ShowInputLine();
            }
            return;
        }
    } else if (state == EntryState::BinaryEntry) {
        if (ch == '0' || ch == '1') {
            // The limit is the apostrophe plus 32 digits. A further 0 or 1 is swallowed by the
            // return below.
            if (inputLine_.size() < 33) {
                AppendAndShow(std::string_view(&ch, 1));
            }
            return;
        }
    } else {
        const bool hexDigit = IsDigit(ch) || (ch >= 'a' && ch <= 'f');
        // The limit is "&&" plus eight digits. A ninth digit falls through, but no branch below
        // takes 0 to 9 or a to f during a hexadecimal entry, so it is ignored.
        if (hexDigit && inputLine_.size() < 10) {
            AppendAndShow(std::string_view(&ch, 1));
            return;
        }
    }
    const bool hex = state == EntryState::HexEntry;
    if (ch == 's') {
        SwapItems();
        return;
    }
    if (ch == 'u') {
        stack_.Undo();
        return;
    }
    // During a hexadecimal entry c and d are digits, so the stack commands on these letters are
    // closed to it.
    if (!hex && ch == 'c') {
        ClearStack();
        return;
    }
    if (!hex && ch == 'd') {
        DropItem();
        return;
    }
    if (state == EntryState::DecimalEntry && ch == 'o') {
        ChangeSign();
        return;
    }
    // Step 2: a character that cannot belong to the number pushes it.
    const bool nameLetter = hex ? (ch >= 'g' && ch <= 'z') : IsLowerLetter(ch);
    if (IsOperatorChar(ch) || nameLetter) {
        // The push must come first, because StartFunctionName replaces the mode and appends to the
        // line. With "12+", 12 is pushed and the line emptied, and then "+" starts a name on an
        // empty line.
        CommitInput();
        StartFunctionName(ch);
    } else if (ch == '&') {
        CommitInput();
        StartHexEntry();
        AppendAndShow("&&");
    } else if (ch == '\'') {
        CommitInput();
        StartBinaryEntry();
        AppendAndShow("'");
    }
}

void Calculator::HandleFunctionChar(char ch) {
    if (ch == character::kBackspace) {
        BackspaceKey();
    } else if (ch == ';' || IsLowerLetter(ch)) {
        AppendAndShow(std::string_view(&ch, 1));
        LookupCommand();
    }
}

void Calculator::CommitInput() {
    switch (mode_.State) {
        case EntryState::Idle:
            return;
        case EntryState::DecimalEntry:
            // PushItem and the readers may raise an error; the clearing below is then skipped and
            // ReportError empties the line instead.
            stack_.PushItem(ItemKind::Decimal, ReadInputNumber(inputLine_));
            break;
        case EntryState::BinaryEntry:
            stack_.PushItem(ItemKind::Binary, ParseBinaryText(inputLine_));
            break;
        case EntryState::HexEntry:
            stack_.PushItem(ItemKind::Hexadecimal, ParseHexText(inputLine_));
            break;
        case EntryState::FunctionEntry:
            // An unfinished name is discarded without pushing anything.
            break;
    }
    inputLine_.clear();
    SetIdle();
    ShowInputLine();
}

int Calculator::ChosenItemPosition() const {
    if (port_.IsLargeStackWindowVisible()) {
        const int selected = port_.SelectedLargeStackRow();
        // Without a selected row the top item is taken rather than an empty item.
        if (selected >= 0 && selected < stack_.Count()) {
            // Rows count from 0 and stack positions from 1, both from the bottom: row 0 is
            // position 1. On an empty stack the method returns 0, which is no item, so callers
            // check the count first.
            return selected + 1;
        }
    }
    return stack_.Count();
}

void Calculator::EnterKey() {
    // Enter gives up the saved undo state whatever it goes on to do, so "u" has no effect until a
    // function saves a new one.
    stack_.ClearUndo();
    if (mode_.State != EntryState::Idle) {
        CommitInput();
        return;
    }
    if (stack_.Count() > 0) {
        const StackItem& item = stack_.Slot(ChosenItemPosition());
        // Only kind and value are passed on; the text is made again in the current format. The
        // copy can therefore look different from its source if the decimals changed without
        // updating the stack.
        stack_.PushItem(item.Kind, item.Value);
        return;
    }
    // Enter on an empty stack with nothing typed acts as if 0 had been typed, and goes through the
    // same commit.
    inputLine_.assign(1, '0');
    StartDecimalEntry();
    CommitInput();
}

// During an entry Escape discards what was typed; otherwise it moves the list selection back to
// the top item.
void Calculator::EscapeKey() {
    if (mode_.State != EntryState::Idle) {
        inputLine_.clear();
        SetIdle();
        ShowInputLine();
    } else if (stack_.Count() > 0) {
        port_.SelectLargeStackRow(stack_.Count() - 1);
    }
}

void Calculator::BackspaceKey() {
    char removed = 0;
    if (!inputLine_.empty()) {
        removed = inputLine_.back();
        inputLine_.pop_back();
    }
    // The two ampersands go as one: Backspace on "&&" leaves "&", which is removed as well, and
    // the entry ends.
    if (inputLine_ == "&") {
        inputLine_.clear();
    }
    if (inputLine_.empty()) {
        SetIdle();
    }
    // A line holds at most one separator, and the flag says whether it does: only removing
    // that separator clears it, with no search through a long line.
    if (removed == '.' || inputLine_.empty()) {
        mode_.EntryHasSeparator = false;
    }
    ShowInputLine();
}

bool Calculator::LineMayHoldPastedExponent() {
    // The flag may stay set after the exponent is gone, so the line is searched while it is set
    // and the flag is lowered once no "E" is found. After "1E5" is cut back to "1", the next
    // separator is accepted, and later ones need no search.
    if (pastedExponentPossible_ && inputLine_.find_first_of("eE") == std::string::npos) {
        pastedExponentPossible_ = false;
    }
    return pastedExponentPossible_;
}

void Calculator::CopyItemToClipboard(KeyWindow window) {
    if (stack_.Count() < 1) {
        return;
    }
    if (window == KeyWindow::LargeStack && !port_.IsLargeStackWindowVisible()) {
        return;
    }
    // The stored text is copied as it stands, so a hexadecimal item keeps both ampersands.
    port_.WriteClipboardText(stack_.Slot(ChosenItemPosition()).Text);
}

void Calculator::SelectAdjacentRow(int step) {
    // The port can only toggle the window, so its visibility is checked first; otherwise a cursor
    // key would hide an open list.
    if (!port_.IsLargeStackWindowVisible()) {
        port_.ToggleLargeStackWindow();
    }
    const int count = stack_.Count();
    if (count <= 0) {
        return;
    }
    // With no row selected the index starts at -1, so both directions end on row 0, the bottom
    // item. At the ends the selection stays put: with three rows, Down on row 2 gives 3 and is cut
    // back to 2.
    int index = port_.SelectedLargeStackRow() + step;
    if (index < 0) {
        index = 0;
    }
    if (index > count - 1) {
        index = count - 1;
    }
    port_.SelectLargeStackRow(index);
}

void Calculator::ToggleAngleMode() {
    settings_.Radians = !settings_.Radians;
    port_.ShowAngleMode(settings_.Radians);
}

void Calculator::CycleDecimals() {
    // A hand-edited settings file may hold a number outside 0..15; it too continues at a valid
    // number.
    const int next = (settings_.Decimals + 1) % 16;
    // 15 wraps to 0, and 20 continues at 5. A negative number such as -5 leaves a remainder of -4,
    // which becomes 0.
    settings_.Decimals = static_cast<std::int16_t>(next < 0 ? 0 : next);
    port_.ShowDecimalPlaces(settings_.Decimals);
    if (settings_.UpdateStackOnDecimal == 1) {
        // When KeepFullPrecision is 0, this also reads each decimal value back from its new text,
        // so digits lost at a low setting do not return at a higher one.
        stack_.ReformatDecimalItems();
    }
}

// Positions run from 1 at the bottom to the count, and others are ignored. No undo state is saved
// for the move.
void Calculator::MoveItemToTop(int k) {
    stack_.MoveItemToTop(k);
}

// Unlike CycleDecimals, this reformats whatever UpdateStackOnDecimal says.
void Calculator::ReformatDecimalItems() {
    stack_.ReformatDecimalItems();
}

}  // namespace ostrel::engine

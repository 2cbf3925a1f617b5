#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/calc_error.h"
#include "engine/calc_stack.h"
#include "engine/command_table.h"
#include "engine/engine_settings.h"
#include "engine/entry_mode.h"
#include "engine/key_codes.h"
#include "engine/stack_item.h"
#include "engine/window_port.h"
#include "engine/zone_texts.h"

namespace ostrel::engine {

// The three windows that pass their keys to the interpreter.
enum class KeyWindow { Main, Functions, LargeStack };

// The whole calculator engine: stack and undo, input line and key interpreter, pasting, command
// table and dispatch, number formatting and the functions. It owns no window; every request to
// the window layer goes through the WindowPort given at construction, which must outlive it.
class Calculator {
  public:
    // separator: the locale's one-character decimal separator, fixed for the life of the engine.
    Calculator(WindowPort& port, char decimalSeparator);

    Calculator(const Calculator&) = delete;
    Calculator& operator=(const Calculator&) = delete;

    // The settings the engine reads; the window layer writes them (for instance after reading its
    // settings file). F3 and F4 change Radians and Decimals here.
    EngineSettings& Settings() { return settings_; }
    const EngineSettings& Settings() const { return settings_; }
    char DecimalSeparator() const { return separator_; }

    // A key went down (virtual-key code, shift bits of engine/key_codes.h) in one of the three
    // windows. Returns true when the key is one of the interpreter's key map and it acted on it
    // (Ctrl-C with an empty stack and the cursor keys outside the main window do not count).
    bool HandleKeyDown(int keyCode, int shiftState, KeyWindow window = KeyWindow::Main);
    // A key produced a character (8 Backspace, 13 Enter, 27 Escape). Returns true when the
    // character means something to the interpreter in the current state. The control
    // characters that follow Enter, Escape, Ctrl-C and Ctrl-V are ignored and leave a message
    // shown by their key-down event in place.
    bool HandleKeyChar(int ch, KeyWindow window = KeyWindow::Main);
    // The entry timer fired: the message in the entry zone gives way to the input line.
    void EntryTimerTick();

    // A double click on row 1..39 of the functions list.
    void RunListRow(int row);
    // A double click on a row of the large stack list: position k (1 bottom) becomes the top.
    void MoveItemToTop(int k);
    // After a change of the decimal places: every decimal item is written again.
    void ReformatDecimalItems();
    // Writes the angle zone and the decimal zone from the settings (start-up, settings read).
    void ShowSettingsZones();

    // Takes over the whole state of an engine with the same decimal separator (settings, stack,
    // undo, input line, mode), so that many runs can start from one state reached by keys.
    // Nothing is shown: the window layer is restored alongside. Throws std::invalid_argument
    // for another separator.
    void CopyStateFrom(const Calculator& saved);

    // Descriptions and mnemonic lengths of the 39 rows of the functions list.
    static const std::array<CommandRow, kCommandRowCount>& CommandTableRows() {
        return CommandRows();
    }

    // Read access for the command-line program and tests.
    const CalcStack& Stack() const { return stack_; }
    const std::string& InputLine() const { return inputLine_; }
    const EntryMode& Mode() const { return mode_; }

  private:
    // Interpreter steps.
    void ClearEntryMessage();
    void ShowInputLine();
    void ShowEntryMessage(const std::string& text);
    void ReportError(const CalcError& error);
    void CommitInput();
    void EnterKey();
    void EscapeKey();
    void BackspaceKey();
    void CopyItemToClipboard(KeyWindow window);
    void ToggleAngleMode();
    void CycleDecimals();
    void SelectAdjacentRow(int step);
    // Position of the item Enter and Ctrl-C take: the selected row's when the large stack
    // window is shown, else the top.
    int ChosenItemPosition() const;

    void StartDecimalEntry();
    void StartHexEntry();
    void StartBinaryEntry();
    void StartFunctionEntry();
    void SetIdle();
    void FlipEntrySign();
    void FlipEntrySeparator();

    void HandleIdleChar(char ch);
    void HandleNumberChar(char ch);
    void HandleFunctionChar(char ch);
    void AppendAndShow(std::string_view text);
    void StartFunctionName(char ch);

    void PasteToInputLine();
    // Whether the line may hold an exponent mark, which only a paste brings: the line is
    // searched only after a paste, and once found free of it, not again until the next paste.
    bool LineMayHoldPastedExponent();
    void LookupCommand();
    void DispatchCommand(int row);

    // Stack commands of the single keys.
    void ClearStack();
    void DropItem();
    void SwapItems();
    void ChangeSign();

    WindowPort& port_;
    char separator_;
    EngineSettings settings_;
    CalcStack stack_;
    std::string inputLine_;
    EntryMode mode_;
    bool pastedExponentPossible_ = false;
};

}  // namespace ostrel::engine

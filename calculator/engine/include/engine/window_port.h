#pragma once

#include <string>

namespace ostrel::engine {

class CalcStack;

// Everything the calculator engine asks of the window layer. The desktop program implements it
// with its windows; tests and ostrel-cli implement it with plain recording objects.
//
// Texts are passed exactly as the engine makes them: a hexadecimal text keeps its doubled
// ampersand ("&&FF"), which a label shows as a single "&".
class WindowPort {
  public:
    virtual ~WindowPort() = default;

    // Main window zones.
    // A message in the entry zone (a function's description, an error word).
    virtual void SetEntryZoneText(const std::string& text) = 0;
    // The entry zone shows the input line. The line belongs to the engine, lives as long as it
    // and every later change of it comes with another call until a message takes its place,
    // so a port may keep a reference rather than a copy: a key then costs the same whatever
    // the line's length.
    virtual void ShowInputLine(const std::string& line) = 0;
    // Five lines, each ending with CR LF; the zone shows them right-aligned.
    virtual void SetStackZoneText(const std::string& text) = 0;

    // The large stack list: one row per item, bottom item first, each made by
    // CalcStack::LargeStackRow when it is read (40 characters). It follows the stack whether
    // or not its window is shown.
    // The stack changed: the list now has stack.Count() rows and none is selected. The stack
    // lives as long as the engine and every later change comes with another call, so a port
    // may keep it and read only the rows it shows.
    virtual void LargeStackChanged(const CalcStack& stack) = 0;
    // Zero-based row index.
    virtual void SelectLargeStackRow(int index) = 0;
    // Zero-based index of the selected row, -1 when none is selected.
    virtual int SelectedLargeStackRow() const = 0;
    virtual bool IsLargeStackWindowVisible() const = 0;

    // Show the window when it is hidden, hide it when it is shown (F1, F2, cursor keys).
    virtual void ToggleFunctionsWindow() = 0;
    virtual void ToggleLargeStackWindow() = 0;

    // Write the angle zone and the decimal zone; AngleZoneText / DecimalZoneText and their
    // tips (engine/zone_texts.h) give the exact texts.
    virtual void ShowAngleMode(bool radians) = 0;
    virtual void ShowDecimalPlaces(int decimals) = 0;

    // The 3000 ms entry timer; each start runs the full 3000 ms again. When it fires the layer
    // calls Calculator::EntryTimerTick.
    virtual void StartEntryTimer() = 0;
    virtual void StopEntryTimer() = 0;

    // Highlight row 1..39 of the functions list (the row a typed name leads to).
    virtual void SelectFunctionsRow(int row) = 0;

    // Plain text of the clipboard; empty when it holds no text.
    virtual std::string ReadClipboardText() = 0;
    // Clears the clipboard and puts the text on it.
    virtual void WriteClipboardText(const std::string& text) = 0;
};

}  // namespace ostrel::engine

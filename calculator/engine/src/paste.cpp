/*
 * Appends clipboard text to the input line as if it had been typed there. The trimmed text is
 * joined to the current line, and the joined whole, not just the new part, must pass the hex,
 * binary or decimal check that fits the entry state. When idle, the first character picks the
 * check, and a line that passes also starts that kind of entry. A line that fails leaves
 * inputLine_ as it was.
 */
#include <algorithm>

#include "engine/calculator.h"
#include "engine/input_text.h"

namespace ostrel::engine {
namespace {

bool IsTrimmed(char c) {
    // Spaces, and the line ends and tabs that copying a line from another program brings.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string Trim(const std::string& text) {
    const auto first = std::find_if_not(text.begin(), text.end(), IsTrimmed);
    // For text made only of blanks, first is the end and last the beginning, so the comparison
    // below gives an empty string instead of a reversed range.
    const auto last = std::find_if_not(text.rbegin(), text.rend(), IsTrimmed).base();
    return first < last ? std::string(first, last) : std::string();
}

}  // namespace

void Calculator::PasteToInputLine() {
    const std::string clip = port_.ReadClipboardText();
    if (clip.empty()) {
        return;
    }
    if (mode_.State == EntryState::FunctionEntry) {
        return;
    }
    pastedExponentPossible_ = true;
    const std::string saved = inputLine_;
    // With "12" already in the line, a clip of " 3,5" gives "123,5", which decimal entry stores as
    // "123.5".
    std::string line = saved + Trim(clip);

    switch (mode_.State) {
        case EntryState::Idle:
            if (!line.empty() && line[0] == '&') {
                // The check may change line: "&1F" comes back as "&&1F", so it is copied only
                // afterwards.
                if (IsHexText(line)) {
                    inputLine_ = line;
                    StartHexEntry();
                    ShowInputLine();
                }
            } else if (!line.empty() && line[0] == '\'') {
                if (IsBinaryText(line)) {
                    inputLine_ = line;
                    StartBinaryEntry();
                    ShowInputLine();
                }
            } else if (IsDecimalText(line)) {
                inputLine_ = CommasToDots(line);
                StartDecimalEntry();
                ShowInputLine();
                // The flags follow the text itself, so that "o" and a typed separator see what
                // the line holds ("-0" has a sign, "2.0" a separator).
                ReadInputNumber(inputLine_);
                // The decimal check demands a digit, so the line has a first character here.
                mode_.EntryPositive = inputLine_[0] != '-';
                mode_.EntryHasSeparator = inputLine_.find('.') != std::string::npos;
            }
            return;
        case EntryState::DecimalEntry:
            if (IsDecimalText(line)) {
                inputLine_ = CommasToDots(line);
                ReadInputNumber(inputLine_);
                mode_.EntryHasSeparator = inputLine_.find('.') != std::string::npos;
                ShowInputLine();
            }
            return;
        case EntryState::HexEntry:
            if (IsHexText(line)) {
                inputLine_ = line;
                ShowInputLine();
            }
            return;
        case EntryState::BinaryEntry:
            if (IsBinaryText(line)) {
                inputLine_ = line;
                ShowInputLine();
            }
            return;
        case EntryState::FunctionEntry:
            return;
    }
}

}  // namespace ostrel::engine

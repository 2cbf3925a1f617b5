// Pastes random clipboard texts onto random partial entries and checks the paste rules: a text
// joins the line only as a whole valid entry, anything else leaves the line and mode as they
// were, and the text checks agree with the number reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/calc_error.h"
#include "engine/calculator.h"
#include "engine/input_text.h"
#include "engine/key_codes.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"
#include "fuzz_check.h"

namespace {

using namespace ostrel::engine;

// Only these four characters count as blanks; a NUL or a vertical tab at either end stays part of
// the text.
bool IsTrimmed(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Narrows a view from both ends and copies only what is left. Blanks inside the text stay, so " 1
// 2\r\n" gives "1 2", and a text of blanks alone gives an empty string.
std::string Trim(std::string_view text) {
    while (!text.empty() && IsTrimmed(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsTrimmed(text.back())) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

// Takes the clipboard text untrimmed and needs no calculator, so the text functions are checked
// even for texts that the paste below refuses.
void CheckTextRules(std::string_view text) {
    const std::string commas = DotsToCommas(text);
    const std::string dots = CommasToDots(text);
    FuzzCheck(commas.size() == text.size() && dots.size() == text.size(),
              "separator swaps keep the length");
    // The comparison is with dots, not with text, because commas already in the text cannot be
    // told from swapped dots: "1.2,3" becomes "1,2,3" and then "1.2.3", the same as swapping its
    // comma directly.
    FuzzCheck(CommasToDots(commas) == dots, "commas to dots undoes dots to commas");

    // CalcError also covers Overflow, so a text accepted here must be within the number range as
    // well as well formed.
    if (IsDecimalText(text)) {
        try {
            (void)ReadInputNumber(dots);
        } catch (const CalcError&) {
            FuzzCheck(false, "a valid decimal text reads as a number");
        }
    }
    // IsHexText may widen its argument in place, as from "&1F" to "&&1F", so it gets a copy that
    // can be compared with the original text.
    std::string hex(text);
    if (IsHexText(hex)) {
        FuzzCheck(hex.starts_with("&&") &&
                      hex.find_first_not_of("0123456789ABCDEFabcdef", 2) == std::string::npos,
                  "a valid hexadecimal text is && and hexadecimal digits");
        FuzzCheck(hex == text || "&" + std::string(text) == hex,
                  "only a single leading & is widened");
    } else {
        FuzzCheck(hex == text || "&" + std::string(text) == hex, "a refused text stays itself");
    }
    if (IsBinaryText(text)) {
        FuzzCheck(text.starts_with("'") && text.find_first_not_of("01", 1) == std::string::npos,
                  "a valid binary text is ' and binary digits");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first bytes up to a NUL are typed, the rest is the clipboard text.
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // Without a NUL every byte is typed and the clipboard is empty. Only the first NUL splits;
    // later ones stay in the clipboard text.
    const std::size_t split = bytes.find('\0');
    const std::string_view typed = bytes.substr(0, split);
    const std::string clip(split == std::string_view::npos ? std::string_view{}
                                                           : bytes.substr(split + 1));
    CheckTextRules(clip);

    RecordingPort port;
    Calculator calculator(port, '.');
    for (const char c : typed.substr(0, 64)) {
        // Where char is signed, a byte from 0x80 up would be negative without the cast.
        TypeCharacter(calculator, static_cast<unsigned char>(c));
    }
    // This must be a copy: InputLine returns a reference to the live line, which the paste
    // changes.
    const std::string saved = calculator.InputLine();
    const EntryState before = calculator.Mode().State;
    const int count = calculator.Stack().Count();

    port.clipboard = clip;
    calculator.HandleKeyDown(key::kV, shift::kCtrl);

    const std::string& line = calculator.InputLine();
    const EntryState after = calculator.Mode().State;
    FuzzCheck(calculator.Stack().Count() == count, "a paste never changes the stack");
    // An unchanged line counts as a refusal, so the checks further down run only when the paste
    // altered the line.
    if (line == saved) {
        FuzzCheck(after == before, "a refused paste keeps the mode");
        return 0;
    }
    FuzzCheck(before != EntryState::FunctionEntry, "nothing joins a function name");
    // With "12" typed and " ,5\r\n" on the clipboard, joined is "12,5" and the line must read
    // "12.5".
    const std::string joined = saved + Trim(clip);
    switch (after) {
        case EntryState::DecimalEntry:
            FuzzCheck(before == EntryState::Idle || before == EntryState::DecimalEntry,
                      "a decimal paste starts from idle or a decimal entry");
            FuzzCheck(IsDecimalText(joined), "a pasted decimal entry is a valid decimal text");
            FuzzCheck(line == CommasToDots(joined), "a pasted decimal entry reads with dots");
            FuzzCheck(calculator.Mode().EntryHasSeparator == (line.find('.') != std::string::npos),
                      "the separator flag follows the line");
            break;
        case EntryState::HexEntry:
            FuzzCheck(line == joined || line == "&" + joined, "a pasted hexadecimal entry");
            FuzzCheck(line.starts_with("&&") &&
                          line.find_first_not_of("0123456789ABCDEFabcdef", 2) == std::string::npos,
                      "a hexadecimal line is && and hexadecimal digits");
            break;
        case EntryState::BinaryEntry:
            FuzzCheck(line == joined, "a pasted binary entry");
            FuzzCheck(line.find_first_not_of("01", 1) == std::string::npos,
                      "a binary line is ' and binary digits");
            break;
        default:
            FuzzCheck(false, "an accepted paste leaves a number entry");
    }
    FuzzCheck(before == EntryState::Idle || after == before,
              "a paste onto an entry keeps its kind");
    return 0;
}

/*
 * Writes the state held by a calculator and its recording port as text, in two forms. ScreenText
 * imitates the display: five right-aligned stack rows, then the entry row. StateJson writes one
 * JSON object through JsonWriter, which appends to a single buffer and is handed out by Finish at
 * the end. The screen form collapses doubled ampersands as a label does, while the JSON form keeps
 * the zone texts as the port recorded them.
 */
#include "cli_output.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string_view>
#include <utility>

#include "engine/calculator.h"
#include "engine/recording_port.h"
#include "engine/zone_texts.h"
#include "quoted_text.h"

namespace ostrel::engine {
namespace {

constexpr std::size_t kZoneWidth = 22;

// Pairs are taken from the left and a lone "&" stays, so "&&&" becomes "&&".
std::string AsLabelShowsIt(std::string_view text) {
    std::string shown;
    shown.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        shown += text[i];
        if (text[i] == '&' && i + 1 < text.size() && text[i + 1] == '&') {
            ++i;
        }
    }
    return shown;
}

// "15.5" gets 18 spaces in front; a text of 22 bytes or more goes out whole, without padding or
// cutting.
void AppendRightAligned(std::string& out, std::string_view text) {
    const std::string shown = AsLabelShowsIt(text);
    if (shown.size() < kZoneWidth) {
        out.append(kZoneWidth - shown.size(), ' ');
    }
    out += shown;
    out += '\n';
}

// Builds one object in call order: each Key must be followed by one value, either from a typed
// method or pieced together with Raw, and Finish comes last. Nothing checks that order, so a
// missed value yields broken JSON.
class JsonWriter {
  public:
    // One buffer of about the final size: growing it step by step costs more than writing it.
    explicit JsonWriter(std::size_t expectedSize) { out_.reserve(expectedSize); }

    // The separator is written before the key, so no comma is left after the last one. The name is
    // not escaped and must not need it.
    void Key(const char* name) {
        out_ += first_ ? "\n  \"" : ",\n  \"";
        first_ = false;
        out_ += name;
        out_ += "\": ";
    }
    void String(std::string_view text) {
        out_ += '"';
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Plain characters go in as one run: the texts are mostly digits and spaces.
            const std::size_t plain = PlainRunLength(text, i);
            if (plain > 0) {
                out_.append(text.substr(i, plain));
                // One less than the run, because the loop's own increment adds the last step.
                i += plain - 1;
                continue;
            }
            const auto c = static_cast<unsigned char>(text[i]);
            switch (c) {
                case '"':
                    out_ += "\\\"";
                    break;
                case '\\':
                    out_ += "\\\\";
                    break;
                case '\n':
                    out_ += "\\n";
                    break;
                case '\r':
                    out_ += "\\r";
                    break;
                case '\t':
                    out_ += "\\t";
                    break;
                default:
                    // JSON does not allow raw characters below 0x20 in a string; 0x7F would be
                    // allowed but is escaped as well.
                    if (c < 0x20 || c == 0x7F) {
                        Escape(c);
                    } else if (c < 0x80) {
                        out_ += static_cast<char>(c);
                    } else if (const std::size_t n = Utf8SequenceLength(text, i); n > 0) {
                        out_.append(text.substr(i, n));
                        i += n - 1;
                    } else {
                        // A byte that is not UTF-8 is written as the character of that value.
                        Escape(c);
                    }
            }
        }
        out_ += '"';
    }
    void Number(double value) {
        // The shortest form of a double takes at most 24 characters, so the conversion cannot run
        // out of room and its error code is not looked at.
        std::array<char, 32> buffer{};
        // Shortest text that reads back to the same double.
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        out_.append(buffer.data(), result.ptr);
    }
    void Integer(long long value) { out_ += std::to_string(value); }
    void Bool(bool value) { out_ += value ? "true" : "false"; }
    // Adds text unescaped and without touching first_. Arrays and the objects inside them are
    // written with it, as Key separates and indents only the outermost members.
    void Raw(std::string_view text) { out_ += text; }
    std::string Finish() {
        out_ += "\n}\n";
        // Moves the buffer out, so the writer must not be used afterwards.
        return std::move(out_);
    }

  private:
    // One look-up a character: the whole state of a full stack goes through here.
    static constexpr std::array<bool, 256> kPlain = [] {
        std::array<bool, 256> plain{};
        for (int c = 0x20; c < 0x7F; ++c) {
            // Bytes from 0x80 up stay false, which sends them to the UTF-8 check in String.
            plain[static_cast<std::size_t>(c)] = c != '"' && c != '\\';
        }
        return plain;
    }();

    // Gives 0 when the character at the start already needs care; for "1.5" followed by a line
    // break it gives 3.
    static std::size_t PlainRunLength(std::string_view text, std::size_t from) {
        const auto end =
            std::find_if(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(),
                         [](char c) { return !kPlain[static_cast<unsigned char>(c)]; });
        return static_cast<std::size_t>(end - text.begin()) - from;
    }

    void Escape(unsigned char c) {
        static constexpr char kHex[] = "0123456789abcdef";
        out_ += "\\u00";
        out_ += kHex[c >> 4];
        out_ += kHex[c & 0xF];
    }

    std::string out_ = "{";
    bool first_ = true;
};

// The entry zone as the window is given it: a message, or the start of the input line.
std::string_view ShownEntryZone(const RecordingPort& port) {
    return ShownInputLine(port.EntryZone());
}

}  // namespace

std::string ScreenText(const RecordingPort& port) {
    std::string out;
    const std::string& zone = port.stackZone;
    std::size_t start = 0;
    int lines = 0;
    while (lines < 5 && start < zone.size()) {
        std::size_t end = zone.find("\r\n", start);
        if (end == std::string::npos) {
            end = zone.size();
        }
        AppendRightAligned(out, zone.substr(start, end - start));
        // Skips the two-character separator. After the last row this lands beyond the end and
        // stops the loop, so a zone ending in a separator gains no extra row from it.
        start = end + 2;
        ++lines;
    }
    // Before the first refresh the zone is empty: five blank lines.
    for (; lines < 5; ++lines) {
        AppendRightAligned(out, " ");
    }
    AppendRightAligned(out, ShownEntryZone(port));
    return out;
}

std::string StateJson(const Calculator& calculator, const RecordingPort& port) {
    const CalcStack& stack = calculator.Stack();
    // Only an estimate, about 128 bytes an item: 300 items reserve 39424 bytes. Longer output
    // still fits, at the price of a reallocation.
    JsonWriter json(1024 + 128 * static_cast<std::size_t>(stack.Count()));
    json.Key("entry_zone");
    json.String(ShownEntryZone(port));
    json.Key("stack_zone");
    json.String(port.stackZone);
    json.Key("input_line");
    json.String(ShownInputLine(calculator.InputLine()));
    json.Key("input_line_length");
    // Counts the bytes of the stored line, not of the shown text written above.
    json.Integer(static_cast<long long>(calculator.InputLine().size()));
    json.Key("mode");
    json.String(EntryStateName(calculator.Mode().State));
    json.Key("entry_positive");
    json.Bool(calculator.Mode().EntryPositive);
    json.Key("entry_has_separator");
    json.Bool(calculator.Mode().EntryHasSeparator);
    json.Key("count");
    json.Integer(stack.Count());
    json.Key("items");
    json.Raw("[");
    // Stack slots count from 1, unlike the large stack rows below, which count from 0.
    for (int i = 1; i <= stack.Count(); ++i) {
        const StackItem& item = stack.Slot(i);
        json.Raw(i == 1 ? "\n    {\"kind\": " : ",\n    {\"kind\": ");
        // The kind goes out as its enumerator's number, so reordering the enumeration would change
        // the output.
        json.Integer(static_cast<int>(item.Kind));
        json.Raw(", \"value\": ");
        json.Number(item.Value);
        json.Raw(", \"text\": ");
        json.String(item.Text);
        json.Raw("}");
    }
    // An empty stack closes on the same line as "[]"; otherwise the bracket gets a line of its
    // own.
    json.Raw(stack.Count() > 0 ? "\n  ]" : "]");
    json.Key("undo_available");
    json.Bool(stack.UndoAvailable());
    json.Key("large_stack_rows");
    json.Raw("[");
    const std::size_t rows = port.LargeStackRowCount();
    // One row at a time in one buffer: a full stack has 300 of them.
    std::string row;
    for (std::size_t i = 0; i < rows; ++i) {
        json.Raw(i == 0 ? "\n    " : ",\n    ");
        port.WriteLargeStackRow(i, row);
        json.String(row);
    }
    json.Raw(rows == 0 ? "]" : "\n  ]");
    json.Key("large_stack_selected");
    json.Integer(port.largeStackSelected);
    json.Key("functions_row_selected");
    json.Integer(port.functionsRowSelected);
    json.Key("entry_timer_running");
    json.Bool(port.entryTimerRunning);
    json.Key("clipboard");
    json.String(port.clipboard);
    json.Key("decimals");
    json.Integer(calculator.Settings().Decimals);
    json.Key("radians");
    json.Bool(calculator.Settings().Radians);
    json.Key("decimal_zone");
    json.String(port.decimalZone);
    json.Key("decimal_tip");
    json.String(port.decimalTip);
    json.Key("angle_zone");
    json.String(port.angleZone);
    json.Key("angle_tip");
    json.String(port.angleTip);
    json.Key("functions_window_shown");
    json.Bool(port.functionsVisible);
    json.Key("large_stack_window_shown");
    json.Bool(port.largeStackVisible);
    return json.Finish();
}

}  // namespace ostrel::engine

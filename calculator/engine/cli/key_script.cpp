/*
 * Turns the bytes of a key script into ScriptStep values and delivers such steps to a Calculator.
 * Outside a name, ReadByte makes a byte a character, an Enter or part of a UTF-8 sequence, while
 * "<" opens a name that EndName looks up at the next ">". An unfinished name or sequence and a
 * preceding carriage return stay in the reader's members, so block boundaries do not matter.
 * Finish has to follow the last block, because it reports a name left open and releases an
 * incomplete sequence. The first error stops all further reading.
 */
#include "key_script.h"

#include <charconv>
#include <optional>

#include "engine/calculator.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"
#include "quoted_text.h"

namespace ostrel::engine {
namespace {

ScriptStep KeyStep(int keyCode, int shiftState, int ch) {
    ScriptStep step;
    step.type = ScriptStep::Type::Key;
    step.keyCode = keyCode;
    step.shiftState = shiftState;
    step.ch = ch;
    return step;
}

// Matching is exact, including case. A zero ch marks a key that produces no character, so
// RunScriptStep sends just the key down for it. The Ctrl entries carry ASCII control codes: C is
// the 3rd letter and V the 22nd.
std::optional<ScriptStep> FixedName(std::string_view name) {
    struct Named {
        std::string_view name;
        int keyCode;
        int shiftState;
        int ch;
    };
    static constexpr Named kNames[] = {
        {"Enter", key::kEnter, 0, character::kEnter},
        {"Esc", key::kEscape, 0, character::kEscape},
        {"BS", key::kBackspace, 0, character::kBackspace},
        {"Del", key::kDelete, 0, 0},
        {"Up", key::kUp, 0, 0},
        {"Down", key::kDown, 0, 0},
        {"F1", key::kF1, 0, 0},
        {"F2", key::kF2, 0, 0},
        {"F3", key::kF3, 0, 0},
        {"F4", key::kF4, 0, 0},
        {"Ctrl-C", key::kC, shift::kCtrl, 3},
        {"Ctrl-V", key::kV, shift::kCtrl, 22},
        {"Shift-Ctrl-C", key::kC, shift::kCtrl | shift::kShift, 3},
    };
    for (const Named& n : kNames) {
        if (n.name == name) {
            return KeyStep(n.keyCode, n.shiftState, n.ch);
        }
    }
    if (name == "Tick") {
        ScriptStep step;
        step.type = ScriptStep::Type::Tick;
        return step;
    }
    // A bare "<" opens a name, so this is how a script types one; the result is a plain Character
    // step, not a Key.
    if (name == "lt") {
        ScriptStep step;
        step.ch = '<';
        return step;
    }
    return std::nullopt;
}

// "Row N" (1 to 39) and "Move N" (1 to 300): plain decimal digits, one blank before them.
std::optional<ScriptStep> NumberedName(std::string_view name) {
    const struct {
        std::string_view prefix;
        ScriptStep::Type type;
        int highest;
    } kForms[] = {{"Row ", ScriptStep::Type::Row, 39}, {"Move ", ScriptStep::Type::Move, 300}};
    for (const auto& form : kForms) {
        if (!name.starts_with(form.prefix)) {
            continue;
        }
        const std::string_view digits = name.substr(form.prefix.size());
        // Refusing a leading zero leaves one spelling per number, and three digits are enough for
        // the highest limit, 300.
        if (digits.empty() || digits.size() > 3 || digits[0] == '0') {
            return std::nullopt;
        }
        int n = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), n);
        // from_chars accepts a minus sign and stops at the first non-digit, so "Row -5" is refused
        // by n < 1 and "Row 5x" by the end pointer. "Row 40" fails on the form's own limit.
        if (result.ec != std::errc() || result.ptr != digits.data() + digits.size() || n < 1 ||
            n > form.highest) {
            return std::nullopt;
        }
        ScriptStep step;
        step.type = form.type;
        step.number = n;
        return step;
    }
    return std::nullopt;
}

// The length a UTF-8 lead byte announces; 0 for a byte that does not start a sequence.
int SequenceLength(unsigned char lead) {
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 0;
}

int SequenceCode(const unsigned char* bytes, int length) {
    // Indexed by sequence length; entries 0 and 1 just fill the places. For E2 82 AC the lead
    // leaves 2, the second byte makes it 0x82 and the third 0x20AC.
    static constexpr unsigned char kLeadBits[] = {0, 0, 0x1F, 0x0F, 0x07};
    int code = bytes[0] & kLeadBits[length];
    for (int k = 1; k < length; ++k) {
        code = (code << 6) | (bytes[k] & 0x3F);
    }
    return code;
}

ScriptStep CharacterStep(int ch) {
    ScriptStep step;
    step.ch = ch;
    return step;
}

// Longer than any key name: a name this long is unknown, and only the start a message quotes
// is kept.
constexpr std::size_t kNameKept = kQuotedMost;

}  // namespace

void KeyScriptReader::Read(std::string_view block, std::vector<ScriptStep>& steps) {
    for (const char c : block) {
        // Checked before each byte, so steps completed ahead of an error in the same block stay in
        // the vector.
        if (!error_.empty()) {
            return;
        }
        ReadByte(static_cast<unsigned char>(c), steps);
    }
}

void KeyScriptReader::ReadByte(unsigned char byte, std::vector<ScriptStep>& steps) {
    // Counted before the byte is looked at, which makes the position saved for a "<" 1-based.
    ++position_;
    if (state_ == State::Name) {
        if (byte == '>') {
            EndName(steps);
        } else {
            // Keeps up to kNameKept + 1 bytes: the extra one lets QuotedExcerpt see that the name
            // was longer and add "...". nameLength_ goes on counting the rest.
            if (name_.size() <= kNameKept) {
                name_ += static_cast<char>(byte);
            }
            ++nameLength_;
        }
        return;
    }
    if (sequenceExpected_ > 0) {
        if ((byte & 0xC0) == 0x80) {
            sequence_[sequenceLength_++] = byte;
            if (sequenceLength_ == sequenceExpected_) {
                steps.push_back(CharacterStep(SequenceCode(sequence_, sequenceLength_)));
                sequenceExpected_ = 0;
                sequenceLength_ = 0;
            }
            return;
        }
        // The byte that broke the sequence is not consumed here. E2 82 followed by "A" gives steps
        // 0xE2 and 0x82, then "A" is read below as an ordinary byte.
        FlushSequence(steps);
    }
    // The flag lives for one byte only, so "\r<Tick>\n" gives two Enters with the tick between
    // them.
    const bool afterCarriageReturn = afterCarriageReturn_;
    afterCarriageReturn_ = false;
    if (byte == '<') {
        state_ = State::Name;
        name_.clear();
        nameLength_ = 0;
        nameStart_ = position_;
        return;
    }
    if (byte == '\r' || byte == '\n') {
        // CR LF, a lone LF and a lone CR are each one Enter.
        if (byte == '\n' && afterCarriageReturn) {
            return;
        }
        afterCarriageReturn_ = byte == '\r';
        steps.push_back(KeyStep(key::kEnter, 0, character::kEnter));
        return;
    }
    if (const int length = SequenceLength(byte); length > 0) {
        sequence_[0] = byte;
        sequenceLength_ = 1;
        sequenceExpected_ = length;
        return;
    }
    // ASCII bytes arrive here, and so do continuation bytes with no lead before them, each as a
    // character of its own value.
    steps.push_back(CharacterStep(byte));
}

void KeyScriptReader::FlushSequence(std::vector<ScriptStep>& steps) {
    for (int k = 0; k < sequenceLength_; ++k) {
        steps.push_back(CharacterStep(sequence_[k]));
    }
    sequenceLength_ = 0;
    sequenceExpected_ = 0;
}

void KeyScriptReader::EndName(std::vector<ScriptStep>& steps) {
    state_ = State::Text;
    std::optional<ScriptStep> step;
    // A longer name is held only in part, so it goes straight to the error without a lookup.
    if (nameLength_ <= kNameKept) {
        step = FixedName(name_);
        if (!step) {
            step = NumberedName(name_);
        }
    }
    if (!step) {
        error_ = "unknown key name <" + QuotedExcerpt(name_) + ">";
        return;
    }
    steps.push_back(*step);
}

void KeyScriptReader::Finish(std::vector<ScriptStep>& steps) {
    if (!error_.empty()) {
        return;
    }
    if (state_ == State::Name) {
        error_ = "unterminated key name at character " + std::to_string(nameStart_) +
                 " (write <lt> for a typed \"<\")";
        return;
    }
    FlushSequence(steps);
}

ScriptParse ParseKeyScript(std::string_view script) {
    ScriptParse parse;
    // No byte adds more than one step overall, even in a broken sequence, so the script's size is
    // enough room.
    parse.steps.reserve(script.size());
    KeyScriptReader reader;
    reader.Read(script, parse.steps);
    reader.Finish(parse.steps);
    if (!reader.Error().empty()) {
        parse.error = reader.Error();
        parse.steps.clear();
    }
    return parse;
}

void RunScriptStep(Calculator& calculator, const RecordingPort& port, const ScriptStep& step) {
    switch (step.type) {
        case ScriptStep::Type::Character:
            TypeCharacter(calculator, step.ch);
            break;
        case ScriptStep::Type::Key:
            // The key down comes before its character, and both belong to the one step.
            calculator.HandleKeyDown(step.keyCode, step.shiftState);
            if (step.ch != 0) {
                calculator.HandleKeyChar(step.ch);
            }
            break;
        case ScriptStep::Type::Tick:
            // A timer only fires while it runs.
            if (port.entryTimerRunning) {
                calculator.EntryTimerTick();
            }
            break;
        case ScriptStep::Type::Row:
            calculator.RunListRow(step.number);
            break;
        case ScriptStep::Type::Move:
            calculator.MoveItemToTop(step.number);
            break;
    }
}

}  // namespace ostrel::engine

#include "key_script.h"

#include <charconv>

#include "engine/calculator.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"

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
        if (digits.empty() || digits.size() > 3 || digits[0] == '0') {
            return std::nullopt;
        }
        int n = 0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), n);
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

// The code point of a UTF-8 sequence at text[i]; an invalid byte stands for itself.
int DecodeCharacter(std::string_view text, std::size_t& i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int length = 0;
    int code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    }
    if (length == 0 || i + static_cast<std::size_t>(length) > text.size()) {
        ++i;
        return lead;
    }
    for (int k = 1; k < length; ++k) {
        const unsigned char next = byte(i + static_cast<std::size_t>(k));
        if ((next & 0xC0) != 0x80) {
            ++i;
            return lead;
        }
        code = (code << 6) | (next & 0x3F);
    }
    i += static_cast<std::size_t>(length);
    return code;
}

}  // namespace

ScriptParse ParseKeyScript(std::string_view script) {
    ScriptParse parse;
    parse.steps.reserve(script.size());
    std::size_t i = 0;
    while (i < script.size()) {
        const char c = script[i];
        if (c == '<') {
            const std::size_t close = script.find('>', i + 1);
            if (close == std::string_view::npos) {
                parse.error = "unterminated key name at character " + std::to_string(i + 1) +
                              " (write <lt> for a typed \"<\")";
                parse.steps.clear();
                return parse;
            }
            const std::string_view name = script.substr(i + 1, close - i - 1);
            std::optional<ScriptStep> step = FixedName(name);
            if (!step) {
                step = NumberedName(name);
            }
            if (!step) {
                parse.error = "unknown key name <" + std::string(name) + ">";
                parse.steps.clear();
                return parse;
            }
            parse.steps.push_back(*step);
            i = close + 1;
            continue;
        }
        if (c == '\r' || c == '\n') {
            // CR LF, a lone LF and a lone CR are each one Enter.
            i += (c == '\r' && i + 1 < script.size() && script[i + 1] == '\n') ? 2 : 1;
            parse.steps.push_back(KeyStep(key::kEnter, 0, character::kEnter));
            continue;
        }
        ScriptStep step;
        step.ch = DecodeCharacter(script, i);
        parse.steps.push_back(step);
    }
    return parse;
}

void RunScriptStep(Calculator& calculator, const RecordingPort& port, const ScriptStep& step) {
    switch (step.type) {
        case ScriptStep::Type::Character:
            TypeCharacter(calculator, step.ch);
            break;
        case ScriptStep::Type::Key:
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

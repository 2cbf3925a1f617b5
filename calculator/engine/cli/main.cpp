// ostrel-cli: the calculator engine without a window, for scripting and end-to-end tests.
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "cli_output.h"
#include "engine/calculator.h"
#include "engine/decimal_separator.h"
#include "engine/recording_port.h"
#include "key_script.h"

namespace {

using ostrel::engine::Calculator;
using ostrel::engine::IsUsableSeparator;
using ostrel::engine::LocaleDecimalSeparator;
using ostrel::engine::RecordingPort;

constexpr const char* kUsage =
    "usage: ostrel-cli [OPTIONS] [KEYS]\n"
    "Types KEYS (or standard input) into the Ostrel calculator engine and prints what the main\n"
    "window shows afterwards.\n"
    "\n"
    "Every character is one key; a newline is Enter. Named keys: <Enter> <Esc> <BS> <Del> <Up>\n"
    "<Down> <F1> <F2> <F3> <F4> <Ctrl-C> <Ctrl-V> <Shift-Ctrl-C> <Tick> <lt> <Row N> <Move N>.\n"
    "\n"
    "Options:\n"
    "  --decimals N          decimal places, 0 to 15 (15)\n"
    "  --degrees             angles in degrees (radians otherwise)\n"
    "  --fill V              fill decimals with zeros: 0, 1 or 2 (1)\n"
    "  --full-precision V    keep the full precision: 0, 1 or 2 (1)\n"
    "  --update-stack V      re-format the stack on F4: 0, 1 or 2 (1)\n"
    "  --engineering V       engineering notation: 0, 1 or 2 (1)\n"
    "  --separator C         decimal separator (the locale's)\n"
    "  --clipboard TEXT      clipboard text at start (empty)\n"
    "  --large-stack-visible the large stack window is shown at start\n"
    "  --json                print the whole engine state as JSON\n";

struct Options {
    ostrel::engine::EngineSettings settings;
    std::optional<char> separator;
    std::string clipboard;
    bool largeStackVisible = false;
    bool json = false;
    std::optional<std::string> keys;
};

[[noreturn]] void UsageError(const std::string& message) {
    std::cerr << "ostrel-cli: " << message << "\n"
              << "Try 'ostrel-cli --help'.\n";
    std::exit(2);
}

std::int16_t CheckValue(std::string_view option, std::string_view value) {
    if (value == "0" || value == "1" || value == "2") {
        return static_cast<std::int16_t>(value[0] - '0');
    }
    UsageError(std::string(option) + " takes 0, 1 or 2, not \"" + std::string(value) + "\"");
}

std::int16_t DecimalsValue(std::string_view value) {
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string_view::npos;
    const int n = digits ? std::stoi(std::string(value)) : -1;
    if (n < 0 || n > 15) {
        UsageError("--decimals takes a number from 0 to 15, not \"" + std::string(value) + "\"");
    }
    return static_cast<std::int16_t>(n);
}

char SeparatorValue(std::string_view value) {
    if (value.size() != 1 || !IsUsableSeparator(value[0])) {
        UsageError(
            "--separator takes one character that is not a digit, a sign, \"e\" or a "
            "blank, not \"" +
            std::string(value) + "\"");
    }
    return value[0];
}

Options ParseOptions(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (optionsEnded || !arg.starts_with("--")) {
            if (options.keys) {
                UsageError("only one KEYS argument is allowed (extra: \"" + std::string(arg) +
                           "\")");
            }
            options.keys = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                UsageError(std::string(arg) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        } else if (arg == "--decimals") {
            options.settings.Decimals = DecimalsValue(value());
        } else if (arg == "--degrees") {
            options.settings.Radians = false;
        } else if (arg == "--fill") {
            options.settings.FillDecimals = CheckValue(arg, value());
        } else if (arg == "--full-precision") {
            options.settings.KeepFullPrecision = CheckValue(arg, value());
        } else if (arg == "--update-stack") {
            options.settings.UpdateStackOnDecimal = CheckValue(arg, value());
        } else if (arg == "--engineering") {
            options.settings.EngineeringFormat = CheckValue(arg, value());
        } else if (arg == "--separator") {
            options.separator = SeparatorValue(value());
        } else if (arg == "--clipboard") {
            options.clipboard = std::string(value());
        } else if (arg == "--large-stack-visible") {
            options.largeStackVisible = true;
        } else if (arg == "--json") {
            options.json = true;
        } else {
            UsageError("unknown option " + std::string(arg));
        }
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const Options options = ParseOptions(argc, argv);
    std::string script;
    if (options.keys) {
        script = *options.keys;
    } else {
        script.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    const ostrel::engine::ScriptParse parse = ostrel::engine::ParseKeyScript(script);
    if (!parse.error.empty()) {
        UsageError(parse.error);
    }

    RecordingPort port;
    port.clipboard = options.clipboard;
    port.largeStackVisible = options.largeStackVisible;
    Calculator calculator(port, options.separator.value_or(LocaleDecimalSeparator()));
    calculator.Settings() = options.settings;
    calculator.ShowSettingsZones();
    for (const ostrel::engine::ScriptStep& step : parse.steps) {
        ostrel::engine::RunScriptStep(calculator, port, step);
    }

    std::cout << (options.json ? ostrel::engine::StateJson(calculator, port)
                               : ostrel::engine::ScreenText(port));
    std::cout.flush();
    return std::cout ? 0 : 1;
}

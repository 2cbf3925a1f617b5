// ostrel-cli: the calculator engine without a window, for scripting and end-to-end tests.
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli_output.h"
#include "common/standard_options.h"
#include "engine/calculator.h"
#include "engine/decimal_separator.h"
#include "engine/recording_port.h"
#include "key_script.h"
#include "quoted_text.h"

namespace {

using ostrel::engine::Calculator;
using ostrel::engine::IsUsableSeparator;
using ostrel::engine::LocaleDecimalSeparator;
using ostrel::engine::RecordingPort;

// Repeats the key names of FixedName and NumberedName and the options and ranges that ParseOptions
// enforces; a change to either has to be made here too.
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
    "  --json                print the whole engine state as JSON\n"
    "  --help                this text\n"
    "  --version             the program's name and version\n";

// An absent separator makes main use the locale's, and absent keys make it read standard input. An
// empty KEYS argument still counts as present, so it types nothing and standard input is left
// alone.
struct Options {
    ostrel::engine::EngineSettings settings;
    std::optional<char> separator;
    std::string clipboard;
    bool largeStackVisible = false;
    bool json = false;
    std::optional<std::string> keys;
};

// The exit statuses separate a bad command line or key script (2) from a failed read or write (3);
// success is 0.
constexpr int kUsageStatus = 2;
constexpr int kInputOutputStatus = 3;

// Being noreturn, it lets the value parsers below end in a call to it without returning anything.
[[noreturn]] void UsageError(const std::string& message) {
    std::cerr << "ostrel-cli: " << message << "\n"
              << "Try 'ostrel-cli --help'.\n";
    std::exit(kUsageStatus);
}

// The caller passes errno by value, so output to std::cerr cannot change the code before it is
// turned into text.
[[noreturn]] void InputOutputError(const char* what, int error) {
    std::cerr << "ostrel-cli: cannot " << what << ": " << std::strerror(error) << "\n";
    std::exit(kInputOutputStatus);
}

// Writes all of text to standard output, or ends the program with the reason it could not.
void WriteOutput(std::string_view text) {
    while (!text.empty()) {
        const ssize_t written = ::write(STDOUT_FILENO, text.data(), text.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            InputOutputError("write standard output", errno);
        }
        // write may accept only part of the text, for example on a pipe; the loop goes on with the
        // remainder.
        text.remove_prefix(static_cast<std::size_t>(written));
    }
}

std::string Quoted(std::string_view text) {
    return ostrel::engine::QuotedExcerpt(text);
}

std::int16_t CheckValue(std::string_view option, std::string_view value) {
    // The whole text is compared, so "01" or " 1" is refused and the subtraction yields just 0, 1
    // or 2.
    if (value == "0" || value == "1" || value == "2") {
        return static_cast<std::int16_t>(value[0] - '0');
    }
    UsageError(std::string(option) + " takes 0, 1 or 2, not \"" + Quoted(value) + "\"");
}

std::int16_t DecimalsValue(std::string_view value) {
    // With at most two characters, all digits, std::stoi can neither throw nor overflow. "07"
    // gives 7, "16" passes this test but fails the range below, and "-1" becomes the -1 that marks
    // a refused value.
    const bool digits = !value.empty() && value.size() <= 2 &&
                        value.find_first_not_of("0123456789") == std::string_view::npos;
    const int n = digits ? std::stoi(std::string(value)) : -1;
    if (n < 0 || n > 15) {
        UsageError("--decimals takes a number from 0 to 15, not \"" + Quoted(value) + "\"");
    }
    return static_cast<std::int16_t>(n);
}

char SeparatorValue(std::string_view value) {
    // The size test comes first, so value[0] is not read from an empty text. It counts bytes,
    // which also refuses a character that takes several bytes in UTF-8.
    if (value.size() != 1 || !IsUsableSeparator(value[0])) {
        UsageError(
            "--separator takes one character that is not a digit, a sign, \"e\" or a "
            "blank, not \"" +
            Quoted(value) + "\"");
    }
    return value[0];
}

// Arguments take effect from left to right: a repeated option replaces its earlier value, a second
// KEYS is an error, and --help ends the program only if nothing before it was refused.
Options ParseOptions(int argc, char** argv) {
    Options options;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // Only two dashes introduce an option, so "-5" is KEYS. After a bare "--", even a text
        // such as "--json" is taken as KEYS.
        if (optionsEnded || !arg.starts_with("--")) {
            if (options.keys) {
                UsageError("only one KEYS argument is allowed (extra: \"" + Quoted(arg) + "\")");
            }
            options.keys = std::string(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // Takes the next argument whatever it looks like, so "--clipboard --json" sets the
        // clipboard to "--json". It advances i, so a branch must call it exactly once per value.
        const auto value = [&]() -> std::string_view {
            if (i + 1 >= argc) {
                UsageError(Quoted(arg) + " needs a value");
            }
            return argv[++i];
        };
        if (arg == "--help") {
            WriteOutput(kUsage);
            std::exit(0);
        } else if (arg == "--version") {
            WriteOutput(ostrel::VersionLine("ostrel-cli") + "\n");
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
            UsageError("unknown option " + Quoted(arg));
        }
    }
    return options;
}

// Types keys into the engine as they are read, a block at a time, so that memory does not grow
// with the length of the input. An error in the script ends the program before anything is
// printed, as if the script had been checked first.
class KeyFeeder {
  public:
    // Both references are kept, not copied, so the calculator and the port have to outlive the
    // feeder.
    KeyFeeder(Calculator& calculator, const RecordingPort& port)
        : calculator_(calculator), port_(port) {}

    static constexpr std::size_t kBlockSize = 64 * 1024;

    // May be called repeatedly with pieces cut anywhere, since reader_ carries unfinished names
    // and sequences over. Steps ahead of an error have already run in the calculator by the time
    // CheckScript ends the program, which does no harm to the output because nothing is printed
    // until main has fed everything.
    void Feed(std::string_view keys) {
        while (!keys.empty()) {
            const std::string_view block = keys.substr(0, kBlockSize);
            reader_.ReadEach(block, [this](const ostrel::engine::ScriptStep& step) {
                ostrel::engine::RunScriptStep(calculator_, port_, step);
            });
            CheckScript();
            keys.remove_prefix(block.size());
        }
    }
    // Call once, after the last Feed. The check stands before the loop so that an unterminated
    // name ends the program; otherwise the steps are the bytes of a UTF-8 sequence cut off by the
    // end of input.
    void End() {
        std::vector<ostrel::engine::ScriptStep> steps;
        reader_.Finish(steps);
        CheckScript();
        for (const ostrel::engine::ScriptStep& step : steps) {
            ostrel::engine::RunScriptStep(calculator_, port_, step);
        }
    }

  private:
    void CheckScript() const {
        if (!reader_.Error().empty()) {
            UsageError(reader_.Error());
        }
    }

    Calculator& calculator_;
    const RecordingPort& port_;
    ostrel::engine::KeyScriptReader reader_;
};

void FeedStandardInput(KeyFeeder& feeder) {
    std::vector<char> block(KeyFeeder::kBlockSize);
    for (;;) {
        const ssize_t got = ::read(STDIN_FILENO, block.data(), block.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            InputOutputError("read standard input", errno);
        }
        // Zero means end of input. A shorter read than the block is normal for a pipe or terminal
        // and is fed as it comes.
        if (got == 0) {
            return;
        }
        feeder.Feed(std::string_view(block.data(), static_cast<std::size_t>(got)));
    }
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = ParseOptions(argc, argv);
    // Declared before the calculator that is built on it, so it is destroyed after it. The
    // clipboard and window state are filled in before the constructor runs.
    RecordingPort port;
    port.clipboard = options.clipboard;
    port.largeStackVisible = options.largeStackVisible;
    // value_or evaluates its argument first, so the locale is asked even when --separator was
    // given.
    Calculator calculator(port, options.separator.value_or(LocaleDecimalSeparator()));
    // The settings go in before ShowSettingsZones and before any key is typed, so the first key
    // already runs under the options given.
    calculator.Settings() = options.settings;
    calculator.ShowSettingsZones();

    KeyFeeder feeder(calculator, port);
    if (options.keys) {
        feeder.Feed(*options.keys);
    } else {
        FeedStandardInput(feeder);
    }
    // Has to come before the output: it runs the last pending steps and can still end the program
    // with a script error, leaving standard output empty.
    feeder.End();

    WriteOutput(options.json ? ostrel::engine::StateJson(calculator, port)
                             : ostrel::engine::ScreenText(port));
    return 0;
}

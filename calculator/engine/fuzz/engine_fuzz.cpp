// Feeds random key streams, clipboard texts and settings to the calculator engine and checks
// its invariants after every step.
//
// Built with OSTREL_FUZZ_FULL_STACK, each run starts from a stack filled to one item short of
// the limit; the plain build starts from an empty stack.
//
// A run reads at most kMaxSteps steps: every state is reached by a few dozen of them (a step
// pushes up to seven items), and longer runs only repeat states at a higher cost per run. A
// held key types one character up to kMostRepeats times, so that a few bytes reach an input
// line of thousands of characters, where a key must cost no more than on a short one.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "cli_output.h"
#include "engine/calculator.h"
#include "engine/recording_port.h"
#include "engine/typed_key.h"
#include "key_script.h"

namespace {

using namespace ostrel::engine;

[[noreturn]] void Violation(const char* what, const Calculator& calculator) {
    std::fprintf(stderr, "invariant broken: %s (mode %s, line \"%s\", count %d)\n", what,
                 EntryStateName(calculator.Mode().State), calculator.InputLine().c_str(),
                 calculator.Stack().Count());
    std::abort();
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Optional sign, digits, at most one "." and an exponent mark with its digits.
bool IsDecimalLine(std::string_view line) {
    std::size_t i = 0;
    if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
        ++i;
    }
    while (i < line.size() && IsDigit(line[i])) {
        ++i;
    }
    if (i < line.size() && line[i] == '.') {
        ++i;
        while (i < line.size() && IsDigit(line[i])) {
            ++i;
        }
    }
    if (i < line.size() && (line[i] == 'e' || line[i] == 'E')) {
        ++i;
        if (i < line.size() && (line[i] == '-' || line[i] == '+')) {
            ++i;
        }
        while (i < line.size() && IsDigit(line[i])) {
            ++i;
        }
    }
    return i == line.size();
}

bool IsLineOfMode(const std::string& line, EntryState state) {
    switch (state) {
        case EntryState::Idle:
            return line.empty();
        case EntryState::DecimalEntry:
            return IsDecimalLine(line);
        case EntryState::HexEntry:
            return line.starts_with("&&") &&
                   line.find_first_not_of("0123456789ABCDEFabcdef", 2) == std::string::npos;
        case EntryState::BinaryEntry:
            return line.starts_with("'") && line.find_first_not_of("01", 1) == std::string::npos;
        case EntryState::FunctionEntry:
            break;
    }
    if (line.empty() || std::string_view("%;+-*/abcdefghijklmnopqrstuvwxyz").find(line[0]) ==
                            std::string_view::npos) {
        return false;
    }
    return line.find_first_not_of(";abcdefghijklmnopqrstuvwxyz", 1) == std::string::npos;
}

void CheckInvariants(const Calculator& calculator, const RecordingPort& port) {
    const CalcStack& stack = calculator.Stack();
    const std::string& line = calculator.InputLine();
    // The separator flag is what Backspace and a typed separator rely on instead of searching
    // the line.
    const std::size_t separator = line.find('.');
    if (calculator.Mode().EntryHasSeparator != (separator != std::string::npos) ||
        (separator != std::string::npos && line.find('.', separator + 1) != std::string::npos)) {
        Violation("separator flag out of step with the line", calculator);
    }
    // Without a message waiting for its timer, the entry zone shows the line as it is now.
    if (!port.entryTimerRunning && port.EntryZone() != line) {
        Violation("entry zone does not show the input line", calculator);
    }
    if (stack.Count() < 0 || stack.Count() > CalcStack::kCapacity) {
        Violation("count outside 0..300", calculator);
    }
    if (!IsLineOfMode(calculator.InputLine(), calculator.Mode().State)) {
        Violation("input line does not have the form of its mode", calculator);
    }
    // The slots are one array: read through a pointer rather than an accessor call per item,
    // which the sanitizers and the coverage counters would make cost more than the checks.
    const StackItem* const slots = &stack.Slot(0);
    for (int i = 1; i <= stack.Count(); ++i) {
        const StackItem& item = slots[i];
        if (item.Kind != ItemKind::Decimal && item.Kind != ItemKind::Binary &&
            item.Kind != ItemKind::Hexadecimal) {
            Violation("stack item without a kind", calculator);
        }
        if (!std::isfinite(item.Value)) {
            Violation("stack item that is not a finite number", calculator);
        }
        if (item.Text.empty() || item.Text.size() > 33) {
            Violation("stack item text empty or longer than 33 characters", calculator);
        }
    }
    if (!port.stackZone.empty()) {
        std::size_t lines = 0;
        for (std::size_t p = port.stackZone.find("\r\n"); p != std::string::npos;
             p = port.stackZone.find("\r\n", p + 2)) {
            ++lines;
        }
        if (lines != 5) {
            Violation("stack zone without five lines", calculator);
        }
    }
    if (port.LargeStackRowCount() != static_cast<std::size_t>(stack.Count())) {
        Violation("large stack list out of step with the stack", calculator);
    }
}

class Input {
  public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool Empty() const { return pos_ >= size_; }
    std::uint8_t Byte() { return pos_ < size_ ? data_[pos_++] : 0; }
    // A number below limit, from two bytes.
    std::size_t Number(std::size_t limit) {
        const std::size_t high = Byte();
        return ((high << 8) | Byte()) % limit;
    }
    std::string Text(std::size_t maxLength) {
        const std::size_t length = std::min<std::size_t>(Byte() % (maxLength + 1), size_ - pos_);
        std::string text(reinterpret_cast<const char*>(data_ + pos_), length);
        pos_ += length;
        return text;
    }

  private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t pos_ = 0;
};

// Characters that matter to the interpreter, so that random bytes often build real entries.
constexpr std::string_view kUsefulCharacters =
    "0123456789.,&'+-*/%;abcdefghijklmnopqrstuvwxyz\n\b\x1b ABCFXZ<>";

constexpr int kMaxSteps = 64;
constexpr std::size_t kMostRepeats = 5000;

// The bytes that choose the separator, the settings and (full stack) the digit that fills the
// stack, each reduced to the values it can take.
using Setup = std::array<std::uint8_t, 8>;

Setup ReadSetup(Input& input) {
    Setup setup{};
    constexpr std::array<std::uint8_t, 8> kChoices = {4, 16, 2, 3, 3, 3, 3, 9};
#ifdef OSTREL_FUZZ_FULL_STACK
    constexpr std::size_t kBytes = 8;
#else
    constexpr std::size_t kBytes = 7;
#endif
    for (std::size_t i = 0; i < kBytes; ++i) {
        setup[i] = static_cast<std::uint8_t>(input.Byte() % kChoices[i]);
    }
    return setup;
}

char SetupSeparator(const Setup& setup) {
    constexpr char kSeparators[] = {'.', ',', ';', '#'};
    return kSeparators[setup[0]];
}

void ApplySettings(Calculator& calculator, const Setup& setup) {
    EngineSettings& settings = calculator.Settings();
    settings.Decimals = setup[1];
    settings.Radians = setup[2] == 0;
    settings.FillDecimals = setup[3];
    settings.KeepFullPrecision = setup[4];
    settings.UpdateStackOnDecimal = setup[5];
    settings.EngineeringFormat = setup[6];
    calculator.ShowSettingsZones();
}

void StartEngine(Calculator& calculator, const Setup& setup) {
    ApplySettings(calculator, setup);
#ifdef OSTREL_FUZZ_FULL_STACK
    TypeCharacter(calculator, '1' + setup[7]);
    for (int i = 1; i < CalcStack::kCapacity - 1; ++i) {
        TypeCharacter(calculator, '\n');
    }
#endif
}

struct Engine {
    RecordingPort port;
    Calculator calculator;
    explicit Engine(char separator) : calculator(port, separator) {}
};

#ifdef OSTREL_FUZZ_FULL_STACK
// The setup with only what shapes the filled stack: the separator, the digit and the settings
// its texts are made with. The angle, the precision kept and the update on F4 change nothing
// while the stack fills with copies of one digit.
Setup FillingSetup(Setup setup) {
    setup[2] = 0;
    setup[3] = setup[3] == 1 ? 1 : 0;
    setup[4] = 1;
    setup[5] = 0;
    setup[6] = setup[6] == 1 ? 1 : 0;
    return setup;
}

// Filling the stack by keys costs many times a run: it is done once for each filling, and
// each run starts from a copy of the state it reached, with its own settings. Every filling
// there is (separator, decimals, fill, engineering, digit) is kept, a few tens of megabytes in
// all: a short run meets most of them, and building one again costs as much as several runs.
const Engine& FullStackEngine(const Setup& setup) {
    constexpr std::size_t kMostKeptStates = 4 * 16 * 2 * 2 * 9;
    static std::map<Setup, std::unique_ptr<Engine>> kept;
    const Setup filling = FillingSetup(setup);
    if (const auto found = kept.find(filling); found != kept.end()) {
        return *found->second;
    }
    if (kept.size() >= kMostKeptStates) {
        kept.clear();
    }
    auto engine = std::make_unique<Engine>(SetupSeparator(filling));
    StartEngine(engine->calculator, filling);
    return *kept.emplace(filling, std::move(engine)).first->second;
}

// One engine per separator takes each run's copy, so that the texts reuse their storage.
Engine& RunEngine(const Setup& setup) {
    static std::array<std::unique_ptr<Engine>, 4> engines;
    std::unique_ptr<Engine>& engine = engines[setup[0]];
    if (engine == nullptr) {
        engine = std::make_unique<Engine>(SetupSeparator(setup));
    }
    const Engine& saved = FullStackEngine(setup);
    engine->calculator.CopyStateFrom(saved.calculator);
    engine->port.CopyStateFrom(saved.port, engine->calculator);
    ApplySettings(engine->calculator, setup);
    return *engine;
}
#endif

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const Setup setup = ReadSetup(input);
#ifdef OSTREL_FUZZ_FULL_STACK
    Engine& engine = RunEngine(setup);
#else
    Engine fresh(SetupSeparator(setup));
    Engine& engine = fresh;
    StartEngine(engine.calculator, setup);
#endif
    RecordingPort& port = engine.port;
    Calculator& calculator = engine.calculator;
    EngineSettings& settings = calculator.Settings();

    int steps = 0;
    while (!input.Empty() && steps++ < kMaxSteps) {
        const std::uint8_t op = input.Byte();
        switch (op % 16) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
                TypeCharacter(calculator,
                              kUsefulCharacters[input.Byte() % kUsefulCharacters.size()]);
                break;
            case 6:
                TypeCharacter(calculator, input.Byte());
                break;
            case 7: {
                // A named key of the command-line scripts.
                static constexpr std::string_view kNames[] = {
                    "<Enter>",  "<Esc>",    "<BS>",   "<Del>", "<Up>",
                    "<Down>",   "<F1>",     "<F2>",   "<F3>",  "<F4>",
                    "<Ctrl-C>", "<Ctrl-V>", "<Tick>", "<lt>",  "<Shift-Ctrl-C>",
                };
                const ScriptParse parse = ParseKeyScript(kNames[input.Byte() % std::size(kNames)]);
                for (const ScriptStep& step : parse.steps) {
                    RunScriptStep(calculator, port, step);
                }
                break;
            }
            case 8:
                port.clipboard = input.Text(40);
                break;
            case 9:
                calculator.RunListRow(input.Byte() % 42);
                break;
            case 10:
                calculator.MoveItemToTop(static_cast<int>(input.Byte() % 40) - 2);
                break;
            case 11:
                // The window layer changes a setting between two keys, a hand-edited settings
                // file included.
                switch (input.Byte() % 5) {
                    case 0:
                        settings.Decimals =
                            static_cast<std::int16_t>(static_cast<int>(input.Byte() % 40) - 10);
                        break;
                    case 1:
                        settings.FillDecimals = static_cast<std::int16_t>(input.Byte() % 3);
                        break;
                    case 2:
                        settings.KeepFullPrecision = static_cast<std::int16_t>(input.Byte() % 3);
                        break;
                    case 3:
                        settings.EngineeringFormat = static_cast<std::int16_t>(input.Byte() % 3);
                        break;
                    default:
                        calculator.ReformatDecimalItems();
                        break;
                }
                break;
            case 12:
                // The user clicks a row of the large stack list or shows and hides it.
                if (input.Byte() % 2 == 0) {
                    port.largeStackVisible = !port.largeStackVisible;
                } else {
                    port.SelectLargeStackRow(static_cast<int>(input.Byte()) - 1);
                }
                break;
            case 13: {
                // A whole script, as ostrel-cli reads it (usage errors are simply skipped).
                const ScriptParse parse = ParseKeyScript(input.Text(200));
                for (const ScriptStep& step : parse.steps) {
                    RunScriptStep(calculator, port, step);
                }
                break;
            }
            case 14: {
                // A few pushes at once, or a key held down until the line is long.
                const std::uint8_t how = input.Byte();
                if (how < 128) {
                    for (int i = 0; i < how % 8; ++i) {
                        TypeCharacter(calculator, '\n');
                    }
                    break;
                }
                const char held = kUsefulCharacters[input.Byte() % kUsefulCharacters.size()];
                for (std::size_t i = input.Number(kMostRepeats); i > 0; --i) {
                    TypeCharacter(calculator, held);
                }
                break;
            }
            default:
                calculator.HandleKeyDown(input.Byte(), input.Byte() % 8,
                                         static_cast<KeyWindow>(input.Byte() % 3));
                break;
        }
        CheckInvariants(calculator, port);
    }
    // The printed forms must cope with whatever state was reached. With a full stack the JSON
    // state costs more than the run itself, and its writer meets the same texts as with a
    // short stack: it is written for one input in sixteen there.
    (void)ScreenText(port);
#ifdef OSTREL_FUZZ_FULL_STACK
    const bool writeJson = size > 0 && data[size - 1] % 16 == 0;
#else
    const bool writeJson = true;
#endif
    if (writeJson) {
        (void)StateJson(calculator, port);
    }
    return 0;
}

// vantu-sim: runs the game without a window, one step per line of standard input, for replays
// and tests. See the usage text below.

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "common/standard_options.h"
#include "core/game_random.h"
#include "core/simulation.h"

namespace {

constexpr const char* kUsage =
    "usage: vantu-sim [--seed N]\n"
    "       vantu-sim [--help | --version]\n"
    "Reads one line per 40 ms step from standard input: the letters R, L and S hold the right\n"
    "arrow, the left arrow and the space bar during that step; a line \"N\" starts a new game\n"
    "(one is started at the beginning). Prints the game as one JSON line after every line.\n"
    "\n"
    "Options:\n"
    "  --seed N   the same random numbers on every run, from the start N (0 to 4294967295)\n"
    "  --help     this text\n"
    "  --version  the program's name and version\n";

// Takes the place of a window: main sets the keys with Hold before GameTick, which reads them back
// through ReadHeldKeys, and PlaceObject draws its numbers from random_.
class ScriptedPlatform : public vantu::GamePlatform {
  public:
    // The 1 used without a start has no effect on a game, because NewGame calls RestartRandom,
    // which then restarts from the clock, before a number is drawn.
    explicit ScriptedPlatform(std::optional<std::uint32_t> start) : fixed_(start.has_value()) {
        random_.Restart(start.value_or(1));
    }

    void Hold(const vantu::HeldKeys& keys) { keys_ = keys; }

    vantu::HeldKeys ReadHeldKeys() override { return keys_; }
    // A fixed start makes the whole session repeatable: later games go on with the same
    // sequence instead of the clock.
    void RestartRandom() override {
        if (!fixed_) {
            random_.RestartFromClock();
        }
    }
    float NextRandom() override { return random_.Next(); }
    void GameEnded() override {}

  private:
    vantu::GameRandom random_;
    vantu::HeldKeys keys_;
    bool fixed_;
};

// Without a precision std::to_chars writes the shortest text that reads back as the same double,
// whatever the locale, so 230.0 becomes 230. Such a text has at most 24 characters, so the buffer
// cannot run out.
void AppendNumber(std::string& out, double value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string StateAsJson(const vantu::GameState& s) {
    std::string out = "{\"x\":";
    AppendNumber(out, s.x);
    out += ",\"y\":";
    AppendNumber(out, s.y);
    out += ",\"vx\":";
    AppendNumber(out, s.vx);
    out += ",\"vy\":";
    AppendNumber(out, s.vy);
    out += ",\"heading\":" + std::to_string(s.heading);
    out += ",\"time\":" + std::to_string(s.time);
    out += ",\"score\":" + std::to_string(s.score);
    out += ",\"best\":" + std::to_string(s.best);
    out += s.gameOver ? ",\"over\":true" : ",\"over\":false";
    out += ",\"object_count\":" + std::to_string(s.objectCount);
    out += ",\"objects\":[";
    // objectCount is the index of the last object in play, so the loop includes it: the 1 set by
    // NewGame prints two objects, the target at 0 and a deadly one.
    for (int i = 0; i <= s.objectCount; ++i) {
        const vantu::GameObject& o = s.objects[i];
        if (i > 0) {
            out += ',';
        }
        out += '[' + std::to_string(o.x) + ',' + std::to_string(o.y) + ',' +
               std::to_string(static_cast<int>(o.kind)) + ']';
    }
    out += "]}";
    return out;
}

// std::from_chars skips no spaces and takes no sign here. "12x" stops before the end and
// 4294967296 is out of range, so both give nullopt, while "0" is a valid start.
std::optional<std::uint32_t> ParseStart(std::string_view text) {
    std::uint32_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace

int main(int argc, char** argv) {
    std::optional<std::uint32_t> start;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        std::optional<std::string_view> value;
        // A "--seed" with nothing after it fails this test and ends as an unexpected argument.
        if (arg == "--seed" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.starts_with("--seed=")) {
            value = arg.substr(7);
        } else if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (arg == "--version") {
            std::cout << ostrel::VersionLine("vantu-sim") << '\n';
            return 0;
        } else {
            std::cerr << "vantu-sim: unexpected argument \"" << arg << "\"\n" << kUsage;
            return 2;
        }
        // The branches without a value have returned, so value is set here; when --seed is given
        // twice, the last one counts.
        start = ParseStart(*value);
        if (!start) {
            std::cerr << "vantu-sim: --seed needs a whole number from 0 to 4294967295\n";
            return 2;
        }
    }

    ScriptedPlatform platform(start);
    vantu::Game game;
    vantu::NewGame(game, platform);
    vantu::DrawGame(game);

    std::string line;
    while (std::getline(std::cin, line)) {
        // std::getline drops the line feed alone; with CR LF line ends, "N\r" would otherwise run
        // as a step instead of starting a game.
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "N") {
            vantu::NewGame(game, platform);
            vantu::DrawGame(game);
        } else if (!game.state.gameOver) {
            // Once a game is over its state stands still until an "N", but the JSON is still
            // printed, so input and output lines stay paired. An empty line is a step with no key
            // held.
            vantu::HeldKeys keys;
            keys.right = line.find('R') != std::string::npos;
            keys.left = line.find('L') != std::string::npos;
            keys.space = line.find('S') != std::string::npos;
            platform.Hold(keys);
            vantu::GameTick(game, platform);
        }
        std::cout << StateAsJson(game.state) << '\n';
    }
    return 0;
}

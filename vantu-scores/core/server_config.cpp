/*
 * Turns command line arguments and configuration file lines into one Invocation: a command, its
 * operands and a ServerConfig. ParseCommandLine scans the arguments once and sets option values
 * aside, then loads the file named by --config through ApplyConfigLines, and applies the options
 * last. Both sources end in ApplySetting, so a value meets the same checks wherever it comes from.
 * Errors travel up as texts, gaining the key, option or file name on the way, and the first one
 * ends the parse.
 */
#include "core/server_config.h"

#include <charconv>
#include <map>

#include "common/key_value_file.h"
#include "common/text_file.h"
#include "core/nickname.h"

namespace vantu_scores {
namespace {

// The text must be a number from its first character to its last: from_chars skips no spaces and
// takes no plus sign, and the comparison of `end` turns down "12x", where reading stops after two
// digits. Both bounds are inclusive, and a value too large for 64 bits fails through `ec`.
std::optional<std::int64_t> ReadWhole(const std::string& text, std::int64_t low,
                                      std::int64_t high) {
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || value < low ||
        value > high) {
        return std::nullopt;
    }
    return value;
}

// One setting by its configuration key; the option names are the same words in lower case.
std::optional<std::string> ApplySetting(const std::string& key, const std::string& value,
                                        ServerConfig& config) {
    // A branch that fails returns before it writes, so `config` keeps its previous value for that
    // key.
    if (key == "MaxScore") {
        const auto top = ReadWhole(value, 0, kGameMaxScore);
        if (!top) {
            return "the top score must be a whole number from 0 to 2147483647";
        }
        config.rules.maxScore = static_cast<std::int32_t>(*top);
    } else if (key == "Listen") {
        if (!SplitListenAddress(value, config.listenHost, config.listenPort)) {
            return "the listen address must be HOST:PORT, with a port from 1 to 65535";
        }
    } else if (key == "Database") {
        if (value.empty()) {
            return "the store must be a file path or a postgresql:// address";
        }
        config.database = value;
    } else if (key == "SubmissionsPerMinute") {
        const auto limit = ReadWhole(value, 0, 1'000'000);
        if (!limit) {
            return "the submissions a minute must be a whole number from 0 to 1000000";
        }
        config.submissionsPerMinute = static_cast<int>(*limit);
    } else if (key == "TrustedProxy") {
        config.trustedProxy = value;
    } else if (key == "MaxConnections") {
        const auto limit = ReadWhole(value, 1, 1'000'000);
        if (!limit) {
            return "the connections must be a whole number from 1 to 1000000";
        }
        config.maxConnections = static_cast<int>(*limit);
    }
    // A key that matches no branch also ends here and counts as success. The check number keys
    // depend on this: ApplyConfigLines reads them separately, yet they may stand among the same
    // lines.
    return std::nullopt;
}

// Ties each option to a key of ApplySetting. The spelling must match a branch there exactly, or
// the option would be accepted and change nothing. --config is absent because ParseCommandLine
// handles it itself.
const std::map<std::string, std::string>& OptionKeys() {
    static const std::map<std::string, std::string> keys = {
        {"--listen", "Listen"},
        {"--db", "Database"},
        {"--max-score", "MaxScore"},
        {"--submissions-per-minute", "SubmissionsPerMinute"},
        {"--trusted-proxy", "TrustedProxy"},
        {"--max-connections", "MaxConnections"},
    };
    return keys;
}

}  // namespace

// The last colon separates the port, so "[::1]:8020" gives host "::1" and port 8020. A bare
// "::1:8020" is refused, because its host part still holds a colon without brackets around it.
bool SplitListenAddress(const std::string& text, std::string& host, std::uint16_t& port) {
    std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) {
        return false;
    }
    std::string name = text.substr(0, colon);
    if (name.front() == '[') {
        // Three characters at least, so that "[]" with no address inside is refused.
        if (name.size() < 3 || name.back() != ']') {
            return false;
        }
        name = name.substr(1, name.size() - 2);
    } else if (name.find(':') != std::string::npos) {
        return false;
    }
    const auto number = ReadWhole(text.substr(colon + 1), 1, 65535);
    if (!number) {
        return false;
    }
    // Written only after every check has passed: ApplySetting hands over the fields of `config`
    // directly and counts on a refusal leaving them alone.
    host = name;
    port = static_cast<std::uint16_t>(*number);
    return true;
}

// Replaces the check constants as a whole, then applies the pairs one by one, a later pair
// overwriting an earlier one with the same key. Settings applied before a bad value stay in place,
// so after an error `config` is partly changed; ParseCommandLine then drops the whole invocation.
std::optional<std::string> ApplyConfigLines(const std::vector<std::string>& lines,
                                            ServerConfig& config) {
    config.rules.check = vantu::ParseScoreServerSettings(lines);
    for (const ostrel::KeyValue& pair : ostrel::ParseKeyValueLines(lines)) {
        if (auto error = ApplySetting(pair.key, pair.value, config)) {
            return pair.key + ": " + *error;
        }
    }
    return std::nullopt;
}

std::optional<Invocation> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error) {
    Invocation invocation;
    std::vector<std::string> words;
    std::vector<std::pair<std::string, std::string>> options;
    std::string configFile;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Help and version skip whatever follows them, but not an error found earlier: "--nope
        // --help" still reports the unknown option.
        if (arg == "--help" || arg == "-h") {
            invocation.command = Command::kHelp;
            return invocation;
        }
        if (arg == "--version") {
            invocation.command = Command::kVersion;
            return invocation;
        }
        // A lone "-" must stay a word, since import takes it for standard input.
        if (arg.rfind("--", 0) == 0 && arg != "--") {
            // Only the first equals sign splits: "--db=a=b" gives the value "a=b". Without one,
            // npos makes substr return the whole argument as the name.
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(0, equals);
            if (name != "--config" && OptionKeys().count(name) == 0) {
                error = "unknown option " + name;
                return std::nullopt;
            }
            std::string value;
            if (equals != std::string::npos) {
                value = arg.substr(equals + 1);
            } else if (i + 1 < args.size()) {
                // The next argument is taken whatever it looks like, dashes included, and the
                // increment keeps the loop from reading it again.
                value = args[++i];
            } else {
                error = name + " needs a value";
                return std::nullopt;
            }
            if (name == "--config") {
                configFile = value;
            } else {
                options.emplace_back(name, value);
            }
        } else {
            words.push_back(arg);
        }
    }
    // A repeated --config keeps only the last name, and an empty one reads no file.
    if (!configFile.empty()) {
        const auto lines = ostrel::ReadTextLines(configFile, ostrel::kSmallTextFileBound);
        if (!lines) {
            error = "cannot read the configuration file " + configFile;
            return std::nullopt;
        }
        if (auto problem = ApplyConfigLines(*lines, invocation.config)) {
            error = configFile + ": " + *problem;
            return std::nullopt;
        }
    }
    // Applied after the file: with MaxScore at 500 there and "--max-score 10" here, the result is
    // 10. The lookup with at() cannot fail, as the scan let through only names found in the map.
    for (const auto& [name, value] : options) {
        if (auto problem = ApplySetting(OptionKeys().at(name), value, invocation.config)) {
            error = name + ": " + *problem;
            return std::nullopt;
        }
    }

    const auto wordCountIs = [&](std::size_t count) {
        if (words.size() != count) {
            error = "wrong number of arguments; see --help";
            return false;
        }
        return true;
    };
    // Indexes `words` without a bounds check, so wordCountIs has to come first in each condition;
    // the short circuit then keeps this from running on too few words.
    const auto nicknameAt = [&](std::size_t index, std::string& out) {
        if (!vantu::IsValidNickname(words[index])) {
            error = "\"" + words[index] +
                    "\" is not a nickname: 1 to 40 letters a-z, A-Z, digits, - and _";
            return false;
        }
        out = words[index];
        return true;
    };
    if (words.empty()) {
        return invocation;
    }
    if (words[0] == "export") {
        invocation.command = Command::kExport;
        return wordCountIs(1) ? std::optional(invocation) : std::nullopt;
    }
    if (words[0] == "import") {
        invocation.command = Command::kImport;
        if (!wordCountIs(2)) {
            return std::nullopt;
        }
        invocation.file = words[1];
        return invocation;
    }
    // A lone "admin", or one followed by an unknown word, falls through to the unknown command
    // error below.
    if (words[0] == "admin" && words.size() >= 2) {
        if (words[1] == "delete" || words[1] == "ban") {
            invocation.command = words[1] == "ban" ? Command::kAdminBan : Command::kAdminDelete;
            if (!wordCountIs(3) || !nicknameAt(2, invocation.nickname)) {
                return std::nullopt;
            }
            return invocation;
        }
        if (words[1] == "rename") {
            invocation.command = Command::kAdminRename;
            if (!wordCountIs(4) || !nicknameAt(2, invocation.nickname) ||
                !nicknameAt(3, invocation.newName)) {
                return std::nullopt;
            }
            return invocation;
        }
    }
    error = "unknown command \"" + words[0] + "\"; see --help";
    return std::nullopt;
}

// The defaults in this text are typed by hand and have to be kept equal to those in ServerConfig.
std::string UsageText() {
    return "Usage: vantu-scores [OPTIONS]                 serve the TOP 20 score table\n"
           "       vantu-scores admin delete NICK [OPTIONS]  remove a nickname's row\n"
           "       vantu-scores admin rename NICK NEW [OPTIONS]\n"
           "       vantu-scores admin ban NICK [OPTIONS]  remove the row, refuse the nickname\n"
           "       vantu-scores export [OPTIONS]          write the whole table as JSON\n"
           "       vantu-scores import FILE [OPTIONS]     read a table written by export\n"
           "                                               (\"-\" reads standard input)\n"
           "\n"
           "Options:\n"
           "  --listen HOST:PORT            address to serve (default 127.0.0.1:8020)\n"
           "  --db PATH | postgresql://...  the store (default a SQLite file under\n"
           "                                $XDG_DATA_HOME/vantu-scores/); the password of a\n"
           "                                PostgreSQL store comes from PGPASSFILE or PGPASSWORD\n"
           "  --config FILE                 a vantu_server.ini: CheckModulus1, CheckModulus2,\n"
           "                                CheckOffset, MaxScore, Listen, Database,\n"
           "                                SubmissionsPerMinute, TrustedProxy, MaxConnections\n"
           "  --max-score N                 the highest score accepted (default 2147483647)\n"
           "  --submissions-per-minute N    per client address (default 30, 0 for no limit)\n"
           "  --trusted-proxy ADDR          take the client address from this proxy's\n"
           "                                X-Forwarded-For\n"
           "  --max-connections N           open connections served at once (default 2048)\n"
           "  --help, --version\n";
}

}  // namespace vantu_scores

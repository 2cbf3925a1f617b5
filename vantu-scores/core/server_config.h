#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/submission.h"

namespace vantu_scores {

inline constexpr const char* kVersion = "1.0.0";

// Everything the server is run with. The check number constants come from the same keys, read
// by the same code, as the game's "vantu_server.ini", so one file can serve both.
struct ServerConfig {
    SubmissionRules rules;
    std::string listenHost = "127.0.0.1";
    std::uint16_t listenPort = 8020;
    std::string database;  // a file path or a postgresql:// address; empty for the default file
    int submissionsPerMinute = 30;
    std::string trustedProxy;  // the one peer whose X-Forwarded-For is believed; empty for none
    int maxConnections = 2048;
};

enum class Command {
    kServe,
    kHelp,
    kVersion,
    kAdminDelete,
    kAdminRename,
    kAdminBan,
    kExport,
    kImport
};

struct Invocation {
    Command command = Command::kServe;
    ServerConfig config;
    std::string nickname;  // admin: the nickname acted on
    std::string newName;   // admin rename: the new nickname
    std::string file;      // import: the file read, "-" for standard input
};

// Applies the lines of a configuration file to `config`: CheckModulus1, CheckModulus2,
// CheckOffset, MaxScore, Listen, Database, SubmissionsPerMinute, TrustedProxy and
// MaxConnections. Returns an error text for a value that is not one, or nothing.
std::optional<std::string> ApplyConfigLines(const std::vector<std::string>& lines,
                                            ServerConfig& config);

// Reads the command line (without the program name). A configuration file named by --config is
// read first, whatever its place, so that options on the command line win over it. Returns the
// invocation, or an error text in `error`.
std::optional<Invocation> ParseCommandLine(const std::vector<std::string>& args,
                                           std::string& error);

// "HOST:PORT" or "[IPv6]:PORT" into host and port.
bool SplitListenAddress(const std::string& text, std::string& host, std::uint16_t& port);

std::string UsageText();

}  // namespace vantu_scores

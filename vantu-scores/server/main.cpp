// vantu-scores: the TOP 20 score table of Vantu v1, and its operator's commands.
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/signal_set.hpp>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "common/text_file.h"
#include "core/server_config.h"
#include "server/score_server.h"
#include "server/store_worker.h"
#include "store/score_store.h"

using namespace vantu_scores;

namespace {

// An export of a million rows is some 80 MB; a file far past that is not one.
constexpr std::size_t kImportBound = 1024u * 1024u * 1024u;

// Returns the exit status as well as printing, so callers can write `return Fail(...)`; standard
// error keeps the message out of an export sent to standard output.
int Fail(const std::string& message) {
    std::cerr << "vantu-scores: " << message << "\n";
    return 1;
}

// Yields nothing when the input is past the bound; the caller's message covers that and an
// unreadable file alike.
std::optional<std::string> ReadImport(const std::string& file) {
    if (file != "-") {
        return ostrel::ReadFileBytes(file, kImportBound);
    }
    std::string text;
    char chunk[65536];
    // The last read usually comes up short and fails, yet gcount() still tells how much it got.
    // For 70,000 bytes the first pass takes 65,536, the second fails with 4,464 that must be kept,
    // and the third gets 0 and ends the loop.
    while (std::cin.read(chunk, sizeof chunk) || std::cin.gcount() > 0) {
        text.append(chunk, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each chunk, so the text held in memory passes the bound by at most one
        // chunk; exactly 1 GiB is still accepted.
        if (text.size() > kImportBound) {
            return std::nullopt;
        }
    }
    return text;
}

int RunAdmin(const Invocation& invocation, ScoreStore& store) {
    switch (invocation.command) {
        case Command::kAdminDelete:
            if (store.Delete(invocation.nickname) != AdminResult::kDone) {
                return Fail("no row for " + invocation.nickname);
            }
            std::cout << "Deleted " << invocation.nickname << "\n";
            return 0;
        case Command::kAdminRename:
            // The two refusals return from here; `break` leaves only this inner switch and goes on
            // to the success line.
            switch (store.Rename(invocation.nickname, invocation.newName)) {
                case AdminResult::kNoSuchNickname:
                    return Fail("no row for " + invocation.nickname);
                case AdminResult::kNameTaken:
                    return Fail(invocation.newName + " already has a row");
                case AdminResult::kDone:
                    break;
            }
            std::cout << "Renamed " << invocation.nickname << " to " << invocation.newName << "\n";
            return 0;
        case Command::kAdminBan:
            store.Ban(invocation.nickname);
            std::cout << "Banned " << invocation.nickname << "\n";
            return 0;
        case Command::kExport:
            // The flush has to come before the stream is tested: a full disk or closed pipe may
            // show only when buffered bytes are written out.
            std::cout << RenderTableExport(store.ExportAll()) << std::flush;
            return std::cout ? 0 : Fail("cannot write the export");
        case Command::kImport: {
            const std::optional<std::string> text = ReadImport(invocation.file);
            if (!text) {
                return Fail("cannot read " + invocation.file + " (or it is over 1 GiB)");
            }
            std::string error;
            // The whole text is parsed before the store is touched, so a malformed export changes
            // no row.
            const std::optional<TableExport> table = ParseTableExport(*text, error);
            if (!table) {
                return Fail(invocation.file + ": " + error);
            }
            store.Import(*table);
            std::cout << "Imported " << table->entries.size() << " rows and "
                      << table->banned.size() << " banned nicknames\n";
            return 0;
        }
        // main() deals with help, version and serving itself, so those commands do not get this
        // far.
        default:
            return Fail("not an operator command");
    }
}

// A shared database answers several transactions at once; a SQLite file takes one writer.
constexpr int kPostgresConnections = 4;

// Runs the service until a signal. `io` is declared before `worker` so that it is destroyed after
// it: the worker's destructor finishes queued work, whose callbacks still post to `io`.
int Serve(const ServerConfig& config, std::unique_ptr<ScoreStore> store) {
    std::vector<std::unique_ptr<ScoreStore>> connections;
    connections.push_back(std::move(store));
    if (IsPostgresAddress(config.database)) {
        // The store main() opened counts as the first connection, so three more are opened to
        // reach four; a SQLite file stays with one connection and thus one worker thread.
        while (connections.size() < kPostgresConnections) {
            connections.push_back(OpenStore(config.database));
        }
    }
    // The hint of 1 holds because only this thread calls run(); the server's unlocked counters and
    // cached rows depend on that.
    boost::asio::io_context io(1);
    StoreWorker worker(std::move(connections));
    const auto server = std::make_shared<ScoreServer>(io, config, worker);
    try {
        // Caught here rather than in main() so that the message can name the address and port that
        // failed.
        server->Start();
    } catch (const std::exception& error) {
        return Fail("cannot listen on " + config.listenHost + ":" +
                    std::to_string(config.listenPort) + ": " + error.what());
    }
    boost::asio::signal_set signals(io, SIGTERM, SIGINT);
    signals.async_wait([&](const boost::system::error_code&, int) {
        server->Stop();
        // Closing the acceptor does not end the sessions' pending operations, which could keep
        // run() going; stop() makes it return.
        io.stop();
    });
    // An IPv6 host needs brackets in a URL: `::1` is printed as `[::1]`. The port is asked of the
    // socket, so a configured 0 shows the one the system picked.
    std::cerr << "vantu-scores: serving the score table on http://"
              << (config.listenHost.find(':') != std::string::npos ? "[" + config.listenHost + "]"
                                                                   : config.listenHost)
              << ":" << server->Port() << "/" << std::endl;
    io.run();
    std::cerr << "vantu-scores: stopped" << std::endl;
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // With the signal ignored, an export piped into a program that has quit gets a write error,
    // which RunAdmin reports, instead of being killed.
    std::signal(SIGPIPE, SIG_IGN);
    std::string error;
    const std::optional<Invocation> invocation =
        ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!invocation) {
        return Fail(error);
    }
    // Help and version are answered before the root check and before a store is opened, so they
    // work for any user and without a database.
    if (invocation->command == Command::kHelp) {
        std::cout << UsageText();
        return 0;
    }
    if (invocation->command == Command::kVersion) {
        std::cout << "vantu-scores " << kVersion << "\n";
        return 0;
    }
    // Files made by root would shut the service's own user out of its table, and a network
    // server has no business with root's rights.
    if (geteuid() == 0) {
        return Fail(
            "refusing to run as root; run it as an unprivileged user (the systemd unit "
            "gives it a user of its own)");
    }
    ServerConfig config = invocation->config;
    if (config.database.empty()) {
        config.database = DefaultDatabasePath();
        if (config.database.empty()) {
            return Fail("no XDG_DATA_HOME nor HOME to keep the table under: name it with --db");
        }
    }
    try {
        // A store that cannot be opened throws, and the handler below turns that into a message
        // and exit status 1.
        std::unique_ptr<ScoreStore> store = OpenStore(config.database);
        if (invocation->command == Command::kServe) {
            return Serve(config, std::move(store));
        }
        return RunAdmin(*invocation, *store);
    } catch (const std::exception& failure) {
        return Fail(failure.what());
    }
}

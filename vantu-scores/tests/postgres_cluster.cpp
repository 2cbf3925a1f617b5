#include "postgres_cluster.h"

#include <libpq-fe.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "common/process_start.h"

namespace vantu_scores_test {
namespace {

namespace fs = std::filesystem;

constexpr const char* kUser = "vantu";

// Debian keeps the server programs out of $PATH, one folder per major version.
fs::path ServerPrograms() {
    std::vector<fs::path> found;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", error)) {
        if (fs::exists(entry.path() / "bin" / "pg_ctl")) {
            found.push_back(entry.path() / "bin");
        }
    }
    if (found.empty()) {
        throw std::runtime_error(
            "PostgreSQL's server is not installed (Debian package postgresql)");
    }
    return *std::max_element(found.begin(), found.end());
}

}  // namespace

PostgresCluster::PostgresCluster() : bin_(ServerPrograms()) {
    std::string name = (fs::temp_directory_path() / "vantu-pg-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) {
        throw std::runtime_error("cannot make a temporary folder");
    }
    folder_ = name;
    if (geteuid() == 0 && chown(folder_.c_str(), 65534, 65534) != 0) {
        throw std::runtime_error("cannot give the cluster folder to nobody");
    }
    if (!RunAsOwner({(bin_ / "initdb").string(), "-D", (folder_ / "data").string(), "-U", kUser,
                     "--auth=trust", "-E", "UTF8", "--no-locale", "--no-sync", "-N"})) {
        throw std::runtime_error("initdb failed");
    }
    Start();
}

PostgresCluster::~PostgresCluster() {
    RunAsOwner({(bin_ / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-m", "immediate",
                "-w", "stop"});
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

bool PostgresCluster::RunAsOwner(const std::vector<std::string>& command) {
    std::vector<std::string> arguments;
    fs::path program = command.front();
    if (geteuid() == 0) {
        arguments = {
            "--reuid=65534", "--regid=65534",           "--clear-groups", "--inh-caps=-all", "--",
            "env",           "HOME=" + folder_.string()};
        program = "/usr/bin/setpriv";
    }
    arguments.insert(arguments.end(), command.begin() + (geteuid() == 0 ? 0 : 1), command.end());
    const ostrel::ProgramEnd end = ostrel::RunAndWait(program, arguments);
    return end.Start.Started() && end.ExitStatus == 0;
}

void PostgresCluster::Start() {
    const std::string options = "-c listen_addresses='' -c unix_socket_directories='" +
                                folder_.string() + "' -c fsync=off -c max_connections=60";
    if (!RunAsOwner({(bin_ / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-l",
                     (folder_ / "log").string(), "-o", options, "-w", "-s", "start"})) {
        throw std::runtime_error("pg_ctl start failed; see " + (folder_ / "log").string());
    }
}

void PostgresCluster::Stop() {
    RunAsOwner({(bin_ / "pg_ctl").string(), "-D", (folder_ / "data").string(), "-m", "fast", "-w",
                "-s", "stop"});
}

std::string PostgresCluster::NewDatabase() {
    const std::string base = "postgresql://" + std::string(kUser) + "@/";
    const std::string host = "?host=" + folder_.string();
    PGconn* connection = PQconnectdb((base + "postgres" + host).c_str());
    const std::string name = "t" + std::to_string(++databases_);
    PGresult* result = PQexec(connection, ("CREATE DATABASE " + name).c_str());
    const bool made = PQresultStatus(result) == PGRES_COMMAND_OK;
    const std::string message = PQerrorMessage(connection);
    PQclear(result);
    PQfinish(connection);
    if (!made) {
        throw std::runtime_error("CREATE DATABASE failed: " + message);
    }
    return base + name + host;
}

}  // namespace vantu_scores_test

/*
 * Starts a program from a private copy of itself, trying one base folder after another until a
 * start succeeds. StartTemporaryCopy drives the work: MakeTemporaryCopy resolves and checks a base
 * and fills a new folder there, then the caller's callback starts the copy. A failure at either
 * step becomes an entry in Problems and the next base is tried. RemoveTemporaryCopy is the
 * counterpart for a copy that did start; it recognises its own folder by name, type and owner, as
 * the two processes share no state.
 */
#include "removal/uninstall_stages.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "common/folder_trust.h"
#include "removal/folder_walk.h"

namespace fs = std::filesystem;

namespace ostrel {

std::string NoTemporaryCopyMessage(const std::string& problems) {
    return "    Can't uninstall : no temporary copy could be started    \r\n    (" + problems +
           ").    \r\n    Please uninstall manually.    ";
}

UninstallState MakeUninstallState(const fs::path& runningProgram) {
    const fs::path folder = runningProgram.parent_path();
    return {folder / "Uninstall", folder / "uninstall.dat"};
}

fs::path RunningProgramPath() {
    // With an error code given, a link that cannot be read yields an empty path instead of an
    // exception.
    std::error_code error;
    return fs::read_symlink("/proc/self/exe", error);
}

std::optional<std::string> TemporaryBaseRefusal(const fs::path& base) {
    // The copy goes into a folder of its own that this program makes in base.
    const FolderTrust trust = CheckFolderTrust(base.string(), true);
    if (trust.Refusal) {
        return trust.Refusal;
    }
    // A missing base counts as refused, since mkdtemp makes only the last folder of a path.
    if (!trust.FirstMissing.empty()) {
        return trust.FirstMissing + ": " + std::strerror(ENOENT);
    }
    return std::nullopt;
}

std::vector<fs::path> TemporaryBaseCandidates() {
    std::vector<fs::path> bases;
    for (const char* variable : {"XDG_RUNTIME_DIR", "TMPDIR"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && value[0] == '/') {
            bases.emplace_back(value);
        }
    }
    bases.emplace_back("/tmp");
    std::vector<fs::path> unique;
    for (const fs::path& base : bases) {
        // Paths are compared by their text: TMPDIR=/tmp adds nothing new, but /tmp/ would count as
        // a second folder.
        if (std::find(unique.begin(), unique.end(), base) == unique.end()) {
            unique.push_back(base);
        }
    }
    return unique;
}

std::optional<fs::path> MakePrivateTemporaryFolder(const fs::path& base) {
    // mkdtemp writes the chosen name over the six X's, so the string must be writable and
    // afterwards holds the real path.
    std::string pattern = (base / kTemporaryFolderPrefix).string() + "XXXXXX";
    if (::mkdtemp(pattern.data()) != nullptr) {
        return fs::path(pattern);
    }
    return std::nullopt;
}

std::optional<fs::path> MakeTemporaryCopy(const fs::path& program, const fs::path& base,
                                          std::string& problem) {
    // The folder is made where the checked path leads, not through a link someone could
    // point elsewhere after the check.
    std::error_code error;
    const fs::path resolved = fs::canonical(base, error);
    const auto refusal =
        error ? std::optional<std::string>(error.message()) : TemporaryBaseRefusal(resolved);
    if (refusal) {
        problem = base.string() + " (" + *refusal + ")";
        return std::nullopt;
    }
    const auto folder = MakePrivateTemporaryFolder(resolved);
    if (!folder) {
        problem = base.string() + " (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    const fs::path copy = *folder / kTemporaryCopyName;
    fs::copy_file(program, copy, error);
    if (!error) {
        // Replacing the mode makes the copy executable for its owner whatever the mode of the
        // source file was.
        fs::permissions(copy, fs::perms::owner_all, fs::perm_options::replace, error);
    }
    if (error) {
        // The text is built first because remove_all overwrites error.
        problem = copy.string() + " (" + error.message() + ")";
        fs::remove_all(*folder, error);
        return std::nullopt;
    }
    return copy;
}

void RemoveTemporaryCopy(const fs::path& runningProgram) {
    const fs::path folder = runningProgram.parent_path();
    if (runningProgram.filename() != kTemporaryCopyName ||
        folder.filename().string().rfind(kTemporaryFolderPrefix, 0) != 0) {
        return;
    }
    // lstat does not follow links, so a symbolic link with a matching name is left alone. rmdir
    // needs an empty folder, hence the unlink before it.
    struct stat info {};
    // Only a private folder of this user, as the first stage made it.
    if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) ||
        info.st_uid != ::geteuid()) {
        return;
    }
    ::unlink(runningProgram.c_str());
    ::rmdir(folder.c_str());
}

FirstStageStart StartTemporaryCopy(const fs::path& program,
                                   const std::function<ProgramEnd(const fs::path& copy)>& start) {
    FirstStageStart result;
    for (const fs::path& base : TemporaryBaseCandidates()) {
        std::string problem;
        const auto copy = MakeTemporaryCopy(program, base, problem);
        if (!copy) {
            result.Problems.push_back(problem);
            continue;
        }
        const ProgramEnd end = start(*copy);
        // Only the start counts here: a copy that ran and failed is not tried again elsewhere, and
        // its exit status is passed on.
        if (end.Start.Started()) {
            result.Copy = copy;
            result.ExitStatus = end.ExitStatus;
            return result;
        }
        result.Problems.push_back(copy->string() + " cannot be started (" +
                                  std::strerror(end.Start.Error) + ")");
        std::error_code error;
        fs::remove_all(copy->parent_path(), error);
    }
    return result;
}

}  // namespace ostrel

#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "common/process_start.h"

namespace ostrel {

inline constexpr const char* kTemporaryCopyName = "uninst_tmp";
inline constexpr const char* kTemporaryFolderPrefix = "ostrel-uninstall-";

// "    Can't uninstall : no temporary copy could be started    ", "    (" + problems + ").    "
// and the advice, on three lines.
std::string NoTemporaryCopyMessage(const std::string& problems);

// The paths of the first stage, taken from the folder of the running program file.
struct UninstallState {
    std::filesystem::path OwnProgramPath;  // folder + "/Uninstall", whatever the running name
    std::filesystem::path OwnListPath;     // folder + "/uninstall.dat"
};

UninstallState MakeUninstallState(const std::filesystem::path& runningProgram);

// The running program file, from /proc/self/exe.
std::filesystem::path RunningProgramPath();

// Why a folder is not safe to hold the temporary copy, or nothing: the check of CheckFolderTrust
// (common/folder_trust.h), the same one Install makes of the folders it writes, so that no other
// user can rename, replace or add anything on the way to the program that is started from there.
std::optional<std::string> TemporaryBaseRefusal(const std::filesystem::path& base);

// The folders a temporary copy may be made in, in order: $XDG_RUNTIME_DIR, $TMPDIR, /tmp
// (unset or relative variables left out, each folder once).
std::vector<std::filesystem::path> TemporaryBaseCandidates();

// A new private folder (mode 0700, unpredictable name) in base; nothing when it cannot be made.
std::optional<std::filesystem::path> MakePrivateTemporaryFolder(const std::filesystem::path& base);

// The first stage's copy: a fresh private folder in base holding the program as "uninst_tmp".
// Nothing, and nothing left behind, when it cannot be made; problem then says why.
std::optional<std::filesystem::path> MakeTemporaryCopy(const std::filesystem::path& program,
                                                       const std::filesystem::path& base,
                                                       std::string& problem);

// Deletes a temporary copy made by MakeTemporaryCopy and its private folder; leaves any other
// program file alone. A running program's file can be deleted here, so the copy tidies itself.
void RemoveTemporaryCopy(const std::filesystem::path& runningProgram);

// How the first stage ended: the copy that started (if any), and why each safe folder was not
// used.
struct FirstStageStart {
    std::optional<std::filesystem::path> Copy;
    int ExitStatus = 0;  // of the copy, when start waits for it
    std::vector<std::string> Problems;
};

// Makes the temporary copy in the first safe folder and starts it through start (which waits
// for it or not and returns its exit status). A copy that cannot be started, as in a folder
// mounted noexec, is deleted with its folder and the next folder is tried.
FirstStageStart StartTemporaryCopy(
    const std::filesystem::path& program,
    const std::function<ProgramEnd(const std::filesystem::path& copy)>& start);

}  // namespace ostrel

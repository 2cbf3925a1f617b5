#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

inline constexpr const char* kTemporaryCopyName = "uninst_tmp";
inline constexpr const char* kTemporaryFolderPrefix = "ostrel-uninstall-";

// The paths of the first stage, taken from the folder of the running program file.
struct UninstallState {
    std::filesystem::path OwnProgramPath;  // folder + "/Uninstall", whatever the running name
    std::filesystem::path OwnListPath;     // folder + "/uninstall.dat"
};

UninstallState MakeUninstallState(const std::filesystem::path& runningProgram);

// The running program file, from /proc/self/exe.
std::filesystem::path RunningProgramPath();

// A new private folder (mode 0700, unpredictable name) under $XDG_RUNTIME_DIR, else $TMPDIR,
// else /tmp; nothing when none can be made.
std::optional<std::filesystem::path> MakePrivateTemporaryFolder();

// The first stage's copy: a fresh private folder holding the program as "uninst_tmp".
std::optional<std::filesystem::path> MakeTemporaryCopy(const std::filesystem::path& program);

// Deletes a temporary copy made by MakeTemporaryCopy and its private folder; leaves any other
// program file alone. A running program's file can be deleted here, so the copy tidies itself.
void RemoveTemporaryCopy(const std::filesystem::path& runningProgram);

// Starts a program and waits for it; its exit status, or 1 when it could not run normally.
int RunAndWait(const std::filesystem::path& program, const std::vector<std::string>& arguments);

}  // namespace ostrel

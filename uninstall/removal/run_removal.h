#pragma once

#include <filesystem>
#include <string_view>

#include "engine/uninstall_list.h"
#include "removal/removal_guard.h"
#include "removal/removal_host.h"

namespace ostrel {

inline constexpr std::string_view kListMissingMessage =
    "    Can't uninstall : uninstall.dat is missing.    \r\n    Please uninstall manually.    ";
inline constexpr std::string_view kListMissingTitle = "Uninstall Error";

struct RemovalOutcome {
    bool Ran = false;      // the removal was confirmed and started
    bool Refused = false;  // a folder of the list was refused and left untouched
    bool Stopped = false;  // the user ended the program in the middle
};

// The removal after confirmation: the log's first lines, the wait for the first stage, the
// shortcuts, the program group, the installation folder and the last line.
RemovalOutcome RunRemoval(const UninstallList& list, const ProtectedFolders& protectedFolders,
                          RemovalHost& host);

// The second stage: checks the list file, asks for confirmation, then removes.
RemovalOutcome RunSecondStage(const std::filesystem::path& listFile,
                              const ProtectedFolders& protectedFolders, RemovalHost& host);

}  // namespace ostrel

#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "engine/uninstall_list.h"
#include "removal/folder_walk.h"
#include "removal/removal_guard.h"
#include "removal/removal_host.h"

namespace ostrel {

inline constexpr std::string_view kListMissingMessage =
    "    Can't uninstall : uninstall.dat is missing.    \r\n    Please uninstall manually.    ";
inline constexpr std::string_view kListMissingTitle = "Uninstall Error";

// "    Can't uninstall : uninstall.dat is damaged    ", "    (" + problem + ").    " and the
// advice, on three lines.
std::string ListDamagedMessage(const std::string& problem);

struct RemovalOutcome {
    bool Ran = false;         // the removal was confirmed and started
    bool Refused = false;     // the list was refused and nothing was deleted
    bool Incomplete = false;  // something the installation made is left
    bool Stopped = false;     // the user ended the program in the middle
};

// The removal after confirmation: the log's first lines, the wait for the first stage, the
// checks of every line, then the shortcuts, the program group, the installation folder and
// the last line, which tells whether everything went. listFolder is the folder that holds the
// list file that was read.
RemovalOutcome RunRemoval(const UninstallList& list, const FileIdentity& listFolder,
                          const AccountFolders& account, RemovalHost& host);

// The second stage: reads and checks the list file, asks for confirmation, then removes.
RemovalOutcome RunSecondStage(const std::filesystem::path& listFile, const AccountFolders& account,
                              RemovalHost& host);

}  // namespace ostrel

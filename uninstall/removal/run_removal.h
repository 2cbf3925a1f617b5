#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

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

// "    Can't uninstall : " + why the installation's lock could not be taken (another run holds
// it, and when to try again) + ".    ".
std::string LockedMessage(const std::string& refusal);

// Why a list without the lines of the created items (one an older Install wrote) removes
// nothing: it cannot tell what the installation made from what others put there since.
inline constexpr std::string_view kNoRecordReason =
    "this uninstall.dat does not record what the installation created; remove it by hand";

struct RemovalOutcome {
    bool Ran = false;                  // the removal was confirmed and started
    bool Refused = false;              // the list was refused and nothing was deleted
    bool Incomplete = false;           // something is kept or could not be deleted
    bool Stopped = false;              // the user ended the program in the middle
    std::vector<std::string> Staying;  // the folders of the list in which something stays
};

// The exit statuses of Uninstall: 0 when everything the installation made is gone;
// kNothingRemovedStatus when nothing was removed (no list or a damaged one, a refused folder,
// the question answered No, no temporary copy could start); kPartlyRemovedStatus when the
// removal ran but something stays (kept or not deletable) or the user ended it in the middle.
inline constexpr int kNothingRemovedStatus = 1;
inline constexpr int kPartlyRemovedStatus = 2;

// The last line of the log: removed, or not completely and which folders stay.
std::string ClosingLine(const std::string& product, const RemovalOutcome& outcome);

int ExitStatusOf(const RemovalOutcome& outcome);

// The removal after confirmation: the log's first lines, the wait for the first stage, the
// checks of every line, then the items the installation created, by folder: the desktop entry,
// the program group, the startup entry, the installation folder (with the calculator's own
// settings and temporary files there); then the last line, which tells whether everything went.
// listFolder is the folder that holds the list file that was read.
RemovalOutcome RunRemoval(const UninstallList& list, const FileIdentity& listFolder,
                          const AccountFolders& account, RemovalHost& host);

// The second stage: reads and checks the list file, asks for confirmation, then removes.
RemovalOutcome RunSecondStage(const std::filesystem::path& listFile, const AccountFolders& account,
                              RemovalHost& host);

}  // namespace ostrel

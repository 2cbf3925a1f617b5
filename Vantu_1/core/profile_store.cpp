/*
 * Chooses between two possible places for the profile, reads the nickname from one and saves it
 * with a fallback to the other. The constructor settles the first save path, and Save moves it
 * when only the fallback works. Read should run before Save, because it records in foreignFile_ a
 * file that is not a profile, and Save passes that on. Messages for the player gather in notice_
 * until TakeNotice empties it.
 */
#include "profile_store.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "common/own_text_file.h"
#include "common/save_own_file.h"
#include "common/stale_temporaries.h"
#include "player_profile.h"

namespace vantu {
namespace {

namespace fs = std::filesystem;

// Several games may run at once and one may be saving right now; a minute is far longer than
// any save takes.
constexpr std::chrono::seconds kStaleAfter{60};

// stat follows links, so a link to a regular file counts. The contents of info matter only when
// this returns true.
bool IsRegularFile(const fs::path& path, struct stat& info) {
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The profile beside the program can be saved when its folder can be written and nothing but a
// writable file stands at its name.
bool CanSaveBesideProgram(const fs::path& file) {
    struct stat info {};
    if (::access(file.parent_path().c_str(), W_OK) != 0) {
        return false;
    }
    // lstat does not follow links, so a dangling link counts as something at the name; the stat in
    // IsRegularFile then fails and the place is refused.
    if (::lstat(file.c_str(), &info) != 0) {
        return true;
    }
    return IsRegularFile(file, info) && ::access(file.c_str(), W_OK) == 0;
}

}  // namespace

// The initialiser of savePath_ reads the two paths before it, so the members must stay declared in
// this order. With no user folder, the place beside the program is used even if it cannot be
// written.
ProfileStore::ProfileStore(fs::path programFolder, fs::path userFolder)
    : besideProgram_(programFolder / kProfileFileName),
      userFile_(userFolder.empty() ? fs::path() : userFolder / kProfileFileName),
      savePath_(CanSaveBesideProgram(besideProgram_) || userFile_.empty() ? besideProgram_
                                                                          : userFile_) {}

std::string ProfileStore::Read() {
    for (const fs::path& file : {besideProgram_, userFile_}) {
        if (!file.empty()) {
            ostrel::RemoveStaleTemporaries(file.parent_path(), kProfileFileName, kStaleAfter);
        }
    }
    struct stat beside {};
    struct stat user {};
    const bool besideIsFile = IsRegularFile(besideProgram_, beside);
    // Seconds decide first, then nanoseconds: 100 s 5 ns beats 100 s 3 ns. On an exact tie the
    // file beside the program wins.
    const bool userIsNewer = !userFile_.empty() && IsRegularFile(userFile_, user) &&
                             (!besideIsFile || user.st_mtim.tv_sec > beside.st_mtim.tv_sec ||
                              (user.st_mtim.tv_sec == beside.st_mtim.tv_sec &&
                               user.st_mtim.tv_nsec > beside.st_mtim.tv_nsec));
    const fs::path& from = userIsNewer ? userFile_ : besideProgram_;
    ostrel::OwnTextFile file = ostrel::ReadOwnTextFile(from);
    if (file.State == ostrel::OwnFileState::Foreign) {
        foreignFile_ = from;
    }
    return file.State == ostrel::OwnFileState::Read ? ParsePlayerProfile(file.Lines)
                                                    : std::string();
}

bool ProfileStore::Save(const std::string& nickname) {
    const auto lines = FormatPlayerProfileLines(nickname);
    // The second place is left empty, and skipped below, when the user file is already the first
    // choice or does not exist as a choice.
    fs::path tried[2] = {savePath_, savePath_ == userFile_ ? fs::path() : userFile_};
    for (const fs::path& path : tried) {
        if (path.empty()) {
            continue;
        }
        if (path == userFile_) {
            // An error here needs no handling: the save that follows reports whether the folder
            // could be used.
            std::error_code ignored;
            fs::create_directories(path.parent_path(), ignored);
        }
        const ostrel::SaveOutcome outcome =
            ostrel::SaveOwnTextFile(path, lines, path == foreignFile_);
        if (outcome.LinkRefused) {
            Tell("Le lien " + path.string() +
                 " n'a pas été suivi : lui, le fichier où il mène ou leurs dossiers ne sont pas "
                 "tous à toi.");
        }
        if (!outcome.KeptAs.empty()) {
            // The unreadable file now has another name, so later saves must not treat this path as
            // foreign.
            foreignFile_.clear();
            Tell("Ton ancien profil était illisible : il est gardé sous le nom " +
                 outcome.KeptAs.filename().string() + ".");
        }
        if (outcome.Saved) {
            if (path != savePath_) {
                Tell("Ton pseudo est enregistré dans " + path.parent_path().string() +
                     ", le dossier du jeu ne permettant pas de l'y garder.");
                // Later saves start here, so the player is not told again about the change of
                // folder.
                savePath_ = path;
            }
            return true;
        }
    }
    Tell("Ton pseudo n'a pas pu être enregistré : il sera oublié quand tu quitteras le jeu.");
    return false;
}

void ProfileStore::Tell(const std::string& sentence) {
    notice_ += (notice_.empty() ? "" : " ") + sentence;
}

std::string ProfileStore::TakeNotice() {
    return std::exchange(notice_, std::string());
}

// Only an absolute path counts: an unset, empty or relative XDG_CONFIG_HOME falls through to HOME.
// An empty result leaves ProfileStore without a second place.
fs::path UserProfileFolder() {
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && *config == '/') {
        return fs::path(config) / "Vantu_1";
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && *home == '/') {
        return fs::path(home) / ".config" / "Vantu_1";
    }
    return {};
}

}  // namespace vantu

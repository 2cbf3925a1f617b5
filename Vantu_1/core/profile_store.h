#pragma once

#include <filesystem>
#include <string>

namespace vantu {

// The profile on disk: "tovabasics.ini" beside the program, or in the player's own folder when
// the program's folder cannot hold it; what the game has to tell the player about it.
class ProfileStore {
  public:
    ProfileStore(std::filesystem::path programFolder, std::filesystem::path userFolder);

    // Removes the temporary files that saves killed midway left, then reads the nickname of the
    // profile: the player's own copy when it is newer than the one beside the program. A file
    // that is not a profile (UTF-16 text, a binary file) gives no nickname and is kept under
    // another name by the next save rather than overwritten.
    std::string Read();
    // Saves the profile beside the program, else in the player's own folder, which is then kept
    // for the rest of the run. False when it could be saved nowhere.
    bool Save(const std::string& nickname);
    // The line the score page shows about the saves so far, in French, once; empty when there
    // is nothing to tell.
    std::string TakeNotice();

    const std::filesystem::path& SavePath() const { return savePath_; }

  private:
    void Tell(const std::string& sentence);

    std::filesystem::path besideProgram_;
    std::filesystem::path userFile_;
    std::filesystem::path savePath_;
    std::filesystem::path foreignFile_;
    std::string notice_;
};

// The player's own folder for the game's profile: "$XDG_CONFIG_HOME/Vantu_1", or
// "~/.config/Vantu_1"; empty when neither is known.
std::filesystem::path UserProfileFolder();

}  // namespace vantu

#pragma once

#include <filesystem>
#include <string>

namespace ostrel {

// Where a save of one of the program's own files goes: a folder held open and a name in it.
// Closes the folder when it ends.
class SavePlace {
  public:
    SavePlace() = default;
    SavePlace(const SavePlace&) = delete;
    SavePlace& operator=(const SavePlace&) = delete;
    SavePlace(SavePlace&& other) noexcept;
    SavePlace& operator=(SavePlace&& other) noexcept;
    ~SavePlace();

    int Folder() const { return folder_; }
    const std::string& Name() const { return name_; }
    // The folder as a path, to tell the user where a file went.
    const std::filesystem::path& FolderPath() const { return folderPath_; }
    // A link stood at the name and was not followed: the save replaces the link itself.
    bool LinkRefused() const { return linkRefused_; }

    // Opens the folder of path and decides where a save of its name goes. A symbolic link at
    // the name is written through only when the link, the folder that holds it, its target (a
    // regular file, not another link) and the target's folder all belong to the user: a link
    // that anyone else made or could have aimed must not steer the write into the user's files.
    // Everything is looked at through descriptors (the link opened itself and its text read from
    // that descriptor, the target's folder opened once and checked as opened), so a link swapped
    // between the look and the write changes nothing. Nothing when the folder cannot be opened,
    // errno telling why.
    static bool Find(const std::filesystem::path& path, SavePlace& place);

  private:
    int folder_ = -1;
    std::string name_;
    std::filesystem::path folderPath_;
    bool linkRefused_ = false;
};

}  // namespace ostrel

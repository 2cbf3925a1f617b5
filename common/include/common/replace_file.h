#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

namespace ostrel {

// Writes the whole buffer to a descriptor, going on after short writes and interruptions.
bool WriteAllToDescriptor(int fd, const char* data, std::size_t size);

// What stands between a file's name and the six random letters or digits of a temporary file
// that saves of the programs' own files (SaveOwnTextFile) make: ".<name>.saving-XXXXXX".
inline constexpr std::string_view kOwnFileTemporaryMark = ".saving-";

// True for the temporary names that saves of the own file `name` make. Nothing else is ever
// taken for one, so that a clean-up of those left by a killed save cannot remove a file of the
// user's that merely looks alike (".notes.txt.backup").
bool IsTemporaryNameFor(std::string_view candidate, std::string_view name);

// Fills a fresh temporary file "." + name + mark + six random letters or digits beside `name` in
// the opened folder through fill(fd), gives it mode, then renames it over `name`, all through
// the folder's descriptor, so that a folder swapped meanwhile cannot steer the write. The
// temporary name is created exclusively, so a link planted there is never followed, and the
// rename replaces whatever stands at the name, a link included, instead of writing through it;
// a failed write leaves the old file as it was. False when nothing was replaced, errno telling
// why.
bool ReplaceFileIn(int folderFd, const std::string& name, std::filesystem::perms mode,
                   const std::function<bool(int fd)>& fill, std::string_view mark = ".");

// ReplaceFileIn for the folder of a path, with the temporary name "." + name + "." and six
// letters or digits that the installer's clean-up of an interrupted run knows.
bool ReplaceFileWith(const std::filesystem::path& to, std::filesystem::perms mode,
                     const std::function<bool(int fd)>& fill);

// ReplaceFileWith for bytes already in memory.
bool WriteFileReplacing(const std::filesystem::path& to, std::string_view bytes,
                        std::filesystem::perms mode);

}  // namespace ostrel

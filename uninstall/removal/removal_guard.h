#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// Folders the removal must never take away, nor any folder above them: the home folder and
// the standard user folders (desktop, documents, downloads, music, pictures, videos).
struct ProtectedFolders {
    std::string Home;
    std::vector<std::string> UserFolders;
};

enum class FolderRole { InstallFolder, ProgramGroup };

// Why a folder named by the uninstall list must be left untouched, or nothing when the
// installation can have made it. An empty path is refused; a path that does not exist is not.
std::optional<std::string> RefusalReason(const std::string& path, FolderRole role,
                                         const std::string& productName,
                                         const ProtectedFolders& protectedFolders);

}  // namespace ostrel

#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// What Install and Uninstall know of the account they run for: the folders no installation may
// take the place of, nor any folder above them (the home folder and the standard user folders:
// desktop, documents, downloads, music, pictures, videos), and the applications folder in which
// Install makes the product's menu folder, the desktop folder as it is named now, and the
// autostart folder.
struct AccountFolders {
    std::string Home;
    std::vector<std::string> UserFolders;
    std::string Programs;
    std::string Desktop;
    std::string Startup;
};

// Why a folder can be no installation folder, for both programs alike (Install refuses what
// Uninstall would refuse): a file system root, the home folder or a folder above it, a standard
// user folder or a folder above one. The path is a normal full one; the account's folders are
// compared after their links are resolved.
std::optional<std::string> StandardFolderRefusal(const std::string& path,
                                                 const AccountFolders& account);

// True when folder is inner itself or one of the folders above it.
bool IsSameOrAbove(const std::string& folder, const std::string& inner);

}  // namespace ostrel

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// A regular file that is not hidden (no leading "."), as the engine's "plain file" checks want.
bool PlainFileExists(const std::filesystem::path& path);

// Anything of that name, a dangling link included.
bool AnythingExists(const std::filesystem::path& path);

// The last-modification date as the number yyyymmdd in local time, 0 when it cannot be read.
long FileDateNumber(const std::filesystem::path& path);

// Names of the plain files of a folder whose name matches a "*.ext"-style pattern, compared
// without regard to letter case, sorted by name.
std::vector<std::string> ListPlainFiles(const std::filesystem::path& folder,
                                        const std::string& pattern);

// Case-insensitive wildcard match with "*" and "?".
bool MatchesWildcard(const std::string& name, const std::string& pattern);

// A folder that exists, holds entries and is no earlier installation of this product in this
// very folder (no readable uninstall list whose first line is the product and whose second is
// the folder): installing there would mix the product with files it did not make, and its
// removal would take them away.
bool IsForeignNonEmptyFolder(const std::filesystem::path& folder, const std::string& productName);

}  // namespace ostrel

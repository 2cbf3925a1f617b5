#pragma once

#include <chrono>
#include <filesystem>
#include <string>

namespace ostrel {

// Removes what saves interrupted by a kill or a power loss left in folder: regular files of the
// user's own with the temporary names that a replacement of fileName makes (IsTemporaryNameFor),
// not changed for minimumAge. Links and anything else are left alone.
// The number of files removed.
int RemoveStaleTemporaries(const std::filesystem::path& folder, const std::string& fileName,
                           std::chrono::seconds minimumAge);

}  // namespace ostrel

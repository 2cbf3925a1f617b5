#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace ostrel {

// Writes the whole buffer to a descriptor, going on after short writes and interruptions.
bool WriteAllToDescriptor(int fd, const char* data, std::size_t size);

// Fills a fresh temporary file beside the target through fill(fd), gives it mode, then renames
// it over the target. The temporary name is created exclusively, so a link planted there is never
// followed, and the rename replaces whatever stands at the target, a link included, instead of
// writing through it; a failed write leaves the old file as it was. False when nothing replaced.
bool ReplaceFileWith(const std::filesystem::path& to, std::filesystem::perms mode,
                     const std::function<bool(int fd)>& fill);

// ReplaceFileWith for bytes already in memory.
bool WriteFileReplacing(const std::filesystem::path& to, std::string_view bytes,
                        std::filesystem::perms mode);

}  // namespace ostrel

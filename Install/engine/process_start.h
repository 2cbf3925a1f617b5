#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The full path of a program found in $PATH, nothing when it is not there.
std::optional<std::filesystem::path> FindProgramInPath(const std::string& name);

// Starts a program with the given arguments, its standard streams on /dev/null, and does not
// wait for it (nor leave it behind as a zombie). False when it could not be started.
bool StartDetachedQuietly(const std::filesystem::path& program,
                          const std::vector<std::string>& arguments);

}  // namespace ostrel

#pragma once

#include <filesystem>

#include "engine/install_context.h"
#include "engine/uninstall_list_parse.h"

namespace ostrel {

// Creates or replaces InstallPath/uninstall.dat; a file that cannot be written is skipped, and
// so is a list with a value that would not read back as written (a control character, a line
// 1 that is not a plain name, a folder that is not a normal full path).
void WriteUninstallList(const InstallContext& context);

// Reads at most kUninstallListMaxBytes + 1 bytes of a regular file, without blocking, and parses
// them. A file that cannot be read is refused with that reason.
UninstallListParse ReadUninstallList(const std::filesystem::path& listFile);

}  // namespace ostrel

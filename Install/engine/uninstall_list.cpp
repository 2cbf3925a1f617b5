#include "engine/uninstall_list.h"

#include <string>

#include "common/replace_file.h"
#include "common/text_file.h"
#include "engine/file_operations.h"

namespace ostrel {

void WriteUninstallList(const InstallContext& context) {
    const UninstallList list{context.ProductName,   context.InstallPath,
                             context.DesktopFolder, context.ProgramGroupFolder,
                             context.StartupFolder, {}};
    const std::string text = FormatUninstallList(list);
    // A line break inside a value would shift every later line for the removal program.
    const UninstallListParse check = ParseUninstallList(text);
    if (!check.List || !(*check.List == list)) {
        return;
    }
    WriteFileReplacing(std::filesystem::path(context.InstallPath) / kUninstallListName, text,
                       std::filesystem::perms(0644));
}

UninstallListParse ReadUninstallList(const std::filesystem::path& listFile) {
    // One byte past the bound tells a file that is too large from one that just fits.
    const std::optional<std::string> bytes = ReadFileBytes(listFile, kUninstallListMaxBytes + 1);
    if (!bytes) {
        return {std::nullopt, "it cannot be read as a plain file"};
    }
    return ParseUninstallList(*bytes);
}

}  // namespace ostrel

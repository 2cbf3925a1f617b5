#include "engine/uninstall_list.h"

#include <vector>

#include "common/text_file.h"

namespace ostrel {

void WriteUninstallList(const InstallContext& context) {
    // The text is UTF-8, the encoding of file names here.
    WriteTextLinesCrLf(std::filesystem::path(context.InstallPath) / kUninstallListName,
                       {context.ProductName, context.InstallPath, context.DesktopFolder,
                        context.ProgramGroupFolder, context.StartupFolder});
}

UninstallList ReadUninstallList(const std::filesystem::path& listFile) {
    std::vector<std::string> lines =
        ReadTextLines(listFile, kSmallTextFileBound).value_or(std::vector<std::string>{});
    lines.resize(5);
    return {lines[0], lines[1], lines[2], lines[3], lines[4]};
}

}  // namespace ostrel

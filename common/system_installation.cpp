#include "common/system_installation.h"

#include <system_error>

#if !defined(OSTREL_INSTALL_BINDIR) || !defined(OSTREL_INSTALL_DATADIR) || \
    !defined(OSTREL_INSTALL_SYSCONFDIR)
#error "The build names the folders of a system-wide installation"
#endif

namespace ostrel {

SystemFolders ConfiguredSystemFolders() {
    return {OSTREL_INSTALL_BINDIR, OSTREL_INSTALL_DATADIR, OSTREL_INSTALL_SYSCONFDIR};
}

bool IsSystemProgramFolder(const std::filesystem::path& programFolder) {
    std::error_code error;
    return !programFolder.empty() &&
           std::filesystem::equivalent(programFolder, ConfiguredSystemFolders().Programs, error);
}

}  // namespace ostrel

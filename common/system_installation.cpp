/*
 * Tells whether a program runs from one of the two program folders that the build sets for a
 * system-wide installation.
 */
#include "common/system_installation.h"

#include <system_error>

#if !defined(OSTREL_INSTALL_BINDIR) || !defined(OSTREL_INSTALL_GAMESDIR) || \
    !defined(OSTREL_INSTALL_DATADIR) || !defined(OSTREL_INSTALL_SYSCONFDIR)
#error "The build names the folders of a system-wide installation"
#endif

namespace ostrel {

SystemFolders ConfiguredSystemFolders() {
    return {OSTREL_INSTALL_BINDIR, OSTREL_INSTALL_GAMESDIR, OSTREL_INSTALL_DATADIR,
            OSTREL_INSTALL_SYSCONFDIR};
}

bool IsSystemProgramFolder(const std::filesystem::path& programFolder) {
    if (programFolder.empty()) {
        return false;
    }
    const SystemFolders folders = ConfiguredSystemFolders();
    std::error_code error;
    // Equivalent compares the folders themselves, so links and other spellings match; with the
    // error argument a missing folder gives false instead of an exception.
    return std::filesystem::equivalent(programFolder, folders.Programs, error) ||
           std::filesystem::equivalent(programFolder, folders.Games, error);
}

}  // namespace ostrel

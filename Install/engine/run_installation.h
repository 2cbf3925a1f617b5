#pragma once

#include "engine/install_context.h"
#include "engine/install_host.h"

namespace ostrel {

enum class InstallOutcome { Complete, FilesMissing, CopyFailed };

inline constexpr std::string_view kMissingFilesMessage = "    Some files are missing - see log    ";
inline constexpr std::string_view kCopyErrorMessage = "    Error while copying - see log    ";
inline constexpr std::string_view kInstallErrorTitle = "Install error";

// Checks the payload, creates the folders, installs and registers the shared components, copies
// the program files, has the shortcuts made, copies the skins and writes the uninstall list,
// reporting every step through the host's log.
InstallOutcome RunInstallation(InstallContext& context, InstallHost& host,
                               ComponentRegistrar& registrar);

}  // namespace ostrel

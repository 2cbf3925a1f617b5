#pragma once

#include <string>
#include <vector>

#include "engine/install_host.h"

namespace ostrel {

// Exit statuses of the unattended installation.
enum SilentInstallStatus {
    kSilentComplete = 0,
    kSilentFilesMissing = 1,
    // A folder it would write into was refused, or another run held the lock; nothing was made.
    kSilentRefused = 1,
    // Also: not recordable in the uninstall list, or a foreign folder or files refused without
    // --force; whatever the run made is deleted again.
    kSilentCopyFailed = 2,
    kSilentUsage = 64,
};

// Install --silent [--path DIR] [--no-desktop] [--startup] [--no-menu] [--force]: the
// installation without windows, the log on standard output, message boxes on standard error.
// The arguments are those after the program name.
int RunSilentInstall(const std::vector<std::string>& arguments, ComponentRegistrar& registrar);

// True when the arguments ask for the unattended mode.
bool WantsSilentInstall(const std::vector<std::string>& arguments);

}  // namespace ostrel

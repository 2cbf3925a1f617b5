#pragma once

#include "engine/install_context.h"
#include "engine/install_host.h"

namespace ostrel {

// Refused: a folder the installation would write into fails the checks made before anything is
// written (InstallationRefusal), or another run holds the installation's lock; CopyFailed: a
// file could not be written; ExistingFilesKept: files that this product did not
// make stood where it installs and were not to be replaced; NotRecordable: a folder cannot be
// written into the uninstall list, so the installation could not be removed. In every failure
// the files and folders this run made are deleted again.
enum class InstallOutcome {
    Complete,
    FilesMissing,
    Refused,
    CopyFailed,
    ExistingFilesKept,
    NotRecordable
};

inline constexpr std::string_view kMissingFilesMessage = "    Some files are missing - see log    ";
inline constexpr std::string_view kCopyErrorMessage = "    Error while copying - see log    ";
inline constexpr std::string_view kExistingFilesMessage =
    "    Existing files were kept - see log    ";
inline constexpr std::string_view kNotRecordableMessage =
    "    The installation cannot be recorded - see log    ";
inline constexpr std::string_view kInstallErrorTitle = "Install error";

// Checks the payload and what stands in its way, creates the folders, installs and registers the
// shared components, copies the program files, makes the shortcuts and copies the skins,
// recording each file and folder it makes in the uninstall list as it goes, and reports every
// step through the host's log. Complete only when everything was written and recorded.
InstallOutcome RunInstallation(InstallContext& context, InstallHost& host,
                               ComponentRegistrar& registrar);

}  // namespace ostrel

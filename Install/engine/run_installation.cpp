#include "engine/run_installation.h"

#include <string>
#include <system_error>

#include "engine/file_operations.h"
#include "engine/uninstall_list.h"

namespace fs = std::filesystem;

namespace ostrel {
namespace {

class InstallLog {
  public:
    explicit InstallLog(InstallHost& host) : host_(host) {}
    void Header(std::string_view text) { host_.AppendLog("\r\n\r\n" + std::string(text)); }
    void Done() { host_.AppendLog("  done"); }
    void Item(std::string_view text) { host_.AppendLog("\r\n" + std::string(text)); }

  private:
    InstallHost& host_;
};

InstallOutcome Fail(InstallHost& host, InstallOutcome outcome, std::string_view message) {
    host.SetFinishCaption("Finish");
    host.ShowError(message, kInstallErrorTitle);
    host.EnableFinish();
    return outcome;
}

void CreateFolderIfAbsent(const fs::path& folder) {
    if (!AnythingExists(folder)) {
        std::error_code ignored;
        fs::create_directory(folder, ignored);
    }
}

// Program files must stay runnable even when the medium they came from lost the mode bits.
void MakeRunnable(const fs::path& file) {
    std::error_code ignored;
    fs::permissions(file,
                    fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec |
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read,
                    fs::perm_options::add, ignored);
}

// Returns false when a forced update could not be copied.
bool InstallComponent(const InstallContext& context, int row, InstallLog& log,
                      ComponentRegistrar& registrar) {
    const std::string& name = context.Payload.SourceNames[row];
    const fs::path source = fs::path(context.SourceFolder) / name;
    const fs::path target = fs::path(context.SystemFolder) / name;
    if (!PlainFileExists(target)) {
        std::error_code ignored;
        // The per-user system folder may not exist yet on a fresh account.
        fs::create_directories(context.SystemFolder, ignored);
        CopyReplacing(source, target);
        registrar.StartRegistration(target);
        log.Item("  - " + name + " : registering");
        return true;
    }
    const long sourceDate = FileDateNumber(source);
    const long targetDate = FileDateNumber(target);
    if (sourceDate > targetDate) {
        if (context.Payload.InstalledNames[row] == kForcedFlag) {
            if (!CopyReplacing(source, target)) {
                log.Item("  - " + name + " : ERROR, existing file probably in use");
                return false;
            }
            registrar.StartRegistration(target);
            log.Item("  - " + name + " : a previous version has been found and updated");
        } else {
            log.Item("  - " + name + " : a previous version has been found and left unchanged");
        }
    } else if (sourceDate == targetDate) {
        log.Item("  - " + name + " : has been found and left unchanged");
    } else {
        log.Item("  - " + name + " : a recent version has been found and left unchanged");
    }
    return true;
}

int CopySkins(const InstallContext& context, const std::string& pattern, char lastCharacter) {
    int copied = 0;
    const fs::path skins = fs::path(context.InstallPath) / "skins";
    std::error_code error;
    // A link standing in for the folder would carry the copies elsewhere.
    if (fs::symlink_status(skins, error).type() != fs::file_type::directory) {
        return static_cast<int>(ListPlainFiles(context.SourceFolder, pattern).size());
    }
    for (std::string name : ListPlainFiles(context.SourceFolder, pattern)) {
        const fs::path source = fs::path(context.SourceFolder) / name;
        name.back() = lastCharacter;
        CopyReplacing(source, skins / name);
        ++copied;
    }
    return copied;
}

}  // namespace

InstallOutcome RunInstallation(InstallContext& context, InstallHost& host,
                               ComponentRegistrar& registrar) {
    InstallLog log(host);
    const PayloadTable& table = context.Payload;

    log.Header("Checking necessary files...");
    bool allPresent = true;
    for (int row = 1; row <= table.FileCount; ++row) {
        if (!PlainFileExists(fs::path(context.SourceFolder) / table.SourceNames[row])) {
            allPresent = false;
            log.Item("  ERROR : " + table.SourceNames[row] + " is missing");
        }
    }
    if (!allPresent) {
        return Fail(host, InstallOutcome::FilesMissing, kMissingFilesMessage);
    }
    log.Done();

    log.Header("Creating directories...");
    CreateParentOfDefaultInstallPath(context.InstallPath);
    CreateFolderIfAbsent(context.InstallPath);
    CreateFolderIfAbsent(fs::path(context.InstallPath) / "skins");
    log.Done();

    log.Header("Registering components...");
    for (int row = 1; row <= table.ComponentCount; ++row) {
        if (!InstallComponent(context, row, log, registrar)) {
            return Fail(host, InstallOutcome::CopyFailed, kCopyErrorMessage);
        }
    }

    log.Header("Copying files...");
    for (int row = table.ComponentCount + 1; row <= table.FileCount; ++row) {
        const fs::path target = fs::path(context.InstallPath) / table.InstalledNames[row];
        if (!CopyReplacing(fs::path(context.SourceFolder) / table.SourceNames[row], target)) {
            log.Item("  - " + table.InstalledNames[row] +
                     " : ERROR, existing file probably in use");
            return Fail(host, InstallOutcome::CopyFailed, kCopyErrorMessage);
        }
        if (table.InstalledNames[row] == context.ProgramFileName ||
            table.InstalledNames[row] == context.UninstallFileName) {
            MakeRunnable(target);
        }
    }
    log.Done();

    log.Header("Creating required shortcuts (if any)...");
    host.CreateShortcuts(context);
    log.Done();

    log.Header("Copying skins...");
    const int skinCount = CopySkins(context, "*.os0", 'k');
    CopySkins(context, "*.bm0", 'p');
    log.Item("  - " + std::to_string(skinCount) + " skins found");

    log.Header("INSTALLATION COMPLETE");
    host.EnableFinish();

    WriteUninstallList(context);
    return InstallOutcome::Complete;
}

}  // namespace ostrel

/*
 * Installs without windows: it reads the options, checks the folder and passes a console host to
 * the same RunInstallation that the wizard uses. Whatever the wizard would ask is settled
 * beforehand by the options, with --force standing for consent both to a foreign folder and to
 * replacing files. Usage errors and an unaccepted foreign folder return before the engine starts;
 * otherwise its outcome becomes the exit status.
 */
#include "wizard/silent_install.h"

#include <QStandardPaths>
#include <csignal>
#include <iostream>

#include "account/account_folders.h"
#include "common/text_file.h"
#include "engine/file_operations.h"
#include "engine/run_installation.h"
#include "engine/shortcuts.h"
#include "wizard/setup_pages.h"

namespace ostrel {
namespace {

constexpr const char* kUsage =
    "usage: Install [--silent [--path DIR] [--no-desktop] [--startup] [--no-menu] [--force]]\n";

// Answers the engine's questions from the stored options, so a run never waits for input. The two
// calls that concern the Finish button do nothing, as there is no button.
class ConsoleHost : public InstallHost {
  public:
    ConsoleHost(ShortcutChoices choices, bool force) : choices_(choices), force_(force) {}
    // Flushed after each piece, so the log can be followed as it grows even when the output goes
    // to a pipe or a file.
    void AppendLog(std::string_view piece) override { std::cout << piece << std::flush; }
    void SetFinishCaption(std::string_view) override {}
    void EnableFinish() override {}
    void ShowError(std::string_view text, std::string_view) override { std::cerr << text << '\n'; }
    ShortcutChoices ChosenShortcuts() override { return choices_; }
    std::optional<SpecialFolders> ShortcutFolders() override {
        return ThisAccountsSpecialFolders();
    }
    // Without --force the files are kept, and logged, and the installation fails.
    bool AskReplaceExisting(const std::vector<std::string>&) override { return force_; }
    AccountFolders Account() override { return ThisAccountsFolders(); }

  private:
    ShortcutChoices choices_;
    bool force_;
};

}  // namespace

// Compares whole arguments, so "--silent" may stand at any position, but "--silent=1" doesn't
// count.
bool WantsSilentInstall(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument == "--silent") {
            return true;
        }
    }
    return false;
}

int RunSilentInstall(const std::vector<std::string>& arguments, ComponentRegistrar& registrar) {
    std::string path = DefaultInstallPath();
    // Starts from the defaults of ShortcutChoices; each option can only move its own shortcut one
    // way, and repeating it changes nothing.
    ShortcutChoices choices;
    bool force = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // Accepted without effect, since the mode is already chosen; without this branch it would
        // be reported as unknown.
        if (argument == "--silent") {
        } else if (argument == "--path" && i + 1 < arguments.size()) {
            // Steps over the value so that it isn't read as an option itself. When --path is the
            // last argument there is no value, and it falls through to the usage error. If a path
            // is given twice, the later one counts.
            path = arguments[++i];
        } else if (argument.rfind("--path=", 0) == 0) {
            // "--path=" has 7 characters, so "--path=/opt/x" yields "/opt/x"; a bare "--path="
            // yields an empty path, which is turned down after the loop.
            path = argument.substr(7);
        } else if (argument == "--no-desktop") {
            choices.Desktop = false;
        } else if (argument == "--startup") {
            choices.Startup = true;
        } else if (argument == "--no-menu") {
            choices.StartMenu = false;
        } else if (argument == "--force") {
            force = true;
        } else {
            std::cerr << "Install: unknown argument " << argument << '\n' << kUsage;
            return kSilentUsage;
        }
    }
    if (path.empty()) {
        std::cerr << "Install: the installation folder is empty\n" << kUsage;
        return kSilentUsage;
    }
    const std::string installPath = NormalizeInstallPath(path);
    if (HasControlCharacter(path) || HasControlCharacter(installPath)) {
        std::cerr << "Install: the installation folder holds a line break or another control "
                     "character\n"
                  << kUsage;
        return kSilentUsage;
    }

    // A reader that goes away early (Install --silent | head) must not end the installation
    // half-way; the log is then simply no longer written.
    std::signal(SIGPIPE, SIG_IGN);

    InstallContext context =
        MakeInstallContext(RunningProgramFolder(), installPath, DefaultSystemFolder());
    // With --force the folder isn't examined at all; without it, a foreign folder ends the run
    // here, before the engine is called.
    if (!force && IsForeignNonEmptyFolder(context.InstallPath, context.ProductName)) {
        std::cerr << "   The folder " << context.InstallPath
                  << " already holds other files.   \n"
                     "   Uninstall would remove them together with "
                  << context.ProductName
                  << ".   \n"
                     "   Use --force to install there all the same.   \n";
        return kSilentCopyFailed;
    }
    ConsoleHost host(choices, force);
    const InstallOutcome outcome = RunInstallation(context, host, registrar);
    std::cout << "\r\n" << std::flush;
    // Has no default branch, so a compiler can warn when an outcome is added but not handled here.
    switch (outcome) {
        case InstallOutcome::Complete:
            return kSilentComplete;
        case InstallOutcome::FilesMissing:
            return kSilentFilesMissing;
        // This status and the one for missing files are both 1, so a calling script can't tell
        // them apart by number; only the output does.
        case InstallOutcome::Refused:
            return kSilentRefused;
        case InstallOutcome::CopyFailed:
        case InstallOutcome::ExistingFilesKept:
        case InstallOutcome::NotRecordable:
            return kSilentCopyFailed;
    }
    // Reached only by a value outside the listed outcomes, and counts it as a failure.
    return kSilentCopyFailed;
}

}  // namespace ostrel

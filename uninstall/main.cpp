// Uninstall: without arguments, copies itself into a private temporary folder and starts the
// copy with the path of the uninstall list beside it; with that path, asks and removes.
// --silent does the same without windows. Exit status: 0 removed completely, 1 nothing removed,
// 2 removed in part (what stays is in the log).

#include <QApplication>
#include <QStandardPaths>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>
#include <vector>

#include "account/account_folders.h"
#include "common/process_start.h"
#include "common/standard_options.h"
#include "engine/shortcuts.h"
#include "removal/run_removal.h"
#include "removal/uninstall_stages.h"
#include "window/log_window.h"

namespace {

using namespace ostrel;

constexpr const char* kUsage =
    "usage: Uninstall [--silent]\n"
    "       Uninstall [--help | --version]\n"
    "Removes Ostrel from the folder this program was installed in, as \"uninstall.dat\" beside\n"
    "it lists: its shortcuts, its program group and the installation folder. The removal runs\n"
    "from a temporary copy of this program, which is given the list's path.\n"
    "\n"
    "Options:\n"
    "  --silent   remove without windows, the log on standard output\n"
    "  --help     this text\n"
    "  --version  the program's name and version\n";

class ConsoleRemovalHost : public RemovalHost {
  public:
    void AppendLogLine(std::string_view line) override { std::cout << line << '\n' << std::flush; }
    bool ProcessEvents() override { return true; }
    bool WaitForFirstStage() override {
        std::this_thread::sleep_for(std::chrono::milliseconds(2000));
        return true;
    }
    void ShowError(std::string_view text, std::string_view) override { std::cerr << text << '\n'; }
    bool Confirm(std::string_view, std::string_view) override { return true; }
};

std::string Joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        text += (text.empty() ? "" : "; ") + part;
    }
    return text;
}

int RunFirstStage(int argc, char** argv, bool silent) {
    const UninstallState state = MakeUninstallState(RunningProgramPath());
    const std::string list = state.OwnListPath.string();
    const FirstStageStart started =
        StartTemporaryCopy(state.OwnProgramPath, [&](const std::filesystem::path& copy) {
            return silent ? RunAndWait(copy, {"--silent", list})
                          : ProgramEnd{StartDetachedQuietly(copy, {list}), 0};
        });
    if (started.Copy) {
        return started.ExitStatus;
    }
    const std::string problems = Joined(started.Problems);
    if (silent) {
        std::cerr << "Uninstall: no temporary copy of " << state.OwnProgramPath.string()
                  << " could be started: " << problems << '\n';
    } else {
        QApplication app(argc, argv);
        UninstallLogWindow window;
        window.ShowError(NoTemporaryCopyMessage(problems), kListMissingTitle);
    }
    return kNothingRemovedStatus;
}

int RunSecondStageSilently(const std::string& listPath) {
    ConsoleRemovalHost host;
    return ExitStatusOf(RunSecondStage(listPath, ThisAccountsFolders(), host));
}

int RunSecondStageInWindow(int argc, char** argv, const std::string& listPath) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Uninstall"));
    UninstallLogWindow window;
    const RemovalOutcome outcome = RunSecondStage(listPath, ThisAccountsFolders(), window);
    if (outcome.Ran && !window.closed()) {
        app.exec();  // until Close
    }
    return ExitStatusOf(outcome);
}

}  // namespace

int main(int argc, char** argv) {
    // Only the first argument can ask for them: the rest of the command line is the list
    // file's path, whatever it spells.
    if (argc > 1) {
        if (const auto status = AnswerStandardOption({argv[1]}, "Uninstall", kUsage)) {
            return *status;
        }
    }
    bool silent = false;
    std::string commandLine;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--silent") {
            silent = true;
        } else {
            // The whole rest of the command line is the list file's path.
            commandLine += (commandLine.empty() ? "" : " ") + argument;
        }
    }
    if (silent) {
        // A reader that goes away early (Uninstall --silent | head) must not stop the removal
        // half-way; the temporary copy inherits this.
        std::signal(SIGPIPE, SIG_IGN);
    }
    const bool canRun = silent || HasDisplay();
    if (commandLine.empty()) {
        return canRun ? RunFirstStage(argc, argv, silent) : RefuseWithoutDisplay("Uninstall");
    }
    const int status = silent   ? RunSecondStageSilently(commandLine)
                       : canRun ? RunSecondStageInWindow(argc, argv, commandLine)
                                : RefuseWithoutDisplay("Uninstall");
    // This process runs from the temporary copy; its file is no longer needed.
    RemoveTemporaryCopy(RunningProgramPath());
    return status;
}

// Install: the setup wizard of Ostrel, or with --silent the same installation without windows.

#include <QApplication>

#include "common/standard_options.h"
#include "engine/icon_registrar.h"
#include "engine/install_context.h"
#include "wizard/setup_wizard.h"
#include "wizard/silent_install.h"

namespace {

constexpr const char* kUsage =
    "usage: Install [--silent [--path DIR] [--no-desktop] [--startup] [--no-menu] [--force]]\n"
    "       Install [--help | --version]\n"
    "Installs Ostrel from the files of the folder it is started in: the setup wizard, or with\n"
    "--silent the same installation without windows, its log on standard output.\n"
    "\n"
    "Options:\n"
    "  --silent      install without windows\n"
    "  --path DIR    the installation folder (~/.local/opt/Ostrel, /opt/Ostrel for root)\n"
    "  --no-desktop  no shortcut on the desktop\n"
    "  --startup     start the calculator with the session\n"
    "  --no-menu     no program group in the applications menu\n"
    "  --force       install into a folder that holds other files\n"
    "  --help        this text\n"
    "  --version     the program's name and version\n";

}  // namespace

// Goes in a fixed order: the standard options first, then the silent installation, and the window
// system only for the wizard, so the first two need no display.
int main(int argc, char** argv) {
    const std::vector<std::string> arguments = ostrel::ArgumentsOf(argc, argv);
    if (const auto status = ostrel::AnswerStandardOption(arguments, "Install", kUsage)) {
        return *status;
    }
    // Used by both ways of installing, and declared before the wizard so that it outlives it.
    ostrel::IconThemeRegistrar registrar;
    if (ostrel::WantsSilentInstall(arguments)) {
        return ostrel::RunSilentInstall(arguments, registrar);
    }
    // Asked before QApplication is made, because its constructor ends the process when it finds no
    // display to connect to.
    if (!ostrel::HasDisplay()) {
        return ostrel::RefuseWithoutDisplay("Install");
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Install"));
    ostrel::SetupWizard wizard(
        ostrel::MakeInstallContext(ostrel::RunningProgramFolder(), ostrel::DefaultInstallPath(),
                                   ostrel::DefaultSystemFolder()),
        registrar, ostrel::SetupDialogs::MessageBoxes());
    // Queued, so that the quit waits for the event loop: a direct call from within start(), before
    // exec() runs, would have no effect and the program would stay open.
    QObject::connect(&wizard, &ostrel::SetupWizard::setupEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    wizard.start();
    return app.exec();
}

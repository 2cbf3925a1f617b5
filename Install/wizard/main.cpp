// Install: the setup wizard of Ostrel, or with --silent the same installation without windows.

#include <QApplication>

#include "engine/icon_registrar.h"
#include "engine/install_context.h"
#include "wizard/setup_wizard.h"
#include "wizard/silent_install.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    ostrel::IconThemeRegistrar registrar;
    if (ostrel::WantsSilentInstall(arguments)) {
        return ostrel::RunSilentInstall(arguments, registrar);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Install"));
    ostrel::SetupWizard wizard(
        ostrel::MakeInstallContext(ostrel::RunningProgramFolder(), ostrel::DefaultInstallPath(),
                                   ostrel::DefaultSystemFolder()),
        registrar, ostrel::SetupDialogs::MessageBoxes());
    QObject::connect(&wizard, &ostrel::SetupWizard::setupEnded, &app, &QApplication::quit,
                     Qt::QueuedConnection);
    wizard.start();
    return app.exec();
}

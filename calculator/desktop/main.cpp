/*
 * Starts the calculator unless one is already running, connects the events that show, save or end
 * it from outside, and then runs the event loop.
 */
#include <QDir>

#include "ostrel_application.h"
#include "ostrel_program.h"
#include "settings_location.h"
#include "single_instance.h"
#include "termination_signals.h"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    OstrelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    // Hiding every window must leave the program running.
    QApplication::setQuitOnLastWindowClosed(false);

    SingleInstance instance(SingleInstance::DefaultSocketPath());
    // Asked before the program object is made, so a second start shows the running calculator and
    // leaves without touching the settings.
    if (instance.AskRunningToShow()) {
        return 0;
    }

    OstrelProgram::Options options;
    options.ProgramFolder = QCoreApplication::applicationDirPath();
    options.UserSettingsFolder = UserSettingsFolder();
    OstrelProgram program(options);
    // Set before Start; RouteKeyPress returns false while there is no calculator.
    app.SetKeyHook([&program](QWidget* receiver, QKeyEvent* event) {
        return program.RouteKeyPress(receiver, event);
    });
    program.Start();
    // Ended by the session or the system rather than by the user: the settings are written all
    // the same, without asking.
    TerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TerminationSignals::terminationRequested, &program,
                     [&program] { program.EndProgramNow(); });
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &program,
                     [&program] { program.WriteSettings(); });
    QObject::connect(&instance, &SingleInstance::showRequested, &program,
                     [&program] { program.ShowAllWindows(); });
    instance.Listen();
    return app.exec();
}

#include <QDir>
#include <QFile>
#include <QStringList>
#include <cstdio>

#include "app/ostrel_application.h"
#include "app/ostrel_program.h"
#include "app/single_instance.h"
#include "app/system_layout.h"
#include "app/termination_signals.h"
#include "common/standard_options.h"
#include "common/system_installation.h"
#include "settings/settings_location.h"

namespace {

constexpr const char* kUsage =
    "usage: Ostrel [--help | --version]\n"
    "Starts the Ostrel calculator, a keyboard-driven RPN calculator that lives in the\n"
    "notification area, or brings back the one already running.\n"
    "\n"
    "Options:\n"
    "  --help     this text\n"
    "  --version  the program's name and version\n";

}  // namespace

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    if (const auto status =
            ostrel::AnswerStandardOption(ostrel::ArgumentsOf(argc, argv), "Ostrel", kUsage)) {
        return *status;
    }
    if (!ostrel::HasDisplay()) {
        return ostrel::RefuseWithoutDisplay("Ostrel");
    }
    OstrelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setQuitOnLastWindowClosed(false);

    // Claimed before the slow start, so that starts at the same moment leave one calculator.
    QStringList notes;
    const QString socketPath = SingleInstance::DefaultSocketPath(&notes);
    for (const QString& note : notes) {
        std::fprintf(stderr, "Ostrel: %s\n", note.toLocal8Bit().constData());
    }
    SingleInstance instance(socketPath);
    const SingleInstance::Claim claim =
        socketPath.isEmpty() ? SingleInstance::Claim::Untrusted : instance.ClaimOrShowRunning();
    switch (claim) {
        case SingleInstance::Claim::Claimed:
            break;
        case SingleInstance::Claim::Untrusted:
            std::fprintf(stderr,
                         socketPath.isEmpty()
                             ? "Ostrel: runs without looking for a calculator already running\n"
                             : "Ostrel: %s.lock is not this user's own file; runs without looking "
                               "for a calculator already running\n",
                         socketPath.toLocal8Bit().constData());
            break;
        case SingleInstance::Claim::Shown:
            return 0;
        case SingleInstance::Claim::Unanswered:
            std::fputs("Ostrel: the calculator already running does not answer\n", stderr);
            return 0;
    }

    OstrelProgram::Options options;
    options.ProgramFolder = QCoreApplication::applicationDirPath();
    options.UserSettingsFolder = UserSettingsFolder();
    if (ostrel::IsSystemProgramFolder(QFile::encodeName(options.ProgramFolder).toStdString())) {
        UseSystemLayout(options, SystemDataFolder(), UserDataFolder());
    }
    OstrelProgram program(options);
    // Starts made while this one was starting are answered once it is up.
    QObject::connect(&instance, &SingleInstance::showRequested, &program,
                     [&program] { program.ShowAllWindows(); });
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
    return app.exec();
}

// The calculator as the program runs it, with its pickers opened and closed by lines on the
// standard input ("decimal", "angle"): the Wayland system test has no input device to click the
// zones with, yet must see where the compositor puts the pickers.
#include <unistd.h>
#include <QApplication>
#include <QSocketNotifier>
#include <cstdio>

#include "app/ostrel_application.h"
#include "app/ostrel_program.h"

int main(int argc, char** argv) {
    using namespace ostrel::desktop;
    OstrelApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ostrel"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 2) {
        std::fputs("usage: ostrel_picker_driver PROGRAM-FOLDER\n", stderr);
        return 2;
    }
    OstrelProgram::Options options;
    options.ProgramFolder = QString::fromLocal8Bit(argv[1]);
    options.UserSettingsFolder = options.ProgramFolder;
    options.UseTray = false;
    OstrelProgram program(options);
    program.Start();

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QByteArray pending;
    QObject::connect(&input, &QSocketNotifier::activated, &program, [&] {
        char buffer[64];
        const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (got <= 0) {
            QCoreApplication::quit();
            return;
        }
        pending.append(buffer, got);
        for (qsizetype end = pending.indexOf('\n'); end >= 0; end = pending.indexOf('\n')) {
            const QByteArray line = pending.left(end).trimmed();
            pending.remove(0, end + 1);
            if (line == "decimal") {
                program.Windows().ToggleDecimalsPicker();
            } else if (line == "angle") {
                program.ToggleAnglePicker();
            }
        }
    });
    return app.exec();
}

// Vantu_1: steer the mobile with the arrows and the space bar, catch the green targets before
// the time bar runs out, and avoid the walls and the red objects.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <filesystem>

#include "game_program.h"
#include "look.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantu_1"));
    QApplication::setQuitOnLastWindowClosed(false);  // pages are hidden and shown in turn
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/game/mobile.png")));
    vantu::look::InstallFontSubstitutes();

    const std::filesystem::path folder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    vantu::GameProgram program(folder, vantu::UserProfileFolder());
    program.start();
    return QApplication::exec();
}

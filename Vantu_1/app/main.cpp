// Vantu_1: steer the mobile with the arrows and the space bar, catch the green targets before
// the time bar runs out, and avoid the walls and the red objects.

#include <QApplication>
#include <QFile>
#include <QIcon>
#include <filesystem>

#include "common/standard_options.h"
#include "common/system_installation.h"
#include "game_program.h"
#include "look.h"

namespace {

constexpr const char* kUsage =
    "usage: Vantu_1 [--help | --version]\n"
    "Starts Vantu_1, a small arcade game in French: steer the mobile with the arrow keys and\n"
    "the space bar, catch the green targets before the time bar runs out.\n"
    "\n"
    "Options:\n"
    "  --help     this text\n"
    "  --version  the program's name and version\n";

}  // namespace

int main(int argc, char** argv) {
    if (const auto status =
            ostrel::AnswerStandardOption(ostrel::ArgumentsOf(argc, argv), "Vantu_1", kUsage)) {
        return *status;
    }
    if (!ostrel::HasDisplay()) {
        return ostrel::RefuseWithoutDisplay("Vantu_1");
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantu_1"));
    QApplication::setQuitOnLastWindowClosed(false);  // pages are hidden and shown in turn
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/game/mobile.png")));
    vantu::look::InstallFontSubstitutes();

    const std::filesystem::path folder =
        QFile::encodeName(QCoreApplication::applicationDirPath()).toStdString();
    const std::filesystem::path userFolder = vantu::UserProfileFolder();
    // Installed system-wide, nothing is kept beside the program: the profile lives in the
    // player's folder alone.
    const bool systemInstalled = ostrel::IsSystemProgramFolder(folder);
    vantu::GameProgram program(systemInstalled ? userFolder : folder, userFolder);
    program.start();
    return QApplication::exec();
}

/*
 * Starts the whole calculator on folders that the system itself refuses to write, and checks where
 * the settings are read, where they are saved and what is said when neither place will take them.
 * The folders come from environment variables, so a plain run without them skips the tests.
 * Quitting is what makes the program save, so the files and notices are looked at after
 * QuitProgram has returned.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QUrl>
#include <string>
#include <vector>

#include "app/ostrel_program.h"
#include "common/text_file.h"
#include "settings/settings_location.h"
#include "test_folder.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

// A file that cannot be opened gives the same empty result as an empty file, so a caller has to
// rule that out before comparing two results.
QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A calculator without a tray whose quitting is counted in `ends` instead of ending the tests.
OstrelProgram::Options QuietOptions(const QString& programFolder, const QString& userFolder,
                                    int& ends) {
    OstrelProgram::Options options;
    options.ProgramFolder = programFolder;
    options.UserSettingsFolder = userFolder;
    options.UseTray = false;
    options.ConfirmQuit = [] { return true; };
    // The counter is held by reference: it must outlive every program built from these options or
    // from a copy of them.
    options.EndProgram = [&ends] { ++ends; };
    options.OpenUrl = [](const QUrl&, const std::function<void()>&) {};
    return options;
}

// A program folder that really refuses writes: a read-only mount made by
// sandbox/run_with_read_only_folder.sh, which holds the settings shipped with the program.
TEST(ReadOnlyProgramFolderTest, SettingsAreReadBesideTheProgramAndWrittenInTheUserFolder) {
    const QString programFolder = qEnvironmentVariable("OSTREL_READ_ONLY_PROGRAM_FOLDER");
    if (programFolder.isEmpty()) {
        GTEST_SKIP() << "needs the read-only folder of sandbox/run_with_read_only_folder.sh";
    }
    const QString shipped = QDir(programFolder).filePath(QStringLiteral("ostrel.ini"));
    // Opening for writing would create the file, so the attempt itself shows whether the mount
    // refuses writes, which permission bits alone would not prove.
    QFile probe(QDir(programFolder).filePath(QStringLiteral("probe")));
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly)) << "the program folder can be written";
    const QByteArray shippedBefore = Contents(shipped);
    // Without this check an unreadable file would compare equal to itself at the end, empty before
    // and empty after.
    ASSERT_FALSE(shippedBefore.isEmpty());

    const TestFolder home;
    const QString userFolder = QString::fromStdString(home.FilePath("Ostrel"));
    const QString userFile = QDir(userFolder).filePath(QStringLiteral("ostrel.ini"));
    const SettingsLocation location = FindSettingsLocation(programFolder, userFolder);
    // The two paths differ on this first run because the user's folder holds no settings yet.
    EXPECT_EQ(location.ReadPath, shipped);
    EXPECT_EQ(location.WritePath, userFile);

    int ends = 0;
    const OstrelProgram::Options options = QuietOptions(programFolder, userFolder, ends);
    {
        // The inner scope destroys this program before its file is read back and a second one is
        // started.
        OstrelProgram program(options);
        program.Start();
        EXPECT_EQ(program.Port().Calculator().Settings().Decimals, 7)
            << "read from beside the program";
        // The move gives the saved file a value that the test can recognise: x = 30 has to come
        // back as "WindowPositionX= 30".
        program.Windows().Main()->move(30, 20);
        program.QuitProgram();
        ASSERT_EQ(ends, 1);
    }
    EXPECT_EQ(Contents(shipped), shippedBefore);
    const std::vector<std::string> written =
        ReadTextLines(userFile.toStdString(), kSmallTextFileBound)
            .value_or(std::vector<std::string>{});
    // An unreadable file has become an empty list, so this must stop the test before the lines are
    // indexed.
    ASSERT_EQ(written.size(), 15u) << "the user's copy is written";
    EXPECT_EQ(written[0], "WindowPositionX= 30");
    EXPECT_EQ(written[6], "Decimals= 7");

    // From now on the user's copy is the one read.
    ASSERT_TRUE(WriteTextLinesCrLf(userFile.toStdString(), {"Decimals= 4", "ConfirmQuit= 0"}));
    // The value 4 differs from the shipped 7, so it tells which of the two files was read.
    OstrelProgram next(options);
    next.Start();
    EXPECT_EQ(next.Port().Calculator().Settings().Decimals, 4);
}

// Both the program folder and the configuration folder refuse writes: the message tells why the
// first place failed, not that the folder the second place needed is missing.
TEST(ReadOnlyProgramFolderTest, ASaveNowhereTellsTheFirstFailure) {
    const QString programFolder = qEnvironmentVariable("OSTREL_READ_ONLY_PROGRAM_FOLDER");
    const QString configFolder = qEnvironmentVariable("OSTREL_READ_ONLY_CONFIG_FOLDER");
    if (programFolder.isEmpty() || configFolder.isEmpty()) {
        GTEST_SKIP() << "needs the read-only folders of sandbox/run_with_read_only_folder.sh";
    }
    const QString userFolder = QDir(configFolder).filePath(QStringLiteral("Ostrel"));
    // A folder that could be made here would let the save succeed, and no notice would come.
    ASSERT_FALSE(QDir().mkpath(userFolder)) << "the configuration folder can be written";
    QStringList notices;
    int ends = 0;
    OstrelProgram::Options options = QuietOptions(programFolder, userFolder, ends);
    options.TellSettingsNotice = [&notices](const QString& text) { notices.append(text); };
    OstrelProgram program(options);
    program.Start();
    program.QuitProgram();
    ASSERT_EQ(ends, 1);
    ASSERT_EQ(notices.size(), 1);
    const QString userFile = QDir(userFolder).filePath(QStringLiteral("ostrel.ini"));
    // The expected reason is the system's English error text, so the test depends on the language
    // of those messages.
    EXPECT_TRUE(notices[0].contains(
        QStringLiteral("   %1: Read-only file system.   ").arg(QDir::toNativeSeparators(userFile))))
        << notices[0].toStdString();
    EXPECT_FALSE(notices[0].contains(QStringLiteral("No such file or directory")))
        << notices[0].toStdString();
}

}  // namespace
}  // namespace ostrel::desktop

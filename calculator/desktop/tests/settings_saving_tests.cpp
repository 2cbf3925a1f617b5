/*
 * Takes the calculator through starts and quits with settings files that are oddly encoded,
 * linked, left over, blocked or impossible to write. A test lays out its files before
 * StartProgram, because that is when they are read, and QuitProgram does the saving. The results
 * are then read from the disk and from the notices that the fixture collects, or from a real
 * message box in the last test.
 */
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

#include <QAbstractButton>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "program_fixture.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

// Saving and reading "ostrel.ini" when the disk, the folder or the file is not as expected.
class SettingsSavingTest : public ProgramTest {
  protected:
    QByteArray RawBytes(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    void WriteRaw(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // A failed ASSERT leaves this helper but not the test that called it, which carries on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QString UserFile() const {
        return QDir(ProgramFolder()).filePath(QStringLiteral("user/ostrel.ini"));
    }
};

TEST_F(SettingsSavingTest, AByteOrderMarkDoesNotHideTheFirstLine) {
    // If the mark stayed part of the first name, X would be lost while Y was still read, so both
    // are checked.
    WriteRaw(SettingsPath(), "\xEF\xBB\xBFWindowPositionX= 300\r\nWindowPositionY= 200\r\n");
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->pos(), QPoint(300, 200));
}

TEST_F(SettingsSavingTest, AFileInAnotherEncodingIsKeptAndTheUserTold) {
    // The length is given because the text holds zero bytes: 2 for the mark and 2 for each of 6
    // characters make 14. The literal is split before the 1 since "\01" would be read as a single
    // octal escape.
    const QByteArray utf16 = QByteArray(
        "\xFF\xFEW\0i\0n\0=\0 \0"
        "1\0",
        14);
    WriteRaw(SettingsPath(), utf16);
    StartProgram();
    // The unread file cannot supply this setting, so it is set directly to let the quit go ahead
    // without a question.
    program_->Settings().Program().ConfirmQuit = 0;
    program_->QuitProgram();
    const QString kept = SettingsPath() + QStringLiteral(".unread");
    EXPECT_EQ(RawBytes(kept), utf16);
    EXPECT_EQ(ReadLines(SettingsPath()).size(), 15u);
    ASSERT_EQ(notices_.size(), 1u);
    EXPECT_EQ(notices_[0], QStringLiteral("   %1 was not an Ostrel settings file and was not "
                                          "read;   \n   it has been kept as ostrel.ini.unread.   ")
                               .arg(SettingsPath()));
}

TEST_F(SettingsSavingTest, TheFileKeepsItsModeAndALinkToTheUsersOwnFileIsWrittenThrough) {
    QDir(ProgramFolder()).mkpath(QStringLiteral("dotfiles"));
    const QString target = QDir(ProgramFolder()).filePath(QStringLiteral("dotfiles/ostrel.ini"));
    WriteLines(target, {"ConfirmQuit= 0"});
    // A mode narrower than the usual default shows up a save that makes a new file without copying
    // the old mode.
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(target, SettingsPath()));
    StartProgram();
    program_->Windows().Main()->move(260, 120);
    program_->QuitProgram();
    // A save that renamed its new file over this path would replace the link and leave the target
    // with its old content.
    EXPECT_TRUE(QFileInfo(SettingsPath()).isSymLink());
    EXPECT_EQ(ReadLines(target).front(), "WindowPositionX= 260");
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &info), 0);
    // The mask drops the file type bits that stat returns along with the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0600u);
    EXPECT_TRUE(notices_.empty());
}

TEST_F(SettingsSavingTest, TemporariesLeftByAKilledSaveAreRemovedAtStart) {
    const QString stale =
        QDir(ProgramFolder()).filePath(QStringLiteral(".ostrel.ini.saving-Kq81xZ"));
    WriteRaw(stale, "WindowPositionX= 1\r\n");
    // The user's own files, named as no save of the calculator names its temporaries.
    const QStringList others{QStringLiteral(".ostrel.ini.bak"),
                             QStringLiteral(".ostrel.ini.backup")};
    for (const QString& other : others) {
        WriteRaw(QDir(ProgramFolder()).filePath(other), "mine");
    }
    // Nothing is saved in this test, so the removal has to come from the start alone.
    StartProgram();
    EXPECT_FALSE(QFile::exists(stale));
    for (const QString& other : others) {
        EXPECT_TRUE(QFile::exists(QDir(ProgramFolder()).filePath(other))) << other.toStdString();
    }
}

TEST_F(SettingsSavingTest, ASaveThatFailsBesideTheProgramGoesToTheUserFolder) {
    WriteLines(SettingsPath(), {"ConfirmQuit= 0"});
    StartProgram();
    // Something takes the file's place while the calculator runs.
    ASSERT_TRUE(QFile::remove(SettingsPath()));
    // A file cannot be renamed over a folder or opened for writing in its place, so the save here
    // fails although the folder around it is writable.
    ASSERT_TRUE(QDir(ProgramFolder()).mkdir(QStringLiteral("ostrel.ini")));
    program_->Windows().Main()->move(210, 90);
    program_->QuitProgram();
    EXPECT_EQ(ReadLines(UserFile()).front(), "WindowPositionX= 210");
    ASSERT_EQ(notices_.size(), 1u);
    // The reason in the brackets is left out of both checks; only the text around it is compared.
    EXPECT_TRUE(notices_[0].startsWith(
        QStringLiteral("   The settings could not be saved in %1 (").arg(SettingsPath())));
    EXPECT_TRUE(notices_[0].endsWith(
        QStringLiteral(");   \n   they are kept in %1 instead.   ").arg(UserFile())));
    program_.reset();
    // rmdir refuses a folder with anything in it, so this also shows that the failed save left
    // nothing inside.
    ASSERT_TRUE(QDir(ProgramFolder()).rmdir(QStringLiteral("ostrel.ini")));
    WriteLines(SettingsPath(), {"ConfirmQuit= 0", "WindowPositionX= 5"});
    // The user file is the newer one: it is what the next start reads.
    const timeval old[2] = {{1000000000, 0}, {1000000000, 0}};
    // The file beside the program was written last, so its time is set far back to make the user's
    // copy the newer one. The positions 5 and 210 then tell which was read.
    ASSERT_EQ(::utimes(QFile::encodeName(SettingsPath()).constData(), old), 0);
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->pos(), QPoint(210, 90));
}

TEST_F(SettingsSavingTest, AFullDiskIsToldOnceInABoxAtQuit) {
    useMessageBox_ = true;
    WriteLines(SettingsPath(), {"ConfirmQuit= 0"});
    StartProgram();
    QString text;
    QString title;
    int boxes = 0;
    // Queued before the quit, because QuitProgram blocks while the box is open; the box's own
    // event loop runs this and the click lets the quit go on.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        ++boxes;
        text = box->text();
        title = box->windowTitle();
        box->button(QMessageBox::Ok)->click();
    });
    {
        // A file size limit of one byte makes every write fail, as a full disk would.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Going over the limit raises SIGXFSZ, which by default ends the process. With the signal
        // ignored, the write fails with EFBIG instead.
        rlimit old{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
        rlimit tiny = old;
        // Just the soft limit is lowered: a process without privileges could not raise the hard
        // one again.
        tiny.rlim_cur = 1;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tiny), 0);
        program_->QuitProgram();
        ::setrlimit(RLIMIT_FSIZE, &old);
        // The handler comes back after the limit, so no write can meet the limit with the default
        // action in force.
        std::signal(SIGXFSZ, oldHandler);
    }
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(title, "Ostrel");
    const QString reason = QString::fromLocal8Bit(std::strerror(EFBIG));
    // Both places fail for the same reason, so %2 stands twice, yet a single box tells of both.
    EXPECT_EQ(text, QStringLiteral("   The settings could not be saved:   \n"
                                   "   %1: %2.   \n   %3: %2.   \n"
                                   "   The changes made in this session are lost.   ")
                        .arg(SettingsPath(), reason, UserFile()));
    // The earlier settings are still whole: a save that fails must not have emptied the file
    // first.
    EXPECT_EQ(ReadLines(SettingsPath()), std::vector<std::string>{"ConfirmQuit= 0"});
}

}  // namespace
}  // namespace ostrel::desktop

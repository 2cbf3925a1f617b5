// The calculator installed system-wide: nothing written beside the program even where that
// folder can be written (as root can), the user's skins read beside the shipped ones.
#include <QListWidgetItem>
#include <QPushButton>

#include "app/system_layout.h"
#include "program_fixture.h"
#include "windows/functions_window.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

// Keeps the shared folder, the user's data folder and the user's settings apart from the program's
// own folder, all but the last under folder_, so that a test can tell which place a value came
// from. Tests write their files first and then call StartProgram.
class SystemLayoutTest : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        QDir(SharedFolder()).mkpath(QStringLiteral("skins"));
        QDir(UserDataFolder()).mkpath(QStringLiteral("skins"));
        // The lambda is stored here and applied to the options later, so it has to be set before a
        // test starts the program.
        adjustOptions_ = [this](OstrelProgram::Options& options) {
            UseSystemLayout(options, SharedFolder(), UserDataFolder());
        };
    }

    QString SharedFolder() const { return QString::fromStdString(folder_.FilePath("share")); }
    QString UserDataFolder() const { return QString::fromStdString(folder_.FilePath("data")); }
    QString UserSettingsPath() const {
        return QString::fromStdString(folder_.FilePath("user/ostrel.ini"));
    }

    // A skin of one colour and size in a skins folder: its description and its bitmap.
    void WriteSkin(const QString& skinsFolder, const QString& stem, QSize size, QColor colour,
                   bool withBitmap = true) {
        // The description names its bitmap without a folder, which leaves open where the picture
        // is found. With withBitmap false that name stays but no picture is written, and size and
        // colour go unused.
        WriteLines(QDir(skinsFolder).filePath(stem + ".osk"),
                   {"bitmap_file=" + stem.toStdString() + ".bmp"});
        if (withBitmap) {
            QImage image(size, QImage::Format_RGB888);
            image.fill(colour);
            // A failed save returns from this helper only; the calling test is marked failed but
            // carries on.
            ASSERT_TRUE(image.save(QDir(skinsFolder).filePath(stem + ".bmp"), "BMP"));
        }
    }
    QString SharedSkins() const { return QDir(SharedFolder()).filePath(QStringLiteral("skins")); }
    QString UserSkins() const { return QDir(UserDataFolder()).filePath(QStringLiteral("skins")); }

    // Needs a started program with the functions window closed: the first toggle opens it to read
    // the list, the second closes it again, so later steps find it as it was.
    QStringList ListedSkins() {
        program_->Windows().ToggleFunctionsWindow();
        QStringList names;
        QuietList* list = program_->Windows().Functions()->SkinList();
        for (int row = 0; row < list->count(); ++row) {
            names << list->item(row)->text();
        }
        program_->Windows().ToggleFunctionsWindow();
        return names;
    }
};

TEST_F(SystemLayoutTest, SettingsAreReadAndWrittenInTheUserFolderOnly) {
    // A settings file beside the program is neither read nor replaced, and none is made there
    // although the folder can be written.
    WriteLines(SettingsPath(), {"ConfirmQuit= 0", "Transparency= 90"});
    StartProgram();
    // 255 instead of the 90 written above shows that the file beside the program was not read.
    EXPECT_EQ(program_->Settings().Program().Transparency, 255);
    program_->Settings().Program().ConfirmQuit = 0;
    // A recognisable position, looked for in the saved file and again after the restart.
    program_->Windows().Main()->move(120, 80);
    program_->QuitProgram();
    EXPECT_EQ(program_->Settings().WritePath(), UserSettingsPath());
    const std::vector<std::string> userLines = ReadLines(UserSettingsPath());
    ASSERT_FALSE(userLines.empty());
    EXPECT_EQ(userLines.front(), "WindowPositionX= 120");
    EXPECT_EQ(ReadLines(SettingsPath()),
              (std::vector<std::string>{"ConfirmQuit= 0", "Transparency= 90"}));
    // Catches any additional file made beside the program, which comparing the old file's lines
    // would miss.
    EXPECT_EQ(QDir(ProgramFolder()).entryList(QDir::Files), QStringList{"ostrel.ini"});

    // The first program is destroyed before the second starts. With the file beside the program
    // gone, the position 120, 80 can come only from the user's settings, and a settings file made
    // there again would show in the last check.
    program_.reset();
    QFile::remove(SettingsPath());
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->pos(), QPoint(120, 80));
    program_->QuitProgram();
    EXPECT_TRUE(QDir(ProgramFolder()).entryList(QDir::Files).isEmpty());
}

TEST_F(SystemLayoutTest, TheUsersSkinsAreListedBesideTheShippedOnesAndWinOnTheSameName) {
    WriteSkin(SharedSkins(), "lagoon", QSize(100, 80), Qt::darkCyan);
    WriteSkin(SharedSkins(), "amber", QSize(90, 70), Qt::darkYellow);
    WriteSkin(UserSkins(), "Lagoon2", QSize(60, 60), Qt::darkGreen);
    WriteSkin(UserSkins(), "lagoon", QSize(120, 90), Qt::darkRed);
    // Beside the program is not a skins folder of an installed calculator.
    WriteSkin(SkinsFolder(), "beside", QSize(50, 50), Qt::black);
    StartProgram();
    // One "lagoon.osk" stands for both folders' copies, and "beside.osk" is absent. The order
    // ignores case: by character code "Lagoon2" would come before "amber".
    EXPECT_EQ(ListedSkins(), (QStringList{"amber.osk", "lagoon.osk", "Lagoon2.osk"}));

    ChooseSkin("lagoon.osk");
    // The window takes the bitmap's size, so the size tells the copies apart: 120 by 90 is the
    // user's, 100 by 80 the shared one.
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(120, 90));
    EXPECT_EQ(QString::fromStdString(program_->Settings().Program().SkinFile),
              QDir(UserSkins()).filePath(QStringLiteral("lagoon.osk")));
    ChooseSkin("amber.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(90, 70));
}

TEST_F(SystemLayoutTest, AUsersCopyOfAShippedDescriptionKeepsTheShippedPicture) {
    WriteSkin(SharedSkins(), "cherry", QSize(100, 80), Qt::darkMagenta);
    // Only the description is written, so the size 0 by 0 never reaches an image; the 100 by 80
    // expected below must come from the shared bitmap.
    WriteSkin(UserSkins(), "cherry", QSize(0, 0), Qt::black, false);
    StartProgram();
    ChooseSkin("cherry.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(100, 80));
}

TEST_F(SystemLayoutTest, HelpOpensTheShippedManual) {
    StartProgram();
    program_->Windows().ToggleFunctionsWindow();
    program_->Windows().Functions()->HelpButton()->click();
    // Has to stop the test when nothing was opened, because front() on an empty container is
    // undefined.
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_.front(),
              QUrl::fromLocalFile(QDir(SharedFolder()).filePath(QStringLiteral("Ostrel.pdf"))));
}

}  // namespace
}  // namespace ostrel::desktop

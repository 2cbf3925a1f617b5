/*
 * Drives the install wizard through simulated clicks and key presses, then checks its widgets, its
 * context and the files left on disk. Each fixture test works in a temporary folder, with HOME and
 * two XDG variables pointing into it. SetUp makes the folders, WritePayload can fill the source
 * folder, and MakeWizard then builds and starts the wizard. Callbacks stand in for message boxes:
 * they record each question or error in the fixture and give a preset answer, so no modal box
 * stops a run. The answer has to be set before the click that leads to the question.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "engine/file_operations.h"
#include "install_test_support.h"
#include "wizard/setup_wizard.h"
#include "wizard/twips.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

struct Question {
    QString text, title;
    QMessageBox::Icon icon;
};

// A wizard over a payload folder and a home folder of its own, with answered message boxes.
class SetupWizardTest : public ::testing::Test {
  protected:
    // The variables are set before MakeWizard, so the wizard sees them from its construction on.
    // They belong to the whole process and outlast the test; the next SetUp overwrites them, which
    // the last argument 1 allows.
    void SetUp() override {
        home_ = temp_.path() / "home";
        source_ = temp_.path() / "medium";
        fs::create_directories(home_ / "Desktop");
        // The folder that holds the installation folder (for root, not the default one).
        fs::create_directories(home_ / ".local/opt");
        fs::create_directories(source_);
        ::setenv("HOME", home_.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (home_ / ".local/share").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (home_ / ".config").c_str(), 1);
    }

    // Each of the six files holds its own name as content.
    // BlankPathKeepsTheFolderPageAndTouchesNothing counts on the number six, so a file added here
    // changes that test too.
    void WritePayload() {
        for (const char* name :
             {"ostrel.png", "Ostr0.dat", "Ostrel.pdf", "Ostr1.dat", "uninst.dat", "a.os0"}) {
            WriteFile(source_ / name, name);
        }
    }

    // May be called more than once in a test: the assignment to wizard_ destroys the previous
    // wizard, while questions_, errors_, answer_ and ended_ keep their values until the test
    // changes them.
    void MakeWizard() {
        SetupDialogs dialogs;
        // answer_ is read when the question comes, not when the wizard is made, so a test can
        // switch it between two clicks on the same wizard.
        dialogs.AskYesNo = [this](QWidget*, const QString& text, const QString& title,
                                  QMessageBox::Icon icon) {
            questions_.push_back({text, title, icon});
            return answer_;
        };
        // Title and text are joined by a bar so that one string comparison covers both, as in
        // "Install error|    Some files are missing - see log    ".
        dialogs.ShowError = [this](QWidget*, const QString& text, const QString& title) {
            errors_.push_back(title + "|" + text);
        };
        wizard_ = std::make_unique<SetupWizard>(
            MakeInstallContext(source_.string(), (home_ / ".local/opt/Ostrel").string(),
                               (home_ / ".local/share/icons/hicolor/256x256/apps").string()),
            registrar_, dialogs);
        // Connected before start() so that no signal from the start routine on is missed.
        QObject::connect(wizard_.get(), &SetupWizard::setupEnded, [this] { ended_ = true; });
        wizard_->start();
    }

    // The event is delivered before the call returns, so the button's handlers have run when the
    // next line checks the result. A disabled button ignores the click.
    static void Click(QPushButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    TempFolder temp_;
    fs::path home_, source_;
    FakeRegistrar registrar_;
    std::unique_ptr<SetupWizard> wizard_;
    std::vector<Question> questions_;
    std::vector<QString> errors_;
    bool answer_ = true;
    bool ended_ = false;
};

TEST_F(SetupWizardTest, StartRoutineFillsEveryPage) {
    MakeWizard();
    const std::vector<WizardPage*> pages = {wizard_->aboutPage(), wizard_->folderPage(),
                                            wizard_->shortcutsPage(), wizard_->logPage(),
                                            wizard_->endPage()};
    for (WizardPage* page : pages) {
        EXPECT_EQ(page->windowTitle(), "Ostrel install");
        EXPECT_EQ(page->size(), QSize(399, 499));
        // The layout leaves 7 pixels throughout: the default button ends at 298 + 94 = 392 of 399
        // across and 459 + 33 = 492 of 499 down, and Cancel ends at 197 + 94 = 291, 7 before 298.
        EXPECT_EQ(page->defaultButton()->geometry(), QRect(298, 459, 94, 33));
        if (page->cancelButton() != nullptr) {
            EXPECT_EQ(page->cancelButton()->text(), "Cancel");
            EXPECT_EQ(page->cancelButton()->geometry(), QRect(197, 459, 94, 33));
        }
    }
    EXPECT_TRUE(wizard_->aboutPage()->isVisible());
    EXPECT_FALSE(wizard_->folderPage()->isVisible());
    EXPECT_EQ(wizard_->aboutPage()->findChild<QLabel*>("Label2")->text(), "Ostrel");
    EXPECT_EQ(wizard_->aboutPage()->findChild<QLabel*>("Label1")->text(),
              "This assistant will install");
    EXPECT_EQ(wizard_->shortcutsPage()->findChild<QGroupBox*>("Frame1")->title(), " Ostrel ");
    EXPECT_EQ(wizard_->folderPage()->pathBox()->text(),
              QString::fromStdString((home_ / ".local/opt/Ostrel").string()));
    EXPECT_TRUE(wizard_->shortcutsPage()->desktopBox()->isChecked());
    EXPECT_FALSE(wizard_->shortcutsPage()->startupBox()->isChecked());
    EXPECT_TRUE(wizard_->shortcutsPage()->startMenuBox()->isChecked());
    EXPECT_EQ(wizard_->logPage()->defaultButton()->text(), "Next >");
    EXPECT_FALSE(wizard_->logPage()->defaultButton()->isEnabled());
    EXPECT_EQ(wizard_->endPage()->defaultButton()->text(), "Finish");
    // The list opens at the working folder of the process, while the path box already holds the
    // default installation folder.
    EXPECT_EQ(wizard_->folderPage()->chooser()->folders()->currentFolder(), QDir::currentPath());
}

TEST_F(SetupWizardTest, CancelAsksAndNoLeavesThePageAsItWas) {
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    ASSERT_TRUE(wizard_->folderPage()->isVisible());
    wizard_->folderPage()->pathBox()->setText("/somewhere/typed");

    answer_ = false;
    Click(wizard_->folderPage()->cancelButton());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text, "   Abort installation ?   ");
    EXPECT_EQ(questions_[0].title, "Please confirm");
    EXPECT_EQ(questions_[0].icon, QMessageBox::NoIcon);
    EXPECT_FALSE(ended_);
    EXPECT_TRUE(wizard_->folderPage()->isVisible());
    EXPECT_EQ(wizard_->folderPage()->pathBox()->text(), "/somewhere/typed");

    answer_ = true;
    wizard_->folderPage()->close();  // the window manager's close counts as Cancel
    // The second question shows that closing the window goes through the same confirmation; the
    // Yes then ends the wizard and hides the page.
    EXPECT_EQ(questions_.size(), 2u);
    EXPECT_TRUE(ended_);
    EXPECT_FALSE(wizard_->folderPage()->isVisible());
}

TEST_F(SetupWizardTest, ClickingAFolderPutsTheProductFolderUnderIt) {
    fs::create_directories(temp_.path() / "Tools");
    MakeWizard();
    FolderList* list = wizard_->folderPage()->chooser()->folders();
    ASSERT_TRUE(list->setCurrentFolder(QString::fromStdString(temp_.path().string())));
    // Finds the row by the path stored in its UserRole data, not by the shown text, and clicks the
    // middle of it. The click goes to the viewport because that widget receives an item view's
    // mouse events and visualItemRect uses its coordinates. A missing entry fails the test but
    // doesn't stop it.
    const auto clickEntry = [&](const QString& path) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->data(Qt::UserRole).toString() == path) {
                const QRect place = list->visualItemRect(list->item(row));
                QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, place.center());
                return;
            }
        }
        ADD_FAILURE() << "no entry " << path.toStdString();
    };
    // The root already ends in a slash, so plain joining would give "//Ostrel".
    clickEntry("/");
    EXPECT_EQ(wizard_->folderPage()->pathBox()->text(), "/Ostrel");
    EXPECT_EQ(wizard_->context().InstallPath, "/Ostrel");
    const QString tools = QString::fromStdString((temp_.path() / "Tools").string());
    clickEntry(tools);
    EXPECT_EQ(wizard_->folderPage()->pathBox()->text(), tools + "/Ostrel");
    EXPECT_EQ(wizard_->context().InstallPath, (tools + "/Ostrel").toStdString());

    // Opening a folder lists its subfolders under the chain of its parents.
    ASSERT_TRUE(list->setCurrentFolder(tools));
    EXPECT_EQ(list->currentItem()->data(Qt::UserRole).toString(), tools);
    EXPECT_EQ(list->item(0)->data(Qt::UserRole).toString(), "/");
}

TEST_F(SetupWizardTest, TheFolderListChoosesAndOpensFromTheKeyboard) {
    fs::create_directories(temp_.path() / "Tools");
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    FolderPage* page = wizard_->folderPage();
    ASSERT_TRUE(page->isVisible());
    FolderList* list = page->chooser()->folders();
    const QString top = QString::fromStdString(temp_.path().string());
    ASSERT_TRUE(list->setCurrentFolder(top));
    const QString typed = page->pathBox()->text();
    // Activation is asynchronous and setFocus takes effect only in an active window, so the test
    // waits, and stops here if the window never becomes active.
    page->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    list->setFocus();
    // Filling the list chose nothing; a key that moves the cursor chooses as a click does
    // (the subfolders: "home", "medium" and "Tools", the last).
    EXPECT_EQ(page->pathBox()->text(), typed);
    // Reaching Tools this way depends on an order that ignores case: by byte value its capital T
    // would come before "home".
    QTest::keyClick(list, Qt::Key_End);
    const QString tools = top + "/Tools";
    EXPECT_EQ(page->pathBox()->text(), tools + "/Ostrel");
    EXPECT_EQ(wizard_->context().InstallPath, (tools + "/Ostrel").toStdString());
    // Enter opens the folder, keeps it chosen and is not the page's Next.
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(list->currentFolder(), tools);
    EXPECT_EQ(page->pathBox()->text(), tools + "/Ostrel");
    EXPECT_TRUE(page->isVisible());
    EXPECT_FALSE(wizard_->shortcutsPage()->isVisible());
    // Space chooses the entry under the cursor again.
    page->pathBox()->setText(typed);
    QTest::keyClick(list, Qt::Key_Space);
    EXPECT_EQ(page->pathBox()->text(), tools + "/Ostrel");
}

TEST_F(SetupWizardTest, FolderRowsKeepTheirHeightWhenAFolderIsOpened) {
    fs::create_directories(temp_.path() / "Tools" / "Inner");
    MakeWizard();
    wizard_->folderPage()->show();
    FolderList* list = wizard_->folderPage()->chooser()->folders();
    ASSERT_TRUE(list->setCurrentFolder(QString::fromStdString(temp_.path().string())));
    // The expected height comes from the list's own font, so the comparison holds with other
    // fonts; only the limit of 22 pixels is fixed.
    const int rowHeight = FolderRowHeight(list->fontMetrics());
    EXPECT_LE(rowHeight, 22);
    EXPECT_EQ(list->visualItemRect(list->item(0)).height(), rowHeight);
    ASSERT_TRUE(list->setCurrentFolder(QString::fromStdString((temp_.path() / "Tools").string())));
    for (int row = 0; row < list->count(); ++row) {
        EXPECT_EQ(list->visualItemRect(list->item(row)).height(), rowHeight) << row;
    }
    EXPECT_EQ(list->iconSize(), QSize(16, 16));
}

TEST_F(SetupWizardTest, FullRunInstallsAndEndsOnTheEndPage) {
    WritePayload();
    fs::create_directories(home_ / ".local/opt");
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    Click(wizard_->folderPage()->defaultButton());
    ASSERT_TRUE(wizard_->shortcutsPage()->isVisible());
    // Startup is off by default, and without this the autostart entry checked below wouldn't be
    // made.
    wizard_->shortcutsPage()->startupBox()->setChecked(true);
    // The whole installation runs within this click, so the log can be read right after it without
    // waiting.
    Click(wizard_->shortcutsPage()->defaultButton());

    ASSERT_TRUE(wizard_->logPage()->isVisible());
    const std::vector<std::string> lines = SplitCrLf(wizard_->logPage()->logText());
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[14], "  - 1 skins found");
    EXPECT_EQ(lines[16], "INSTALLATION COMPLETE");
    EXPECT_TRUE(errors_.empty());
    QPushButton* finish = wizard_->logPage()->defaultButton();
    EXPECT_TRUE(finish->isEnabled());
    EXPECT_EQ(finish->text(), "Next >");
    EXPECT_TRUE(fs::exists(home_ / ".local/opt/Ostrel/uninstall.dat"));
    EXPECT_TRUE(fs::exists(home_ / "Desktop/Ostrel.desktop"));
    EXPECT_TRUE(fs::exists(home_ / ".config/autostart/Ostrel.desktop"));
    EXPECT_EQ(FolderNames(home_ / ".local/share/applications/Ostrel").size(), 3u);

    Click(finish);
    EXPECT_TRUE(wizard_->endPage()->isVisible());
    EXPECT_FALSE(ended_);
    Click(wizard_->endPage()->defaultButton());
    EXPECT_TRUE(ended_);
}

TEST_F(SetupWizardTest, UsersOwnDesktopEntryIsReplacedOnlyWhenConfirmed) {
    WritePayload();
    fs::create_directories(home_ / ".local/opt");
    const fs::path entry = home_ / "Desktop/Ostrel.desktop";
    WriteFile(entry, "the user's own entry");
    // The refusal has to come first. It leaves the user's entry and no installation folder, so the
    // second round starts from the same state, which a confirmed run would have replaced.
    for (const bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        questions_.clear();
        errors_.clear();
        answer_ = confirm;
        MakeWizard();
        Click(wizard_->aboutPage()->defaultButton());
        Click(wizard_->folderPage()->defaultButton());
        Click(wizard_->shortcutsPage()->defaultButton());
        ASSERT_EQ(questions_.size(), 1u);
        EXPECT_EQ(questions_[0].text, "   These files were not made by Ostrel :   \r\n   " +
                                          QString::fromStdString(entry.string()) +
                                          "   \r\n   Replace them ?   ");
        EXPECT_EQ(questions_[0].icon, QMessageBox::Warning);
        QPushButton* finish = wizard_->logPage()->defaultButton();
        if (!confirm) {
            // A refusal counts as a failed run: an error is shown, the log page offers Finish
            // instead of Next, and no installation folder is left behind.
            EXPECT_EQ(errors_, std::vector<QString>{
                                   "Install error|    Existing files were kept - see log    "});
            EXPECT_EQ(finish->text(), "Finish");
            EXPECT_EQ(ReadFile(entry), "the user's own entry");
            EXPECT_FALSE(fs::exists(home_ / ".local/opt/Ostrel"));
        } else {
            EXPECT_TRUE(errors_.empty());
            EXPECT_EQ(finish->text(), "Next >");
            EXPECT_NE(ReadFile(entry).find("[Desktop Entry]"), std::string::npos);
        }
    }
}

TEST_F(SetupWizardTest, EveryStepOfTheLogFitsOnOneLineOfTheLogBox) {
    MakeWizard();
    auto* log = wizard_->logPage()->findChild<QPlainTextEdit*>("txtLog");
    ASSERT_NE(log, nullptr);
    // The text gets the inner width of the box less the document margin on both sides; with a
    // margin of 4 and an inner width of 300, 292 pixels remain.
    const int room = log->contentsRect().width() - 2 * int(log->document()->documentMargin());
    const QFontMetrics metrics(log->font());
    for (const char* line :
         {"Creating required shortcuts (if any)...  done", "Checking necessary files...  done",
          "  - 3 skins found", "Removing the files of this installation...  done"}) {
        EXPECT_LE(metrics.horizontalAdvance(QString::fromLatin1(line)), room) << line;
    }
}

TEST_F(SetupWizardTest, FailedRunEndsFromTheLogPage) {
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    Click(wizard_->folderPage()->defaultButton());
    Click(wizard_->shortcutsPage()->defaultButton());
    EXPECT_EQ(errors_,
              std::vector<QString>{"Install error|    Some files are missing - see log    "});
    QPushButton* finish = wizard_->logPage()->defaultButton();
    EXPECT_EQ(finish->text(), "Finish");
    EXPECT_TRUE(finish->isEnabled());
    // Finish on the log page ends the wizard directly, without passing the end page that a
    // successful run shows.
    Click(finish);
    EXPECT_TRUE(ended_);
    EXPECT_FALSE(wizard_->endPage()->isVisible());
}

TEST(SetupDialogs, ShortQuestionLeavesRoomForItsTitle) {
    const auto box = MakeMessageBox(QMessageBox::NoIcon, QStringLiteral("Please confirm"),
                                    QStringLiteral("   Abort installation ?   "),
                                    QMessageBox::Yes | QMessageBox::No);
    box->show();
    QFont bold = box->font();
    bold.setBold(true);
    // The caption and the window manager's title buttons fit above the short text.
    EXPECT_GE(box->width(), QFontMetrics(bold).horizontalAdvance(box->windowTitle()) + 120);
    EXPECT_EQ(box->text(), "   Abort installation ?   ");
    // Qt otherwise guesses the format from the text, and a message with markup-like characters,
    // such as a path, could then be shown as rich text.
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
}

TEST_F(SetupWizardTest, BlankPathKeepsTheFolderPageAndTouchesNothing) {
    WritePayload();
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    QPushButton* next = wizard_->folderPage()->defaultButton();
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        wizard_->folderPage()->pathBox()->setText(blank);
        EXPECT_FALSE(next->isEnabled());
        Click(next);
        // Return in the path box is a second way to press the default button, so it is tried
        // besides the click.
        QTest::keyClick(wizard_->folderPage()->pathBox(), Qt::Key_Return);
        EXPECT_TRUE(wizard_->folderPage()->isVisible());
        EXPECT_FALSE(wizard_->shortcutsPage()->isVisible());
    }
    EXPECT_EQ(FolderNames(source_).size(), 6u);

    wizard_->folderPage()->pathBox()->setText(QString::fromStdString((home_ / "Ostrel").string()));
    EXPECT_TRUE(next->isEnabled());
    Click(next);
    EXPECT_TRUE(wizard_->shortcutsPage()->isVisible());
}

TEST_F(SetupWizardTest, ForeignFolderIsUsedOnlyWhenConfirmed) {
    const fs::path foreign = temp_.path() / "Projects";
    fs::create_directories(foreign);
    WriteFile(foreign / "thesis.odt", "mine");
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    // The slash at the end is typed only; both the question and InstallPath are expected without
    // it.
    wizard_->folderPage()->pathBox()->setText(QString::fromStdString(foreign.string()) + "/");

    answer_ = false;
    Click(wizard_->folderPage()->defaultButton());
    ASSERT_EQ(questions_.size(), 1u);
    EXPECT_EQ(questions_[0].text,
              ForeignFolderQuestion(QString::fromStdString(foreign.string()), "Ostrel"));
    EXPECT_EQ(questions_[0].icon, QMessageBox::Warning);
    EXPECT_TRUE(wizard_->folderPage()->isVisible());

    answer_ = true;
    Click(wizard_->folderPage()->defaultButton());
    EXPECT_TRUE(wizard_->shortcutsPage()->isVisible());
    EXPECT_EQ(wizard_->context().InstallPath, foreign.string());

    // Only an earlier installation of the product in this very folder is no foreign folder.
    const struct {
        // The text of uninstall.dat: product name on the first line, installation folder on the
        // second. Both have to match. "Other" fails on the name, the parent folder on the second
        // line, and "Ostrel" alone names no folder at all.
        std::string list;
        bool foreign;
    } lists[] = {
        {"Ostrel\r\n" + foreign.string() + "\r\n\r\n\r\n\r\n", false},
        {"Other\r\n" + foreign.string() + "\r\n\r\n\r\n\r\n", true},
        {"Ostrel\r\n" + temp_.path().string() + "\r\n", true},
        {"Ostrel\r\n", true},
        {"any content", true},
    };
    for (const auto& c : lists) {
        SCOPED_TRACE(c.list);
        WriteFile(foreign / "uninstall.dat", c.list);
        // thesis.odt is still there in each round, so a matching list outweighs the user's other
        // files.
        EXPECT_EQ(IsForeignNonEmptyFolder(foreign, "Ostrel"), c.foreign);
    }
}

TEST_F(SetupWizardTest, PathWithAControlCharacterIsRefusedWhereItIsTyped) {
    MakeWizard();
    Click(wizard_->aboutPage()->defaultButton());
    // A line break, a tab and an escape. The \x1b stands last in its text because a hex escape
    // takes in every hex digit after it.
    for (const char* typed : {"/inst/A\n/victim", "/inst/tab\there", "/inst/esc\x1b"}) {
        errors_.clear();
        wizard_->folderPage()->pathBox()->setText(QString::fromUtf8(typed));
        Click(wizard_->folderPage()->defaultButton());
        // Next isn't disabled for such a path as it is for a blank one; the click brings one error
        // and the page stays.
        EXPECT_EQ(errors_, std::vector<QString>{"Install error|" +
                                                QString::fromUtf8(kControlCharacterInPath)});
        EXPECT_TRUE(wizard_->folderPage()->isVisible());
    }
}

}  // namespace

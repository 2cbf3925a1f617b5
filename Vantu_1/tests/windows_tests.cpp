/*
 * Drives the whole program through its real Qt windows, with simulated clicks and keys, from the
 * nickname page to the score page, the game and back. The timers run on the event loop, so a test
 * that waits for a change of window does so through QTest::qWaitFor. Files a test needs are
 * written before Start, and what would leave the program, the browser and the refusal box, is
 * caught in the fixture's fields. The file has its own main because a QApplication must exist
 * before any widget is made.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/player_profile.h"
#include "core/score_server.h"
#include "game_field.h"
#include "game_program.h"
#include "game_window.h"
#include "look.h"
#include "nickname_page.h"
#include "page_button.h"
#include "score_page.h"

namespace fs = std::filesystem;
using namespace vantu;

namespace {

// A program folder of its own, the browser and the message box replaced by recorders, and
// fast timers so a whole game takes a fraction of a second.
class WindowsTest : public ::testing::Test {
  protected:
    // Prepares the folder but starts nothing, so a test can first put a profile or server settings
    // in place.
    void SetUp() override {
        folder = fs::temp_directory_path() /
                 ("vantu_windows_" + std::to_string(::getpid()) + "_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder);
        fs::create_directories(folder);
    }
    void TearDown() override {
        // The program goes first, so that its windows and timers are gone before its folder is
        // deleted.
        program.reset();
        fs::remove_all(folder);
    }
    void WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // A missing file reads as an empty string, the same as an empty file.
    std::string ReadFile(const std::string& name) {
        std::ifstream in(folder / name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The player's folder is only named here, not created.
    void Start() { StartWith(folder, folder / "user"); }
    // The recorders and the short intervals are set before start(), so no real browser or box can
    // appear once the windows are up. They write into this fixture, which therefore has to outlive
    // the program. Tests that start several times reset the old program first.
    void StartWith(const fs::path& programFolder, const fs::path& userFolder) {
        program = std::make_unique<GameProgram>(programFolder, userFolder);
        program->setOpenAddress([this](const QUrl& address) { opened.push_back(address); });
        program->setTellRefusal([this](QWidget* owner) {
            ++refusals;
            refusalOwner = owner;
        });
        // One millisecond a step lets a full game of 300 time units pass in well under the waiting
        // limits, and the game over screen stays for 20 ms.
        program->stepTimer().setInterval(1);
        program->endTimer().setInterval(20);
        program->start();
    }
    // Sets the whole text at once, replacing what was there, and then goes through the real
    // button, so the check of the nickname runs as it does for a player.
    void Confirm(const QString& text) {
        QLineEdit* box = program->nicknamePage()->pseudoBox();
        box->setText(text);
        QTest::mouseClick(program->nicknamePage()->okButton(), Qt::LeftButton);
    }
    // Holds the space bar from the start: the mobile speeds right into the wall.
    void PlayIntoTheWall() {
        QTest::mouseClick(program->scorePage()->playButton(), Qt::LeftButton);
        QTest::keyPress(program->gameWindow(), Qt::Key_Space);
        // From x = 230 at heading 0 the speed grows by 0.2 a step up to 8, so the bound at 548 is
        // passed after about 60 steps, long before the time runs out. A failed ASSERT_TRUE returns
        // from this helper alone, not from the test that called it.
        ASSERT_TRUE(QTest::qWaitFor([this] { return program->game().state.gameOver; }, 5000));
        QTest::keyRelease(program->gameWindow(), Qt::Key_Space);
    }

    fs::path folder;
    std::unique_ptr<GameProgram> program;
    std::vector<QUrl> opened;
    int refusals = 0;
    QWidget* refusalOwner = nullptr;
};

}  // namespace

// When the key appears twice the last value wins. A nickname with a space or a key in lower case
// leaves the box empty.
TEST_F(WindowsTest, StartShowsTheNicknamePageWithTheRememberedNickname) {
    const struct {
        const char* profile;
        const char* shown;
    } cases[] = {
        {nullptr, ""},
        {"Pseudo=Zoe_9\r\n", "Zoe_9"},
        {"Pseudo=abc\r\nPseudo=xyz\r\n", "xyz"},
        {"Pseudo=bad name\r\n", ""},
        {"pseudo=abc\r\n", ""},
    };
    for (const auto& c : cases) {
        // Removes the profile of the case before, which the case without a profile depends on.
        fs::remove(folder / kProfileFileName);
        if (c.profile) {
            WriteFile(kProfileFileName, c.profile);
        }
        Start();
        EXPECT_TRUE(program->nicknamePage()->isVisible());
        EXPECT_FALSE(program->scorePage()->isVisible());
        EXPECT_EQ(program->nicknamePage()->pseudoBox()->text(), QString(c.shown))
            << (c.profile ? c.profile : "no profile");
        EXPECT_EQ(program->nicknamePage()->windowTitle(), "Vantu v1");
        program.reset();
    }
}

TEST_F(WindowsTest, EveryTextOfThePagesStaysInsideItsPage) {
    Start();
    for (QWidget* page : {static_cast<QWidget*>(program->nicknamePage()),
                          static_cast<QWidget*>(program->scorePage())}) {
        for (const QLabel* label : page->findChildren<QLabel*>()) {
            if (label->text().isEmpty()) {
                continue;  // pictures
            }
            // Uses the size the text asks for rather than the size the label was given, so a text
            // cut off by a label that is too small is found too.
            const QRect needed(label->pos(), label->sizeHint());
            EXPECT_TRUE(page->rect().contains(needed)) << label->text().toStdString();
        }
    }
    const QLabel* hint = nullptr;
    for (const QLabel* label : program->nicknamePage()->findChildren<QLabel*>()) {
        // The hint is found by its first word, then its full text and its exact place are
        // compared.
        if (label->text().startsWith("Seuls")) {
            hint = label;
        }
    }
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->text(), QStringLiteral("Seuls les caractères alphanunériques sont acceptés, "
                                           "ainsi que - et _"));
    EXPECT_EQ(hint->pos(), QPoint(26, 253));
}

TEST_F(WindowsTest, ARefusedNicknameIsToldAndEmptied) {
    Start();
    // Empty, with a space, one character over the limit of 40, with accents, and with a sign that
    // is not allowed.
    const QString refused[] = {"", "a b", QString(41, 'a'), QStringLiteral("héhé"), "abc!"};
    int expected = 0;
    for (const QString& text : refused) {
        Confirm(text);
        ++expected;
        // Exactly one more refusal for each attempt, so a box shown twice would fail here.
        EXPECT_EQ(refusals, expected) << text.toStdString();
        EXPECT_EQ(refusalOwner, program->nicknamePage());
        EXPECT_EQ(program->nicknamePage()->pseudoBox()->text(), "");
        EXPECT_TRUE(program->nicknamePage()->isVisible());
        EXPECT_FALSE(program->scorePage()->isVisible());
    }
    // After all the refusals no profile has been written.
    EXPECT_FALSE(fs::exists(folder / kProfileFileName));
}

TEST_F(WindowsTest, TheRefusalBoxHasItsTextTitleAndOneButtonWithoutPicture) {
    Start();
    // The box is built but not run, so the test does not wait for someone to press its button.
    const auto box = GameProgram::MakeRefusalBox(program->nicknamePage());
    EXPECT_EQ(box->windowTitle(), "Vantu");
    EXPECT_EQ(box->text(), QStringLiteral("    Ton pseudo n'a pas une forme autorisée.    "));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->parentWidget(), program->nicknamePage());
    ASSERT_EQ(box->buttons().size(), 1);
    EXPECT_EQ(box->standardButton(box->buttons().front()), QMessageBox::Ok);
    EXPECT_TRUE(box->buttons().front()->icon().isNull());
}

TEST_F(WindowsTest, ClicksOnTheNicknamePageLeaveTheTypingInTheTextBox) {
    Start();
    NicknamePage* page = program->nicknamePage();
    QLineEdit* box = page->pseudoBox();
    page->activateWindow();
    // A window becomes active through the event loop, not at once, and the focus checks below rely
    // on it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(page));
    // "Valider" with a refused nickname, then a click on the page's background: the player goes
    // on typing into the box.
    Confirm("a b");
    EXPECT_EQ(refusals, 1);
    EXPECT_EQ(page->focusWidget(), box);
    QTest::mouseClick(page, Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    EXPECT_EQ(page->focusWidget(), box);
    // The keys go to whichever widget has the focus, not straight to the box. The refusal has
    // emptied the box, so the text is exactly what was typed.
    QTest::keyClicks(page->focusWidget(), "Zoe");
    EXPECT_EQ(box->text(), "Zoe");
}

TEST_F(WindowsTest, AnAcceptedNicknameIsSavedAndTheScorePageShown) {
    Start();
    QLineEdit* box = program->nicknamePage()->pseudoBox();
    // 40 characters is the longest nickname accepted; 41 is refused in the test above.
    box->setText(QString(40, 'x'));
    QTest::keyClick(box, Qt::Key_Return);  // Enter anywhere on the page confirms
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(ReadFile(kProfileFileName), "Pseudo=" + std::string(40, 'x') + "\r\n");
    EXPECT_FALSE(program->nicknamePage()->isVisible());
    ScorePage* page = program->scorePage();
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->lastScoreLabel()->text(), "Ton dernier score : 0");
    EXPECT_EQ(page->bestScoreLabel()->text(), "Ton meilleur score : 0");
    EXPECT_EQ(page->pos(), program->gameWindow()->pos());  // where the game will open
}

TEST_F(WindowsTest, ANicknameThatCannotBeSavedIsToldOnTheScorePage) {
    // A folder where the profile should be, and a file where the player's folder should be.
    fs::create_directory(folder / kProfileFileName);
    // The program's folder is the usual place for the profile and the player's folder the other
    // one, so both must be blocked for saving to fail.
    WriteFile("user", "in the way");
    Start();
    ScorePage* page = program->scorePage();
    EXPECT_FALSE(page->noticeLabel()->isVisible());
    Confirm("Zoe_9");
    ASSERT_TRUE(page->isVisible());
    const QLabel* notice = page->noticeLabel();
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), QStringLiteral("Ton pseudo n'a pas pu être enregistré : il sera "
                                             "oublié quand tu quitteras le jeu."));
    // The whole line fits on the page, clear of the scores and the rules picture.
    EXPECT_TRUE(page->rect().contains(notice->geometry()));
    // The height the wrapped text needs at this width must not exceed the label's own, or its last
    // line would be cut off.
    EXPECT_LE(notice->heightForWidth(notice->width()), notice->height());
    EXPECT_FALSE(notice->geometry().intersects(page->bestScoreLabel()->geometry()));
    // The game goes on with the nickname.
    EXPECT_EQ(program->nickname(), "Zoe_9");
}

TEST_F(WindowsTest, PlayRunsAGameAndComesBackToTheScores) {
    Start();
    Confirm("abc");
    PlayIntoTheWall();
    GameWindow* window = program->gameWindow();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->field()->scene().overShown);
    // Between the last step and the return to the scores the step timer is stopped and the end
    // timer runs, while the game window still shows the game over text.
    EXPECT_FALSE(program->stepTimer().isActive());
    EXPECT_TRUE(program->endTimer().isActive());
    // Read from the program, since the labels are to be compared with the real result of this run.
    const std::int32_t score = program->game().state.score;
    EXPECT_GT(score, 0);
    EXPECT_EQ(window->scoreLabel()->text(), QString::number(score));

    ScorePage* page = program->scorePage();
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 2000));
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(program->endTimer().isActive());
    EXPECT_EQ(page->pos(), window->pos());
    EXPECT_EQ(page->lastScoreLabel()->text(), "Ton dernier score : " + QString::number(score));
    EXPECT_EQ(page->bestScoreLabel()->text(), "Ton meilleur score : " + QString::number(score));

    // A second game started with Enter and left to run out of time scores less: the best stays.
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(page->isVisible());
    EXPECT_EQ(program->game().state.score, 0);
    EXPECT_FALSE(window->field()->scene().overShown);
    // With no key held the mobile rests at its start, gains no points and ends when the time is
    // used up, after about 301 steps.
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 20000));
    EXPECT_EQ(page->bestScoreLabel()->text(), "Ton meilleur score : " + QString::number(score));
}

TEST_F(WindowsTest, TheScorePageAndTheGameWindowOpenWhereTheOtherStood) {
    Start();
    Confirm("abc");
    ScorePage* page = program->scorePage();
    GameWindow* window = program->gameWindow();
    QTest::mouseClick(page->playButton(), Qt::LeftButton);
    // geometry() leaves out the window frame while pos() includes it. Comparing the inner corners
    // shows that the contents open in the same place.
    EXPECT_EQ(window->geometry().topLeft(), page->geometry().topLeft());
    window->move(140, 90);  // the player drags the game window away
    // A window manager may carry out the move later, so the test waits for it before playing on.
    ASSERT_TRUE(QTest::qWaitFor([window] { return window->pos() == QPoint(140, 90); }));
    QTest::keyPress(window, Qt::Key_Space);
    ASSERT_TRUE(QTest::qWaitFor([page] { return page->isVisible(); }, 5000));
    QTest::keyRelease(window, Qt::Key_Space);
    // The score page may also reach its place some time after it becomes visible, so its position
    // is waited for separately.
    EXPECT_TRUE(QTest::qWaitFor(
        [page] { return page->frameGeometry().topLeft() == QPoint(140, 90); }, 2000))
        << page->frameGeometry().x() << ", " << page->frameGeometry().y();
    EXPECT_EQ(page->geometry().topLeft(), window->geometry().topLeft());

    // And back: the next game opens where the page stands, not a frame's height higher.
    QTest::keyClick(page, Qt::Key_Return);
    EXPECT_EQ(window->geometry().topLeft(), page->geometry().topLeft());
}

TEST_F(WindowsTest, SubmittingOpensTheScoreAddressOfTheLastGame) {
    // The small moduli keep the check number easy to follow by hand, and the host shows that this
    // file was used.
    WriteFile(kScoreServerFileName,
              "ScoreHost=top20.test\r\nCheckModulus1=7\r\nCheckModulus2=5\r\nCheckOffset=100\r\n");
    Start();
    Confirm("abc");
    // No game has been played yet, so the score sent is 0.
    QTest::mouseClick(program->scorePage()->netButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    // 3 * ((3 + 0) mod 7) mod 5 + 100
    EXPECT_EQ(opened[0].toString(), "http://top20.test/vantu1_top20.php?abc&0&104");

    PlayIntoTheWall();
    ASSERT_TRUE(QTest::qWaitFor([this] { return program->scorePage()->isVisible(); }, 2000));
    QTest::mouseClick(program->scorePage()->netButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 2u);
    const std::int32_t score = program->game().state.score;
    // The score depends on the run, so the expected address is built from it with the settings the
    // program loaded.
    EXPECT_EQ(opened[1].toString().toStdString(),
              BuildScoreAddress("abc", score, program->serverSettings()));
}

// As the game installed system-wide starts: the profile in the player's folder alone, the score
// server's settings from the player's folder before any other, nothing written beside the program.
TEST_F(WindowsTest, InstalledSystemWideTheProfileStaysInThePlayersFolder) {
    // The folder has to exist first, because opening a file for writing does not create it.
    fs::create_directories(folder / "user");
    std::ofstream(folder / "user" / kScoreServerFileName, std::ios::binary)
        << "ScoreHost=system.test\r\n";
    // A decoy: this folder is not passed to StartWith, so its host must not appear in the address.
    WriteFile(kScoreServerFileName, "ScoreHost=beside.test\r\n");
    // The player's folder is given for both places, so the profile has nowhere else to go.
    StartWith(folder / "user", folder / "user");
    Confirm("abc");
    EXPECT_EQ(refusals, 0);
    EXPECT_EQ(ReadFile("user/" + std::string(kProfileFileName)), "Pseudo=abc\r\n");
    EXPECT_FALSE(fs::exists(folder / kProfileFileName));
    QTest::mouseClick(program->scorePage()->netButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].toString().startsWith("http://system.test/"))
        << opened[0].toString().toStdString();
}

TEST_F(WindowsTest, HeldKeysIgnoreAutoRepeat) {
    Start();
    Confirm("abc");
    QTest::mouseClick(program->scorePage()->playButton(), Qt::LeftButton);
    // With the steps stopped the game stays where it is, and the key states change through the
    // events sent here alone.
    program->stepTimer().stop();
    GameWindow* window = program->gameWindow();
    QTest::keyPress(window, Qt::Key_Right);
    EXPECT_TRUE(window->heldKeys().right);
    // The last argument marks the event as an auto-repeat. A key held down can produce such
    // releases on its own, and taking one for a real release would stop the turn while the key is
    // still down.
    QKeyEvent repeatRelease(QEvent::KeyRelease, Qt::Key_Right, Qt::NoModifier, QString(), true);
    // sendEvent delivers the event before it returns, so an event on the stack is enough.
    QApplication::sendEvent(window, &repeatRelease);
    EXPECT_TRUE(window->heldKeys().right);
    QTest::keyRelease(window, Qt::Key_Right);
    EXPECT_FALSE(window->heldKeys().right);
    QTest::keyPress(window, Qt::Key_Left);
    QTest::keyPress(window, Qt::Key_Space);
    EXPECT_TRUE(window->heldKeys().left);
    EXPECT_TRUE(window->heldKeys().space);
    QTest::keyRelease(window, Qt::Key_Left);
    QTest::keyRelease(window, Qt::Key_Space);
    EXPECT_FALSE(window->heldKeys().left);
}

TEST_F(WindowsTest, HoveringAButtonLightsItsCaption) {
    Start();
    Confirm("abc");
    ScorePage* page = program->scorePage();
    PageButton* play = page->playButton();
    PageButton* net = page->netButton();
    QTest::mouseMove(net, QPoint(20, 10));
    EXPECT_EQ(net->captionColor(), look::kWhite);
    // One button is lit at a time: moving onto the other one, or onto the page's background,
    // returns the caption to its resting colour.
    EXPECT_EQ(play->captionColor(), look::kFieldBack);
    QTest::mouseMove(play, QPoint(20, 10));
    EXPECT_EQ(play->captionColor(), look::kWhite);
    EXPECT_EQ(net->captionColor(), look::kFieldBack);
    QTest::mouseMove(page, QPoint(5, 5));
    EXPECT_EQ(play->captionColor(), look::kFieldBack);
    EXPECT_EQ(net->captionColor(), look::kFieldBack);
}

// After Confirm the score page is showing, the nickname page is hidden and the game window has not
// been opened, yet closing any of the three must end the program, and exactly once.
TEST_F(WindowsTest, ClosingAnyWindowEndsTheProgram) {
    for (int which = 0; which < 3; ++which) {
        Start();
        Confirm("abc");
        // The spy has to be connected before the close, since it records only signals sent after
        // it is made.
        QSignalSpy ended(program.get(), &GameProgram::ended);
        QWidget* windows[] = {program->nicknamePage(), program->scorePage(), program->gameWindow()};
        windows[which]->close();
        EXPECT_EQ(ended.count(), 1) << which;
        EXPECT_FALSE(program->scorePage()->isVisible());
        EXPECT_FALSE(program->stepTimer().isActive());
        program.reset();
    }
}

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        // Lets the tests run without a display; a platform already chosen in the environment is
        // kept.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // The tests hide and close windows all the time, and Qt would otherwise ask the application to
    // quit after the last one, which could disturb the event loops of later tests.
    QApplication::setQuitOnLastWindowClosed(false);
    // Done before any test creates a window, so the text sizes checked above are measured with the
    // substituted fonts.
    look::InstallFontSubstitutes();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

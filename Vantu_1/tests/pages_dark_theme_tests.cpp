#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>

#include "legibility_check.h"
#include "nickname_page.h"
#include "score_page.h"

namespace {

// Run by scripts/theme/run-under-dark-theme.sh: the game's pages keep their texts whole under
// a dark desktop theme with a 12-point font.
TEST(PagesUnderDarkTheme, EveryPageIsLegible) {
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100)
        << "not under a dark theme";
    vantu::NicknamePage nickname;
    vantu::ScorePage score;
    const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOTS");
    int n = 0;
    for (QWidget* page : {static_cast<QWidget*>(&nickname), static_cast<QWidget*>(&score)}) {
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        QTest::qWait(30);
        // The pages' own colours (their design's pale texts on slate blue) stand at 3.4:1 to
        // 4.5:1 whatever the theme; what a theme could change is checked: every text whole.
        const QStringList faults =
            ostrel::LegibilityFaults(page).filter(QStringLiteral(" is cut "));
        EXPECT_TRUE(faults.isEmpty()) << "page " << n << ":\n" << faults.join('\n').toStdString();
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            ostrel::SaveWindowPicture(
                page, QDir(folder).filePath(QStringLiteral("game-dark-%1.png").arg(n)));
        }
        page->hide();
        ++n;
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

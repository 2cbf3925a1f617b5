/*
 * Shows the wizard's pages one after another under a dark desktop theme and fails on any fault
 * that LegibilityFaults() reports. The pages belong to one started wizard, given a fake registrar
 * and dialogs that answer at once. Pictures are saved as well when OSTREL_SCREENSHOTS names a
 * folder.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QTest>
#include <filesystem>

#include "install_test_support.h"
#include "legibility_check.h"
#include "wizard/setup_wizard.h"

namespace fs = std::filesystem;
using namespace ostrel;
using namespace ostrel::testing;

namespace {

// Run by scripts/theme/run-under-dark-theme.sh: every page of the wizard, shown under a dark
// desktop theme with a 12-point font, keeps its texts legible and whole.
TEST(WizardUnderDarkTheme, EveryPageIsLegible) {
    // Lightness runs from 0 to 255. Under a light theme the test would prove nothing, so it stops
    // here.
    ASSERT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100)
        << "not under a dark theme";
    TempFolder temp;
    const fs::path home = temp.path() / "home";
    fs::create_directories(home / "Desktop");
    FakeRegistrar registrar;
    SetupDialogs dialogs;
    // Answers No without opening a box, which would wait for a click.
    dialogs.AskYesNo = [](QWidget*, const QString&, const QString&, QMessageBox::Icon) {
        return false;
    };
    dialogs.ShowError = [](QWidget*, const QString&, const QString&) {};
    SetupWizard wizard(MakeInstallContext(temp.path().string(), (home / "Ostrel").string(),
                                          (home / "icons").string()),
                       registrar, dialogs);
    wizard.start();
    const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOTS");
    const std::vector<WizardPage*> pages = {wizard.aboutPage(), wizard.folderPage(),
                                            wizard.shortcutsPage(), wizard.logPage(),
                                            wizard.endPage()};
    for (std::size_t i = 0; i < pages.size(); ++i) {
        WizardPage* page = pages[i];
        page->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(page));
        QTest::qWait(30);
        const QStringList faults = LegibilityFaults(page);
        // EXPECT rather than ASSERT, so the remaining pages are still checked.
        EXPECT_TRUE(faults.isEmpty()) << "page " << i << ":\n" << faults.join('\n').toStdString();
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            SaveWindowPicture(page,
                              QDir(folder).filePath(QStringLiteral("wizard-dark-%1.png").arg(i)));
        }
        page->hide();
    }
}

}  // namespace

/*
 * Runs the calculator under a dark desktop theme and checks its windows for text that cannot be
 * read. Each window is opened, given time to paint by Settle, examined by ExpectLegible and, for
 * some, saved as a picture by Keep. The theme itself is tested too, since legibility under a light
 * theme would prove nothing here.
 */
#include <QApplication>
#include <QDir>
#include <QPalette>
#include <QTabWidget>

#include "../program_fixture.h"
#include "legibility_check.h"
#include "windows/calculator_windows.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/pickers.h"

namespace ostrel::desktop {
namespace {

// Where the pictures go for a person to look at (OSTREL_SCREENSHOTS), if anywhere.
void Keep(QWidget* window, const QString& name) {
    // With the variable unset or the folder impossible to make, no picture is saved and the test
    // goes on.
    const QString folder = qEnvironmentVariable("OSTREL_SCREENSHOTS");
    if (!folder.isEmpty() && QDir().mkpath(folder)) {
        SaveWindowPicture(window, QDir(folder).filePath(name));
    }
}

void Settle(QWidget* window) {
    // A failure here leaves only this helper, so the caller still goes on to its legibility check.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    QTest::qWait(50);
}

void ExpectLegible(QWidget* window, const char* what) {
    // The faults are joined into the failure message, so one run reports all those found in a
    // window.
    const QStringList faults = LegibilityFaults(window);
    EXPECT_TRUE(faults.isEmpty()) << what << ":\n" << faults.join('\n').toStdString();
}

class DarkThemeTest : public ProgramTest {};

// Run by scripts/theme/run-under-dark-theme.sh: the desktop's colours are dark and its font is 12
// points, so that a test that passes has seen them.
TEST_F(DarkThemeTest, TheDesktopThemeIsDarkWithA12PointFont) {
    // Lightness runs from 0 to 255; the gap between 100 and 150 demands a clear contrast, not
    // merely a darker background.
    EXPECT_LT(QApplication::palette().color(QPalette::Window).lightness(), 100);
    EXPECT_GT(QApplication::palette().color(QPalette::WindowText).lightness(), 150);
    EXPECT_EQ(QApplication::font().pointSizeF(), 12.0);
}

// Windows with colours of their own draw every text in them, legible and whole.
TEST_F(DarkThemeTest, EveryWindowOfTheCalculatorIsLegible) {
    StartProgram();
    CalculatorWindows& windows = program_->Windows();
    MainWindow* main = windows.Main();
    for (const char* number : {"1234.5", "42", "3.14159"}) {
        Type(main, QString::fromLatin1(number));
        Key(main, Qt::Key_Return);
    }
    // Typed without Return, unlike the three numbers before it, so the windows are examined with
    // an entry still unfinished.
    Type(main, QStringLiteral("7"));

    windows.ToggleFunctionsWindow();
    FunctionsWindow* functions = windows.Functions();
    Settle(functions);
    for (int tab = 0; tab < functions->Tabs()->count(); ++tab) {
        // Only the current page of a tab widget is shown, so each is brought to the front and
        // given time to paint before it is examined.
        functions->Tabs()->setCurrentIndex(tab);
        QTest::qWait(20);
        ExpectLegible(functions,
                      qPrintable(QStringLiteral("page ") + functions->Tabs()->tabText(tab)));
        Keep(functions, QStringLiteral("functions-dark-%1.png").arg(tab));
    }

    windows.ToggleLargeStackWindow();
    Settle(windows.LargeStack());
    ExpectLegible(windows.LargeStack(), "large stack");
    Keep(windows.LargeStack(), QStringLiteral("large-stack-dark.png"));

    windows.ToggleDecimalsPicker();
    Settle(windows.DecimalPicker());
    ExpectLegible(windows.DecimalPicker(), "decimal places picker");
    // Closes the decimal places picker before the angle picker is opened.
    windows.ToggleDecimalsPicker();
    windows.ToggleAnglePicker(true);
    Settle(windows.AnglePicker());
    ExpectLegible(windows.AnglePicker(), "angle picker");
    Keep(windows.AnglePicker(), QStringLiteral("angle-picker-dark.png"));
}

}  // namespace
}  // namespace ostrel::desktop

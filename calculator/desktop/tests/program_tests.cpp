/*
 * Runs the whole program in a folder of its own and drives it as a user would, with clicks, keys,
 * tray messages and timers, then checks its windows, its engine and the settings file. A settings
 * file or fixture switch has to be in place before StartProgram, which reads them. Tests that
 * start twice destroy the first program in between, so the second can know only what was written
 * to disk. Waits are shortened by restarting the program's timers, and modal boxes are answered
 * from a timer that fires inside their own loop.
 */
#include <QClipboard>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <utility>

#include "program_fixture.h"
#include "settings/settings_location.h"
#include "skin/window_region.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"
#include "windows/pickers.h"

namespace ostrel::desktop {
namespace {

QString Text(const ZoneLabel* label) {
    return label->text();
}

// A double click as the window system delivers it: press, release, press, double click,
// release.
// Gathers the regions of the paint events of the widgets it watches.
class PaintRecorder : public QObject {
  public:
    // The region belongs to the caller and has to outlive the recorder. Events add to it without
    // clearing it, so a test empties it itself before each step it wants to look at alone.
    explicit PaintRecorder(QRegion* drawn) : drawn_(drawn) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            *drawn_ += static_cast<QPaintEvent*>(event)->region();
        }
        // The event goes on to the widget, since a filter that answered true here would keep the
        // widget from painting.
        return QObject::eventFilter(watched, event);
    }

  private:
    QRegion* drawn_;
};

void RealDoubleClick(QWidget* widget, QPoint pos) {
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
    QTest::mousePress(widget, Qt::LeftButton, {}, pos);
    const QPointF local(pos);
    // Built by hand so that the double click follows two separate presses. sendEvent returns after
    // the widget has handled it, so the last release already meets the changed list.
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, local, widget->mapToGlobal(local),
                            Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &doubleClick);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, pos);
}

// ---- Start-up and the settings file ----

TEST_F(ProgramTest, StartsWithoutSettingsOnTopWithTheBuiltInSkin) {
    StartProgram();
    MainWindow* main = program_->Windows().Main();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(Text(main->DecimalZone()), ".15");
    EXPECT_EQ(Text(main->AngleZone()), "rad");
    EXPECT_EQ(main->DecimalZone()->toolTip(), " Decimal places = 15. Click or F4 to change ");
    EXPECT_EQ(main->AngleZone()->toolTip(), " Mode = radians. Click or F3 to change ");
    EXPECT_TRUE(program_->Windows().Flags().OnTop);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(program_->Settings().Program().SkinFile, "default");
    EXPECT_EQ(main->size(), QSize(262, 188));
    // The corner pixel is the key of the outline: BuildWindowRegion leaves out the pixels of its
    // colour, so the mask checked next follows from the picture now shown.
    EXPECT_EQ(main->SkinPicture().pixelColor(0, 0), QColor(255, 254, 183));
    EXPECT_EQ(main->mask(), BuildWindowRegion(main->SkinPicture()));
    EXPECT_FALSE(program_->Windows().Functions()->isVisible());
    EXPECT_EQ(program_->Windows().Functions()->List()->count(), 39);
    EXPECT_EQ(program_->Windows().Functions()->windowTitle(),
              "Ostrel 3.17 - Functions and Settings");
    // Five stack lines fit the stack zone whatever font stands in for "Courier New".
    EXPECT_LE(QFontMetrics(main->StackFont()).lineSpacing() * 5, main->StackZone()->height());
}

TEST_F(ProgramTest, ReadsTheSettingsFileAndAppliesEachLine) {
    // Written before the start, because the program reads the file then. Both spellings are in
    // use, "Decimals= 7" with a blank after the sign and "Radians=False" without, just as the
    // program writes them on quitting.
    WriteLines(SettingsPath(), {"WindowPositionX= 40", "WindowPositionY= 30", "AlwaysOnTop= 2",
                                "ShowFunctionWindow= 1", "Transparency= 120", "Decimals= 7",
                                "Radians=False", "ConfirmQuit= 0", "EngineeringFormat= 0"});
    StartProgram();
    MainWindow* main = program_->Windows().Main();
    EXPECT_EQ(main->pos(), QPoint(40, 30));
    // AlwaysOnTop 2 starts the calculator not on top, whereas 0, the value without a file, starts
    // it on top. The live flag and the stored setting are separate: one is false while the other
    // remains 2.
    EXPECT_FALSE(program_->Windows().Flags().OnTop);
    EXPECT_EQ(main->OnTopZone()->toolTip(), " Currently not always on top ");
    EXPECT_EQ(program_->Settings().Program().AlwaysOnTop, 2);
    EXPECT_EQ(program_->Windows().Functions()->TransparencyBar()->value(), 120);
    EXPECT_NEAR(main->windowOpacity(), 120 / 255.0, 0.01);
    EXPECT_EQ(Text(main->DecimalZone()), ".7");
    EXPECT_EQ(Text(main->AngleZone()), "deg");
    EXPECT_EQ(program_->Port().Calculator().Settings().Decimals, 7);
    EXPECT_FALSE(program_->Port().Calculator().Settings().Radians);
    EXPECT_EQ(program_->Port().Calculator().Settings().EngineeringFormat, 0);
    // "ShowFunctionWindow" 1 brings the Functions and Settings window up with the calculator.
    EXPECT_TRUE(program_->Windows().Functions()->isVisible());
    // The setting's 2 shows as Qt's partly checked state, whose own number is 1, so the box has to
    // translate between the two and cannot cast.
    EXPECT_EQ(program_->Windows().Functions()->Box(CheckSetting::AlwaysOnTop)->checkState(),
              Qt::PartiallyChecked);
}

TEST_F(ProgramTest, StartingMinimizedLeavesOnlyTheTrayUntilShown) {
    WriteLines(SettingsPath(), {"HideWindows= 1", "ShowFunctionWindow= 1"});
    StartProgram();
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    EXPECT_FALSE(program_->Windows().Functions()->isVisible());
    // One click on the tray brings up both windows: the Functions and Settings window was asked
    // for by the file but held back by HideWindows.
    program_->HandleTrayMessage(kTrayLeftUp);
    EXPECT_TRUE(program_->Windows().Main()->isVisible());
    EXPECT_TRUE(program_->Windows().Functions()->isVisible());
}

TEST_F(ProgramTest, QuittingWritesTheFifteenLinesWithTheWindowPlace) {
    // Two lines are enough to start from; the file written at the end has all fifteen, the others
    // filled with their defaults, such as "Decimals= 15", and the two given kept.
    WriteLines(SettingsPath(), {"ConfirmQuit= 0", "AlwaysOnTop= 2"});
    StartProgram();
    program_->Windows().Main()->move(100, 50);
    program_->QuitProgram();
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    EXPECT_EQ(
        ReadLines(SettingsPath()),
        (std::vector<std::string>{
            "WindowPositionX= 100", "WindowPositionY= 50", "AlwaysOnTop= 2",
            "ShowFunctionWindow= 0", "HideWindows= 0", "Transparency= 255", "Decimals= 15",
            "Radians=True", "FillDecimals= 1", "KeepFullPrecision= 1", "UpdateStackOnDecimal= 1",
            "EngineeringFormat= 1", "QuitOnHide= 0", "ConfirmQuit= 0", "SkinFile=default"}));
    // Read as raw bytes, without text mode, because the line reader above takes the line ends
    // away. This shows that even the last line ends in CR LF.
    QFile file(SettingsPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().endsWith("SkinFile=default\r\n"));
}

TEST_F(ProgramTest, SettingsChangedInTheWindowsComeBackAtTheNextStart) {
    StartProgram();
    program_->Windows().Main()->move(220, 140);
    // From the defaults F3 goes from radians to degrees and F4 from 15 places around to 0, which
    // are the values looked for after the second start.
    Key(program_->Windows().Main(), Qt::Key_F3);
    Key(program_->Windows().Main(), Qt::Key_F4);
    program_->Windows().Functions()->TransparencyBar()->setValue(90);
    program_->Windows().Functions()->Box(CheckSetting::ConfirmQuit)->click();
    program_->Windows().Functions()->Box(CheckSetting::FillDecimals)->click();
    program_->QuitProgram();
    ASSERT_EQ(ends_, 1);
    const std::vector<std::string> written = ReadLines(SettingsPath());
    // The first program must be gone before the second starts; what the second shows then comes
    // from the file and not from memory.
    program_.reset();

    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->pos(), QPoint(220, 140));
    EXPECT_EQ(Text(program_->Windows().Main()->AngleZone()), "deg");
    EXPECT_EQ(Text(program_->Windows().Main()->DecimalZone()), ".0");
    EXPECT_EQ(program_->Windows().Functions()->TransparencyBar()->value(), 90);
    EXPECT_EQ(program_->Settings().Program().ConfirmQuit, 0);
    EXPECT_EQ(program_->Port().Calculator().Settings().FillDecimals, 0);
    program_->QuitProgram();
    // Quitting again without a change has to give the same lines, so that reading and writing do
    // not drift, for example in the window's place.
    EXPECT_EQ(ReadLines(SettingsPath()), written);
}

TEST_F(ProgramTest, SettingsAreReadFromTheEngineAsItIsNow) {
    StartProgram();
    Key(program_->Windows().Main(), Qt::Key_F3);
    Key(program_->Windows().Main(), Qt::Key_F4);
    // Current() must take the mode and the places from the engine, where the keys changed them,
    // and not from the values read at the start.
    const CalcSettings current = program_->Settings().Current();
    EXPECT_FALSE(current.Radians);
    EXPECT_EQ(current.Decimals, 0);

    // The check boxes show and edit the record that holds each value, the engine's included.
    program_->Port().Calculator().Settings().EngineeringFormat = 0;
    program_->Windows().ToggleFunctionsWindow();
    FunctionsWindow* functions = program_->Windows().Functions();
    // The engine's value was changed directly before the window opened; 0 in the box shows that it
    // reads the value as it is now.
    EXPECT_EQ(functions->Box(CheckSetting::EngineeringFormat)->Value(), 0);
    // KeepFullPrecision lives in the engine's record and QuitOnHide in the program's, so one click
    // on each shows that a box writes to the right one.
    functions->Box(CheckSetting::KeepFullPrecision)->click();
    EXPECT_EQ(program_->Port().Calculator().Settings().KeepFullPrecision, 0);
    functions->Box(CheckSetting::QuitOnHide)->click();
    EXPECT_EQ(program_->Settings().Program().QuitOnHide, 1);
}

TEST_F(ProgramTest, AReadOnlyProgramFolderKeepsTheSettingsInTheUserFolder) {
    // A folder that does not exist cannot be written to either, whatever rights the tests run
    // with, so it stands in well for a read-only one.
    const QString missingFolder = QDir(ProgramFolder()).filePath(QStringLiteral("not-there"));
    const QString userFolder = QDir(ProgramFolder()).filePath(QStringLiteral("user"));
    const SettingsLocation location = FindSettingsLocation(missingFolder, userFolder);
    EXPECT_EQ(location.WritePath, QDir(userFolder).filePath(QStringLiteral("ostrel.ini")));
    EXPECT_EQ(location.ReadPath, QDir(missingFolder).filePath(QStringLiteral("ostrel.ini")));
    const SettingsLocation beside = FindSettingsLocation(ProgramFolder(), userFolder);
    EXPECT_EQ(beside.WritePath, SettingsPath());
}

TEST_F(ProgramTest, AFolderNamedLikeTheSettingsFileSendsThemToTheUserFolder) {
    // A folder takes the file's name, so no settings file can be written there although the
    // program folder itself is writable.
    QDir(ProgramFolder()).mkpath(QStringLiteral("ostrel.ini"));
    StartProgram();
    program_->Settings().Program().ConfirmQuit = 0;
    program_->Windows().Main()->move(230, 170);
    program_->QuitProgram();
    EXPECT_EQ(ends_, 1);
    const QString userFile = QDir(ProgramFolder()).filePath(QStringLiteral("user/ostrel.ini"));
    EXPECT_EQ(program_->Settings().WritePath(), userFile);
    EXPECT_EQ(ReadLines(userFile).front(), "WindowPositionX= 230");
    EXPECT_TRUE(notices_.empty());
    program_.reset();
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->pos(), QPoint(230, 170));
}

// ---- Quitting ----

TEST_F(ProgramTest, QuitAnsweredNoChangesNothing) {
    // Set before the start, because StartProgram then leaves out the recorded answer and the
    // program shows its real message box.
    useMessageBox_ = true;
    StartProgram();
    QString text;
    QString title;
    QMessageBox::Icon icon = QMessageBox::Question;
    int width = 0;
    // QuitProgram does not return while the box is open, so the answer has to come from within. A
    // timer of 0 ms set now fires in the box's own event loop; the values are copied out because
    // the box may be gone afterwards.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        width = box->width();
        box->button(QMessageBox::No)->click();
    });
    program_->QuitProgram();
    EXPECT_EQ(text, "     Quit Ostrel ?    ");
    EXPECT_EQ(title, "Confirmation");
    EXPECT_EQ(icon, QMessageBox::NoIcon);
    // Room for the title in a window manager's title bar, beside its buttons.
    QFont titleFont = QApplication::font();
    titleFont.setBold(true);
    EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + 120);
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(program_->Windows().Main()->isVisible());
    EXPECT_FALSE(QFile::exists(SettingsPath()));
}

TEST_F(ProgramTest, QuitAnsweredYesHidesWritesAndEnds) {
    useMessageBox_ = true;
    StartProgram();
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        box->button(QMessageBox::Yes)->click();
    });
    program_->QuitProgram();
    EXPECT_EQ(ends_, 1);
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    EXPECT_TRUE(QFile::exists(SettingsPath()));
}

TEST_F(ProgramTest, HideZoneHidesOrQuitsAsSet) {
    StartProgram();
    program_->Windows().Functions()->show();
    program_->Windows().Main()->QuitZone()->clicked();
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    EXPECT_FALSE(program_->Windows().Functions()->isVisible());
    EXPECT_EQ(ends_, 0);

    program_->ShowAllWindows();
    // Written straight to the live record, so the next click on the same zone asks to quit. The
    // first click asked nothing, which is why one confirmation is counted here.
    program_->Settings().Program().QuitOnHide = 1;
    confirmAnswer_ = false;
    QTest::mouseClick(program_->Windows().Main()->QuitZone(), Qt::LeftButton);
    EXPECT_EQ(confirmations_, 1);
    EXPECT_EQ(ends_, 0);
    EXPECT_TRUE(program_->Windows().Main()->isVisible());
    confirmAnswer_ = true;
    QTest::mouseClick(program_->Windows().Main()->QuitZone(), Qt::LeftButton);
    EXPECT_EQ(ends_, 1);
}

// ---- The tray ----

TEST_F(ProgramTest, TrayMessagesShowTheCalculatorOrOpenTheMenu) {
    StartProgram();
    struct Case {
        int message;
        bool shows;
    };
    const Case cases[] = {{kTrayLeftUp, true},           {kTrayLeftDoubleClick, true},
                          {kTrayRightDoubleClick, true}, {kTrayMouseMove, false},
                          {kTrayLeftDown, false},        {kTrayRightDown, false},
                          {kTrayRightUp, false}};
    // The order counts: the windows are hidden before each message so that an earlier one cannot
    // help a later one, and kTrayRightUp is last so that the menu it opens is still there for the
    // checks below.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        program_->Windows().HideAllWindows();
        program_->HandleTrayMessage(c.message);
        EXPECT_EQ(program_->Windows().Main()->isVisible(), c.shows);
    }
    EXPECT_TRUE(program_->TrayMenu()->isVisible());
    EXPECT_EQ(program_->TrayMenu()->defaultAction()->text(), "Show Calc");
    program_->TrayMenu()->hide();
    QStringList captions;
    for (QAction* action : program_->TrayMenu()->actions()) {
        if (!action->isSeparator()) {
            captions << action->text();
        }
    }
    EXPECT_EQ(captions,
              (QStringList{"Show Calc", "Functions and Settings", "Large stack display", "Quit"}));
}

TEST(TrayMessageHandlerTest, AMessageDuringAnotherIsDropped) {
    int shows = 0;
    // The menu callback needs the handler that is built from it, so it reaches it through a
    // pointer filled in before the first message.
    TrayMessageHandler* self = nullptr;
    TrayMessageHandler handler([&] { ++shows; },
                               [&] {
                                   // The menu's nested loop delivers another click.
                                   self->Handle(kTrayLeftUp);
                               });
    self = &handler;
    // The menu callback sends a left click while the right click is still being handled; it is
    // dropped, so nothing is shown. Once the outer message ends the handler is free and the same
    // click counts again.
    handler.Handle(kTrayRightUp);
    EXPECT_EQ(shows, 0);
    EXPECT_FALSE(handler.Busy());
    handler.Handle(kTrayLeftUp);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(TrayMessageOf(QSystemTrayIcon::Trigger), kTrayLeftUp);
    EXPECT_EQ(TrayMessageOf(QSystemTrayIcon::DoubleClick), kTrayLeftDoubleClick);
    EXPECT_EQ(TrayMessageOf(QSystemTrayIcon::Context), kTrayRightUp);
}

TEST_F(ProgramTest, LargeStackBroughtBackOnlyWhenOpenedByItsToggle) {
    StartProgram();
    // Opened by its zone, the window is remembered as open: hiding all windows does not clear
    // that, and the tray click brings it back.
    QTest::mouseClick(program_->Windows().Main()->LargeStackZone(), Qt::LeftButton);
    EXPECT_TRUE(program_->Windows().LargeStack()->isVisible());
    QTest::mouseClick(program_->Windows().Main()->QuitZone(), Qt::LeftButton);
    EXPECT_FALSE(program_->Windows().LargeStack()->isVisible());
    program_->HandleTrayMessage(kTrayLeftUp);
    EXPECT_TRUE(program_->Windows().LargeStack()->isVisible());

    // The toggle closes the window and clears that memory. Opening it from the tray shows it
    // without setting the memory again, so the next hide and show leaves it away.
    program_->Windows().ToggleLargeStackWindow();
    program_->Windows().ShowLargeStackWindowFromTray();
    EXPECT_TRUE(program_->Windows().LargeStack()->isVisible());
    program_->Windows().HideAllWindows();
    program_->HandleTrayMessage(kTrayLeftUp);
    EXPECT_FALSE(program_->Windows().LargeStack()->isVisible());
}

// ---- Zones and toggles ----

TEST_F(ProgramTest, FunctionsZoneOpensAtTheCornerAndClosingWritesTheSettings) {
    StartProgram();
    // Moved away first, so that the corner at (0, 0) is the work of the opening and not where the
    // window happened to be.
    program_->Windows().Functions()->move(300, 300);
    QTest::mouseClick(program_->Windows().Main()->FunctionsZone(), Qt::LeftButton);
    EXPECT_TRUE(program_->Windows().Functions()->isVisible());
    EXPECT_EQ(program_->Windows().Functions()->pos(), QPoint(0, 0));
    EXPECT_TRUE(program_->Windows().Flags().FunctionsWindowOpen);
    EXPECT_FALSE(QFile::exists(SettingsPath()));
    QTest::mouseClick(program_->Windows().Main()->FunctionsZone(), Qt::LeftButton);
    EXPECT_FALSE(program_->Windows().Functions()->isVisible());
    EXPECT_FALSE(program_->Windows().Flags().FunctionsWindowOpen);
    EXPECT_EQ(ReadLines(SettingsPath()).size(), 15u);
}

TEST_F(ProgramTest, CloseBoxHidesTheFunctionsWindowAndWritesTheSettings) {
    StartProgram();
    program_->Windows().ToggleFunctionsWindow();
    // close() sends the same close event as the box in the title bar. The program has to hide the
    // window rather than lose it, because F1 shows it again afterwards.
    program_->Windows().Functions()->close();
    EXPECT_FALSE(program_->Windows().Functions()->isVisible());
    EXPECT_FALSE(program_->Windows().Flags().FunctionsWindowOpen);
    EXPECT_TRUE(QFile::exists(SettingsPath()));
    Key(program_->Windows().Main(), Qt::Key_F1);
    EXPECT_TRUE(program_->Windows().Functions()->isVisible());
}

TEST_F(ProgramTest, OnTopZoneFlipsTheLiveStateOnly) {
    StartProgram();
    MainWindow* main = program_->Windows().Main();
    QTest::mouseClick(main->OnTopZone(), Qt::LeftButton);
    EXPECT_FALSE(program_->Windows().Flags().OnTop);
    EXPECT_FALSE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(main->OnTopZone()->toolTip(), " Currently not always on top ");
    // Changing window flags through QWidget hides the window in Qt, and it may have to be made
    // anew, so both its visibility and its outline are checked after the change.
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->mask().isEmpty());
    QTest::mouseClick(main->OnTopZone(), Qt::LeftButton);
    EXPECT_TRUE(program_->Windows().Flags().OnTop);
    EXPECT_TRUE(main->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(main->OnTopZone()->toolTip(), " Currently always on top ");
    // The zone leaves the stored choice alone: 0, which starts on top, is still there after two
    // flips.
    EXPECT_EQ(program_->Settings().Program().AlwaysOnTop, 0);
}

TEST_F(ProgramTest, StackZoneDoubleClickTogglesTheLargeStack) {
    StartProgram();
    // A double click holds more than one press, yet it has to count as a single toggle; an even
    // number would leave the window as it was.
    QTest::mouseDClick(program_->Windows().Main()->StackZone(), Qt::LeftButton);
    EXPECT_TRUE(program_->Windows().LargeStack()->isVisible());
    EXPECT_TRUE(program_->Windows().Flags().LargeStackWindowOpen);
    QTest::mouseDClick(program_->Windows().Main()->StackZone(), Qt::LeftButton);
    EXPECT_FALSE(program_->Windows().LargeStack()->isVisible());
}

TEST_F(ProgramTest, KeysOfAllThreeWindowsReachTheCalculator) {
    StartProgram();
    // Traced through the windows: 2 and 3 added give 5 in the main window, times 4 gives 20 in the
    // Functions window, and hexadecimal ff is pushed from the large stack, leaving two items.
    Type(program_->Windows().Main(), "2");
    Key(program_->Windows().Main(), Qt::Key_Return);
    Type(program_->Windows().Main(), "3+");
    EXPECT_EQ(program_->Port().Calculator().Stack().Count(), 1);
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Value, 5.0);
    EXPECT_TRUE(Text(program_->Windows().Main()->StackZone())
                    .endsWith(QStringLiteral("5.000000000000000")));

    Key(program_->Windows().Main(), Qt::Key_F1);
    ASSERT_TRUE(program_->Windows().Functions()->isVisible());
    Type(program_->Windows().Functions(), "4*");
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Value, 20.0);
    Key(program_->Windows().Functions(), Qt::Key_F2);
    ASSERT_TRUE(program_->Windows().LargeStack()->isVisible());
    Type(program_->Windows().LargeStack(), "&ff");
    Key(program_->Windows().LargeStack(), Qt::Key_Return);
    EXPECT_EQ(program_->Port().Calculator().Stack().Count(), 2);
    EXPECT_EQ(program_->Windows().LargeStack()->List()->Count(), 2);
    EXPECT_TRUE(
        program_->Windows().LargeStack()->List()->RowText(1).contains(QStringLiteral("&FF")));
    // The stored text has its ampersand doubled, as the copy test below shows with "&&1F"; the
    // list shows the number as it was typed, so its row must hold a single one.
    EXPECT_FALSE(
        program_->Windows().LargeStack()->List()->RowText(1).contains(QStringLiteral("&&")));
    EXPECT_TRUE(Text(program_->Windows().Main()->StackZone()).endsWith(QStringLiteral("&FF")));
}

// A line longer than any zone is given to it only as far as it can be seen (its start, as a
// label cuts a wider text), so that a key costs the same however long the line has grown; the
// value read back is the whole line.
TEST_F(ProgramTest, LongInputLineShowsItsStart) {
    StartProgram();
    // 1501 characters are typed and the zone takes the first 1024 of them: the 1 and 1023 zeros.
    Type(program_->Windows().Main(), QStringLiteral("1") + QString(1500, QLatin1Char('0')));
    EXPECT_EQ(Text(program_->Windows().Main()->EntryZone()),
              QStringLiteral("1") + QString(1023, QLatin1Char('0')));
    Key(program_->Windows().Main(), Qt::Key_Escape);
    // Here the first 1024 characters are zeros, so the digits that matter are out of sight.
    // Backspace must still take the 5 off the end of the whole line, which leaves 12.
    Type(program_->Windows().Main(), QString(3000, QLatin1Char('0')) + QStringLiteral("12.5"));
    EXPECT_EQ(Text(program_->Windows().Main()->EntryZone()), QString(1024, QLatin1Char('0')));
    Key(program_->Windows().Main(), Qt::Key_Backspace);
    EXPECT_EQ(program_->Port().Calculator().InputLine(), std::string(3000, '0') + "12.");
    Key(program_->Windows().Main(), Qt::Key_Return);
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Value, 12.0);
    EXPECT_EQ(Text(program_->Windows().Main()->EntryZone()), QString());
    Type(program_->Windows().Main(), QStringLiteral("12345"));
    EXPECT_EQ(Text(program_->Windows().Main()->EntryZone()), QStringLiteral("12345"));
}

TEST_F(ProgramTest, EntryMessageGivesWayWhenTheTimerFires) {
    StartProgram();
    Type(program_->Windows().Main(), "1");
    Key(program_->Windows().Main(), Qt::Key_Return);
    Type(program_->Windows().Main(), "+");
    EXPECT_TRUE(program_->Port().EntryTimer()->isActive());
    EXPECT_EQ(program_->Port().EntryTimer()->interval(), 3000);
    EXPECT_TRUE(Text(program_->Windows().Main()->EntryZone()).contains(QStringLiteral("addition")));
    // start(1) replaces the 3000 ms with 1 ms so that the test need not wait; the interval the
    // program chose was checked before.
    program_->Port().EntryTimer()->start(1);
    QTRY_COMPARE_WITH_TIMEOUT(Text(program_->Windows().Main()->EntryZone()), QString(), 2000);
    EXPECT_FALSE(program_->Port().EntryTimer()->isActive());
}

TEST_F(ProgramTest, CopyGoesToTheClipboardUntouchedByTheLists) {
    StartProgram();
    Type(program_->Windows().Main(), "&1f");
    Key(program_->Windows().Main(), Qt::Key_Return);
    program_->Windows().ToggleLargeStackWindow();
    // With the focus in the list, Ctrl+C could be taken by the list for its own copying. The
    // clipboard has to hold the calculator's item text, with its doubled ampersand.
    program_->Windows().LargeStack()->List()->setFocus();
    Key(program_->Windows().LargeStack(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "&&1F");
}

// ---- Functions list ----

TEST_F(ProgramTest, FunctionsListFollowsTheMouseAndRunsOnPress) {
    StartProgram();
    program_->Windows().ToggleFunctionsWindow();
    FunctionsList* list = program_->Windows().Functions()->List();
    EXPECT_EQ(list->item(0)->text(), "  +    ...addition");
    QWidget* rows = list->viewport();
    // Rows have a fixed height, so a point is found by counting: 7 pixels below the top of its
    // row. This holds while the list is not scrolled.
    const auto rowCentre = [](int row) { return QPoint(40, row * FunctionsList::kRowHeight + 7); };
    QTest::mouseMove(rows, rowCentre(16));
    EXPECT_EQ(list->currentRow(), 16);
    QTest::mouseMove(rows, rowCentre(17));  // a blank row keeps the highlight
    EXPECT_EQ(list->currentRow(), 16);
    QTest::mouseMove(rows, rowCentre(18));
    EXPECT_EQ(list->currentRow(), 18);

    Type(program_->Windows().Functions(), "2");
    Key(program_->Windows().Functions(), Qt::Key_Return);
    Type(program_->Windows().Functions(), "3");
    Key(program_->Windows().Functions(), Qt::Key_Return);
    Type(program_->Windows().Functions(), "4");
    Key(program_->Windows().Functions(), Qt::Key_Return);
    // The press runs the row, with the right button too, and the release adds nothing: of 2, 3 and
    // 4 the top two become 7, which leaves 2 and 7.
    QTest::mousePress(rows, Qt::RightButton, {}, rowCentre(0));
    QTest::mouseRelease(rows, Qt::RightButton, {}, rowCentre(0));
    EXPECT_EQ(program_->Port().Calculator().Stack().Count(), 2);
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Value, 7.0);
    QTest::mouseDClick(rows, Qt::LeftButton, {}, rowCentre(0));
    // press and double click: the addition twice, but only one pair was left
    EXPECT_EQ(program_->Port().Calculator().Stack().Count(), 1);
    // 2 + 7 is 9; the second addition finds a single item and must leave it.
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Value, 9.0);
}

TEST_F(ProgramTest, FunctionsWindowShowsItsPagesAndHelp) {
    StartProgram();
    FunctionsWindow* commands = program_->Windows().Functions();
    QStringList tabs;
    for (int i = 0; i < commands->Tabs()->count(); ++i) {
        tabs << commands->Tabs()->tabText(i);
    }
    EXPECT_EQ(tabs,
              (QStringList{" Skins ", " At launch ", " Controls ", " Decimal ", " On exit "}));
    EXPECT_EQ(commands->Tabs()->currentIndex(), 0);
    EXPECT_TRUE(commands->HelpText1()->toPlainText().contains("\n& : start hexadecimal input\n"));
    EXPECT_EQ(commands->HelpText2()->toPlainText().split('\n').first(),
              "F1 : show/hide this screen");
    EXPECT_EQ(commands->Box(CheckSetting::QuitOnHide)->text(),
              "Directly exit Ostrel when using the \"hide\" button");
    QTest::mouseClick(commands->HelpButton(), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 1u);
    EXPECT_EQ(opened_[0].toLocalFile(), QDir(ProgramFolder()).filePath("Ostrel.pdf"));
    QTest::mouseClick(commands->WebPageButton(), Qt::LeftButton);
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[1].path(), "/ostrel.php");
}

// ---- Large stack ----

TEST_F(ProgramTest, DoubleClickBringsARowToPlaceOne) {
    StartProgram();
    for (const char* number : {"10", "20", "30", "40"}) {
        Type(program_->Windows().Main(), number);
        Key(program_->Windows().Main(), Qt::Key_Return);
    }
    program_->Windows().ToggleLargeStackWindow();
    LargeStackList* list = program_->Windows().LargeStack()->List();
    ASSERT_EQ(list->Count(), 4);
    EXPECT_EQ(list->CurrentRow(), 3);
    // Row 0 is the top of the list and the deepest item, 10; row 3 is place 1, the newest, 40.
    const QRect first = list->RowRect(0);
    RealDoubleClick(list->viewport(), first.center());
    const engine::CalcStack& stack = program_->Port().Calculator().Stack();
    // GetItem counts from the bottom, so with four items GetItem(4) is place 1. From 10, 20, 30,
    // 40 the double click on 10 gives 20, 30, 40, 10: one item moves to the end and the others
    // close up.
    EXPECT_EQ(stack.GetItem(4).Value, 10.0);
    EXPECT_EQ(stack.GetItem(3).Value, 40.0);
    EXPECT_EQ(stack.GetItem(2).Value, 30.0);
    EXPECT_EQ(stack.GetItem(1).Value, 20.0);
    EXPECT_EQ(list->CurrentRow(), 3);

    // The item at place 1 is already where a double click would bring it, so nothing moves.
    const QRect last = list->RowRect(3);
    RealDoubleClick(list->viewport(), last.center());
    EXPECT_EQ(stack.GetItem(4).Value, 10.0);
    EXPECT_EQ(list->CurrentRow(), 3);
}

// The list draws again what a key changed, and only that when the place numbers stay.
TEST_F(ProgramTest, LargeStackRowsAreDrawnAgainWhenTheirItemChanges) {
    StartProgram();
    for (const char* number : {"10", "20", "30"}) {
        Type(program_->Windows().Main(), number);
        Key(program_->Windows().Main(), Qt::Key_Return);
    }
    program_->Windows().ToggleLargeStackWindow();
    LargeStackList* list = program_->Windows().LargeStack()->List();
    // Lets the painting due from opening the window finish before the recorder is installed, or it
    // would be counted as caused by the key.
    QCoreApplication::processEvents();
    QRegion drawn;
    PaintRecorder recorder(&drawn);
    list->viewport()->installEventFilter(&recorder);

    Type(program_->Windows().Main(), "o");  // the top item, row 2, changes sign
    QCoreApplication::processEvents();
    EXPECT_TRUE(list->RowText(2).endsWith(QStringLiteral("-30.000000000000000")));
    EXPECT_TRUE(drawn.contains(list->RowRect(2)));
    EXPECT_FALSE(drawn.intersects(list->RowRect(0)));
    EXPECT_EQ(list->CurrentRow(), 2);

    drawn = QRegion();
    Key(program_->Windows().Main(), Qt::Key_F4);  // no decimal place: every item is written again
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawn.contains(list->RowRect(0)));
    EXPECT_TRUE(drawn.contains(list->RowRect(1)));
    EXPECT_TRUE(list->RowText(0).endsWith(QStringLiteral(" 10")));
    EXPECT_TRUE(list->RowText(2).endsWith(QStringLiteral(" -30")));

    drawn = QRegion();
    Type(program_->Windows().Main(), "d");  // a drop renumbers every row
    QCoreApplication::processEvents();
    EXPECT_EQ(list->Count(), 2);
    EXPECT_TRUE(drawn.contains(list->RowRect(0)));
    // With -30 dropped, 10 moves from place 3 to place 2: its row stays 0 but its text changes.
    EXPECT_TRUE(list->RowText(0).startsWith(QStringLiteral("   2 :")));
    list->viewport()->removeEventFilter(&recorder);
}

TEST_F(ProgramTest, KeysTypedBeforeTheLargeStackWindowExistsAreListedInIt) {
    // StartProgram then returns without waiting for the work put off until after the calculator is
    // shown, so the keys come first.
    finishStart_ = false;
    StartProgram();
    for (const char* number : {"1", "2", "3"}) {
        Type(program_->Windows().Main(), number);
        Key(program_->Windows().Main(), Qt::Key_Return);
    }
    Key(program_->Windows().Main(),
        Qt::Key_Up);  // shows the list and selects the row above place 1
    LargeStackList* list = program_->Windows().LargeStack()->List();
    EXPECT_TRUE(program_->Windows().LargeStack()->isVisible());
    ASSERT_EQ(list->Count(), 3);
    // Three items sit in rows 0 to 2 with place 1 in row 2; one step up is row 1, place 2.
    EXPECT_EQ(list->CurrentRow(), 1);
    EXPECT_TRUE(list->RowText(0).startsWith(QStringLiteral("   3 :")));
}

// ---- Pickers ----

TEST_F(ProgramTest, DecimalPickerOpensUnderItsZoneAndSetsThePlaces) {
    StartProgram();
    MainWindow* main = program_->Windows().Main();
    main->move(200, 100);
    Picker* picker = program_->Windows().DecimalPicker();
    QTest::mouseClick(main->DecimalZone(), Qt::LeftButton);
    ASSERT_TRUE(picker->isVisible());
    // The place follows the window: with the calculator at (200, 100) the picker opens at (411,
    // 176).
    EXPECT_EQ(picker->pos(), QPoint(200 + 211, 100 + 62 + 14));
    EXPECT_TRUE(picker->Timer()->isActive());
    EXPECT_EQ(picker->Timer()->interval(), 10000);
    // Row r stands for 15 - r places: row 14 for one and row 15 for none. The numbers given to
    // ChooseDecimalPlaces are rows, so 13 means 2 places.
    EXPECT_EQ(picker->List()->item(15)->text(), "no decimal place");
    EXPECT_EQ(picker->List()->item(14)->text(), "1 decimal place");

    QTest::mouseClick(picker->List()->viewport(), Qt::LeftButton, {},
                      picker->List()->visualItemRect(picker->List()->item(15)).center());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_FALSE(picker->Timer()->isActive());
    EXPECT_EQ(Text(main->DecimalZone()), ".0");
    EXPECT_EQ(main->DecimalZone()->toolTip(), " Decimal places = 0. Click or F4 to change ");
    EXPECT_EQ(program_->Port().Calculator().Settings().Decimals, 0);

    QTest::mouseClick(main->DecimalZone(), Qt::LeftButton);
    EXPECT_TRUE(picker->isVisible());
    QTest::mouseClick(main->DecimalZone(), Qt::LeftButton);
    EXPECT_FALSE(picker->isVisible());
}

TEST_F(ProgramTest, PickerRowsShowWholeInTheirWindows) {
    StartProgram();
    for (Picker* picker :
         {program_->Windows().DecimalPicker(), program_->Windows().AnglePicker()}) {
        QListWidget* list = picker->List();
        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->count(); ++row) {
            const QString text = list->item(row)->text();
            EXPECT_LE(metrics.horizontalAdvance(text), RowTextSpace(*list, picker->size()))
                << text.toStdString();
        }
    }
}

TEST_F(ProgramTest, ChoosingDecimalPlacesReformatsOnlyWhenAskedAndChanged) {
    StartProgram();
    Type(program_->Windows().Main(), "2");
    Key(program_->Windows().Main(), Qt::Key_Return);
    Type(program_->Windows().Main(), "3/");
    const QString before = Text(program_->Windows().Main()->StackZone());
    // With this off a new number of places leaves the text on the stack alone, though the number
    // itself is taken.
    program_->Port().Calculator().Settings().UpdateStackOnDecimal = 0;
    program_->Windows().ToggleDecimalsPicker();
    program_->ChooseDecimalPlaces(13);  // 2 places
    EXPECT_EQ(Text(program_->Windows().Main()->StackZone()), before);
    program_->Port().Calculator().Settings().UpdateStackOnDecimal = 1;
    program_->Windows().ToggleDecimalsPicker();
    // The setting already has 2 places from the choice above, so there is nothing to reformat even
    // with the option on.
    program_->ChooseDecimalPlaces(13);  // the same places again
    EXPECT_EQ(Text(program_->Windows().Main()->StackZone()), before);
    program_->Windows().ToggleDecimalsPicker();
    // 2 / 3 to three places in engineering form is 666.667E-3, the exponent being a multiple of
    // three.
    program_->ChooseDecimalPlaces(12);  // 3 places
    EXPECT_TRUE(
        Text(program_->Windows().Main()->StackZone()).endsWith(QStringLiteral("666.667E-3")));
}

TEST_F(ProgramTest, PickerRowsFillTheirWindow) {
    StartProgram();
    for (Picker* picker :
         {program_->Windows().DecimalPicker(), program_->Windows().AnglePicker()}) {
        SCOPED_TRACE(picker->objectName().toStdString());
        picker->show();
        QListWidget* list = picker->List();
        const QRect last = list->visualItemRect(list->item(list->count() - 1));
        // No empty strip under the last row, and no row cut off.
        EXPECT_GE(last.bottom() + 1, list->viewport()->height() - 1);
        // QRect's bottom() is the last pixel line inside, so adding 1 gives the edge. The edge may
        // fall one pixel short of the viewport's height but not pass it.
        EXPECT_LE(last.bottom() + 1, list->viewport()->height());
        picker->hide();
    }
}

TEST_F(ProgramTest, AnglePickerShowsTheModeAndChoosingDegreesShowsDeg) {
    StartProgram();
    Picker* picker = program_->Windows().AnglePicker();
    QTest::mouseClick(program_->Windows().Main()->AngleZone(), Qt::LeftButton);
    ASSERT_TRUE(picker->isVisible());
    // Row 0 is radians and row 1 degrees; the picker marks the mode in force when it opens, as the
    // last check shows again.
    EXPECT_EQ(picker->List()->currentRow(), 0);
    QTest::mouseClick(picker->List()->viewport(), Qt::LeftButton, {},
                      picker->List()->visualItemRect(picker->List()->item(1)).center());
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(Text(program_->Windows().Main()->AngleZone()), "deg");
    EXPECT_FALSE(program_->Port().Calculator().Settings().Radians);
    program_->ToggleAnglePicker();
    EXPECT_EQ(picker->List()->currentRow(), 1);
}

TEST_F(ProgramTest, APickerLeftAloneHidesItselfAndChangesNothing) {
    StartProgram();
    program_->Windows().ClearAlwaysOnTop();
    program_->ToggleAnglePicker();
    program_->Windows().ToggleDecimalsPicker();
    program_->Windows().AnglePicker()->Timer()->start(5);
    program_->Windows().DecimalPicker()->Timer()->start(5);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->Windows().AnglePicker()->isVisible(), 2000);
    QTRY_VERIFY_WITH_TIMEOUT(!program_->Windows().DecimalPicker()->isVisible(), 2000);
    EXPECT_FALSE(program_->Windows().AnglePicker()->Timer()->isActive());
    EXPECT_TRUE(program_->Port().Calculator().Settings().Radians);
    EXPECT_EQ(program_->Port().Calculator().Settings().Decimals, 15);
    EXPECT_FALSE(program_->Windows().Flags().OnTop);
}

// As the manual says: the Decimal page's options apply to the numbers stored from then on; the
// items on the stack are shown again only with the next change of decimal places.
TEST_F(ProgramTest, DecimalOptionsApplyToNewNumbersAndToTheStackAtTheNextPlacesChange) {
    WriteLines(SettingsPath(), {"Decimals= 2"});
    StartProgram();
    Type(program_->Windows().Main(), "1500");
    Key(program_->Windows().Main(), Qt::Key_Return);
    const std::string engineering = program_->Port().Calculator().Stack().GetTop().Text;
    ASSERT_NE(engineering.find("E+3"), std::string::npos) << engineering;
    Key(program_->Windows().Main(), Qt::Key_F1);
    program_->Windows().Functions()->Box(CheckSetting::EngineeringFormat)->click();
    ASSERT_EQ(program_->Port().Calculator().Settings().EngineeringFormat, 0);
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Text, engineering) << "kept as it was";
    Type(program_->Windows().Main(), "1500");
    Key(program_->Windows().Main(), Qt::Key_Return);
    EXPECT_EQ(program_->Port().Calculator().Stack().GetTop().Text.find('E'), std::string::npos);
    EXPECT_TRUE(Text(program_->Windows().Main()->StackZone()).contains(QStringLiteral("E+3")));
    program_->Windows().ToggleDecimalsPicker();
    // The file set 2 places, so 3 is a real change; the same number again would reformat nothing.
    program_->ChooseDecimalPlaces(12);  // 3 places
    EXPECT_FALSE(Text(program_->Windows().Main()->StackZone()).contains(QStringLiteral("E")))
        << "shown again";
}

// The window system can drop the main window's on-top state while a picker, itself on top, is
// open; closing the picker by a choice or its zone tells the window system again, its timer does
// not, and a calculator that is not on top is left so.
TEST_F(ProgramTest, ClosingAPickerKeepsTheCalculatorOnTop) {
    StartProgram();
    // A widget has a native window handle only once that window has been created, so it is taken
    // after the start.
    QWindow* handle = program_->Windows().Main()->windowHandle();
    ASSERT_NE(handle, nullptr);
    // Works on the window handle below the widget, so the program's own OnTop flag still says on
    // top, as when the window system drops the state by itself.
    const auto dropOnTop = [&] { handle->setFlags(handle->flags() & ~Qt::WindowStaysOnTopHint); };
    const auto onTop = [&] { return handle->flags().testFlag(Qt::WindowStaysOnTopHint); };

    program_->ToggleAnglePicker();
    dropOnTop();
    program_->ToggleAnglePicker();
    EXPECT_FALSE(program_->Windows().AnglePicker()->isVisible());
    EXPECT_TRUE(onTop()) << "closed by its zone";

    program_->Windows().ToggleDecimalsPicker();
    dropOnTop();
    program_->ChooseDecimalPlaces(3);
    EXPECT_FALSE(program_->Windows().DecimalPicker()->isVisible());
    EXPECT_TRUE(onTop()) << "closed by a choice";

    program_->Windows().ToggleDecimalsPicker();
    dropOnTop();
    program_->Windows().DecimalPicker()->Timer()->setInterval(1);
    program_->Windows().DecimalPicker()->Timer()->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !program_->Windows().DecimalPicker()->isVisible(); }));
    // Still missing after the timer closed it, so the two checks above owe their result to the
    // close by choice or zone.
    EXPECT_FALSE(onTop()) << "closed by its timer";

    program_->Windows().ClearAlwaysOnTop();
    program_->ToggleAnglePicker();
    program_->ToggleAnglePicker();
    EXPECT_FALSE(onTop()) << "a calculator not on top";
}

// "Show desktop" or Iconify leaves the windows minimized; whatever shows the calculator brings
// back each window that should show.
TEST_F(ProgramTest, ShowingBringsMinimizedWindowsBack) {
    WriteLines(SettingsPath(), {"ShowFunctionWindow= 1"});
    StartProgram();
    // The file opens the second window and F2 the third, so all three are expected back.
    Key(program_->Windows().Main(), Qt::Key_F2);
    const std::vector<std::pair<const char*, std::function<void()>>> ways = {
        {"tray left click", [&] { program_->HandleTrayMessage(kTrayLeftUp); }},
        {"Show Calc or a second start", [&] { program_->ShowAllWindows(); }},
    };
    for (const auto& [name, show] : ways) {
        // The casts give the braces one element type, which the three window classes need to stand
        // in one list.
        for (QWidget* window : {static_cast<QWidget*>(program_->Windows().Main()),
                                static_cast<QWidget*>(program_->Windows().Functions()),
                                static_cast<QWidget*>(program_->Windows().LargeStack())}) {
            window->showMinimized();
        }
        show();
        for (QWidget* window : {static_cast<QWidget*>(program_->Windows().Main()),
                                static_cast<QWidget*>(program_->Windows().Functions()),
                                static_cast<QWidget*>(program_->Windows().LargeStack())}) {
            EXPECT_TRUE(window->isVisible()) << name << ": " << window->objectName().toStdString();
            // Qt counts a minimized window as visible, so isVisible alone would pass without the
            // window having come back.
            EXPECT_FALSE(window->isMinimized())
                << name << ": " << window->objectName().toStdString();
        }
    }
}

// A place saved on a screen that is gone, or at another scale, brings the calculator back
// whole onto a screen, moved in as little as needed; a place inside is kept.
TEST_F(ProgramTest, AWindowSavedOffTheScreensComesBackOntoOne) {
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The fourth place is on the screen, but a window of 262 by 188 does not fit in the 100 by 60
    // pixels left there; it has to be moved in too.
    const struct {
        QPoint saved;
        bool kept;
    } cases[] = {
        {{screen.right() + 3000, screen.bottom() + 2000}, false},
        {{-5000, 40}, false},
        {{40, -3000}, false},
        {{screen.right() - 100, screen.bottom() - 60}, false},
        {{screen.left() + 40, screen.top() + 30}, true},
    };
    for (const auto& c : cases) {
        WriteLines(SettingsPath(), {"WindowPositionX= " + std::to_string(c.saved.x()),
                                    "WindowPositionY= " + std::to_string(c.saved.y())});
        StartProgram();
        const QRect window = program_->Windows().Main()->frameGeometry();
        EXPECT_TRUE(screen.contains(window)) << c.saved.x() << "," << c.saved.y();
        EXPECT_EQ(program_->Windows().Main()->pos() == c.saved, c.kept)
            << c.saved.x() << "," << c.saved.y();
        // Ended before the next file is written, so that each start reads its own place and no
        // earlier program writes over it.
        program_.reset();
    }
}

}  // namespace
}  // namespace ostrel::desktop

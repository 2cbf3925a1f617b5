/*
 * Runs the whole program against skin descriptions and bitmaps written into a temporary skins
 * folder, and checks what reaches the main window and the settings. A test writes its files first,
 * calls StartProgram, then picks a skin through ChooseSkin or the buttons of the functions window.
 * Values carry over from one skin to the next, so the order of the choices matters in many tests.
 * The built-in look is the reference throughout: a window of 262 by 188 with the stack zone at
 * (17, 50).
 */
#include <QPushButton>
#include <QScrollBar>

#include "program_fixture.h"
#include "skin/window_region.h"
#include "windows/functions_window.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

class SkinTest : public ProgramTest {
  protected:
    // Gives the full path of a file in the skins folder, the form in which the chosen skin is also
    // stored in the settings.
    QString SkinPath(const QString& name) const { return QDir(SkinsFolder()).filePath(name); }
};

TEST_F(SkinTest, ChangingSkinShapesTheWindowAndPlacesTheZones) {
    WriteBitmap("round.bmp", QSize(120, 90), QColor(20, 40, 200), 4);
    // The red value of 400 is out of range on purpose and must end as 255. The blue value, stack_y
    // and entry_zone_x are left out, so the built-in 0, 50 and 17 have to remain.
    WriteLines(SkinPath("round.osk"),
               {"bitmap_file=round.bmp", "stack_x=30", "stack_text_color_R=400",
                "stack_text_color_G=10", "entry_zone_y=60"});
    StartProgram();
    ChooseSkin("round.osk");
    MainWindow* main = program_->Windows().Main();
    EXPECT_TRUE(main->isVisible());
    EXPECT_EQ(main->size(), QSize(120, 90));
    EXPECT_EQ(main->mask(), BuildWindowRegion(main->SkinPicture()));
    // The bitmap was written with a frame of 4 pixels: (2, 2) lies in it and is cut from the
    // window, while (4, 4) is the first pixel inside.
    EXPECT_FALSE(main->mask().contains(QPoint(2, 2)));
    EXPECT_TRUE(main->mask().contains(QPoint(4, 4)));
    EXPECT_EQ(main->StackZone()->pos(), QPoint(30, 50));
    EXPECT_EQ(main->EntryZone()->pos(), QPoint(17, 60));
    EXPECT_EQ(main->StackZone()->palette().color(QPalette::WindowText), QColor(255, 10, 0));
    EXPECT_EQ(program_->Settings().Program().SkinFile, SkinPath("round.osk").toStdString());
}

TEST_F(SkinTest, UnnamedValuesKeepThePreviousSkinsUntilTheDefaultIsSet) {
    WriteBitmap("a.bmp", QSize(100, 80), Qt::darkGreen);
    WriteLines(SkinPath("a.osk"), {"bitmap_file=a.bmp", "stack_x=30"});
    WriteLines(SkinPath("b.osk"), {"entry_zone_x=5"});
    StartProgram();
    ChooseSkin("a.osk");
    ChooseSkin("b.osk");
    MainWindow* main = program_->Windows().Main();
    EXPECT_EQ(main->StackZone()->x(), 30);
    EXPECT_EQ(main->EntryZone()->x(), 5);
    EXPECT_EQ(main->size(), QSize(100, 80));  // b names no bitmap: a's stays
    // The default skin resets both the zones and the picture, unlike a description, which changes
    // only what it names.
    program_->Windows().Functions()->DefaultSkinButton()->click();
    EXPECT_EQ(main->StackZone()->pos(), QPoint(17, 50));
    EXPECT_EQ(main->size(), QSize(262, 188));
    EXPECT_EQ(program_->Settings().Program().SkinFile, "default");
    // After the reset, a description without a bitmap still finds the last one named.
    ChooseSkin("b.osk");
    EXPECT_EQ(main->size(), QSize(100, 80));
}

TEST_F(SkinTest, AMissingBitmapKeepsThePictureButTakesTheValues) {
    WriteLines(SkinPath("lost.osk"), {"bitmap_file=lost.bmp", "stack_y=70"});
    StartProgram();
    ChooseSkin("lost.osk");
    // The size stays that of the built-in picture, yet the stack zone moves to the new y of 70: a
    // failed bitmap does not void the rest of the description.
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(262, 188));
    EXPECT_EQ(program_->Windows().Main()->StackZone()->pos(), QPoint(17, 70));
}

TEST_F(SkinTest, ABitmapThatCannotBeReadWholeIsTreatedAsMissing) {
    WriteBitmap("good.bmp", QSize(100, 80), Qt::darkGreen);
    WriteBitmap("cut.bmp", QSize(200, 150), Qt::darkBlue);
    QFile cut(SkinPath("cut.bmp"));
    // Half the file keeps the headers, which still announce 200 by 150, but lacks part of the
    // pixels. A reader that trusted the headers would resize the window.
    ASSERT_TRUE(cut.resize(cut.size() / 2));
    WriteLines(SkinPath("good.osk"), {"bitmap_file=good.bmp"});
    WriteLines(SkinPath("cut.osk"), {"bitmap_file=cut.bmp", "stack_y=40"});
    StartProgram();
    ChooseSkin("good.osk");
    ChooseSkin("cut.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(100, 80));
    // The middle of the 100 by 80 picture is still green, so not even the part of the cut bitmap
    // that could be read was painted over it.
    EXPECT_EQ(program_->Windows().Main()->SkinPicture().pixelColor(50, 40), QColor(Qt::darkGreen));
    EXPECT_EQ(program_->Windows().Main()->StackZone()->pos(), QPoint(17, 40));
}

TEST_F(SkinTest, ABitmapOutsideTheSkinsFolderIsRefused) {
    QImage outside(50, 40, QImage::Format_RGB888);
    outside.fill(Qt::red);
    // This file is a sound picture that exists, so only its place outside the skins folder can be
    // the reason to refuse it. Its 50 by 40 size would show at once if it were loaded.
    ASSERT_TRUE(outside.save(QDir(ProgramFolder()).filePath("outside.bmp"), "BMP"));
    WriteBitmap("inside.bmp", QSize(70, 60), Qt::blue);
    WriteLines(SkinPath("inside.osk"), {"bitmap_file=inside.bmp"});
    WriteLines(SkinPath("escape.osk"), {"bitmap_file=../outside.bmp", "stack_x=3"});
    WriteLines(SkinPath("absolute.osk"),
               {"bitmap_file=" + QDir(ProgramFolder()).filePath("outside.bmp").toStdString()});
    WriteLines(SkinPath("plain.osk"), {"stack_x=4"});
    StartProgram();
    ChooseSkin("inside.osk");
    ChooseSkin("escape.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(70, 60));
    // As with a missing bitmap, the other values of the description are still taken.
    EXPECT_EQ(program_->Windows().Main()->StackZone()->x(), 3);
    ChooseSkin("absolute.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(70, 60));
    // The refused name is the last one named: a description without one loads nothing either.
    program_->SetDefaultSkin();
    // If inside.bmp were still the remembered name, this description would bring the window back
    // to 70 by 60.
    ChooseSkin("plain.osk");
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(262, 188));
}

TEST_F(SkinTest, StartUpLoadsTheSkinOfTheSettingsOrKeepsTheBuiltInOne) {
    WriteBitmap("wide.bmp", QSize(300, 100), Qt::black, 2);
    WriteLines(SkinPath("wide.osk"), {"bitmap_file=wide.bmp"});
    WriteLines(SettingsPath(),
               {"SkinFile=" + SkinPath("wide.osk").toStdString(), "ConfirmQuit= 0"});
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(300, 100));
    // The first program has to be gone before the settings file is written again, so that nothing
    // it saves at its end can replace the new lines.
    program_.reset();

    const std::string missing = SkinPath("gone.osk").toStdString();
    WriteLines(SettingsPath(), {"SkinFile=" + missing, "ConfirmQuit= 0"});
    StartProgram();
    EXPECT_EQ(program_->Windows().Main()->size(), QSize(262, 188));
    program_->QuitProgram();
    // A skin that cannot be found keeps its place in the settings when the program quits, so it is
    // used again once the file is back.
    EXPECT_EQ(ReadLines(SettingsPath()).back(), "SkinFile=" + missing);
}

TEST_F(SkinTest, ChangeSkinWithNothingSelectedDoesNothing) {
    WriteLines(SkinPath("a.osk"), {"stack_x=30"});
    StartProgram();
    program_->Windows().ToggleFunctionsWindow();
    EXPECT_EQ(program_->Windows().Functions()->SkinList()->count(), 1);
    program_->Windows().Functions()->ChangeSkinButton()->click();
    EXPECT_EQ(program_->Settings().Program().SkinFile, "default");
    // With a.osk applied, the zone would stand at 30.
    EXPECT_EQ(program_->Windows().Main()->StackZone()->x(), 17);
}

TEST_F(SkinTest, ASkinNameWithALineBreakIsNeverOfferedNorStored) {
    // Stored in SkinFile, such a name would add a line "Decimals=3" to the settings file.
    WriteLines(SkinPath("plain.osk"), {"stack_x=30"});
    WriteLines(SkinPath(QStringLiteral("a\nDecimals=3.osk")), {"stack_x=40"});
    // A tab would not split a line of the settings file, yet the name is left out of the list too.
    WriteLines(SkinPath(QStringLiteral("tab\there.osk")), {"stack_x=50"});
    StartProgram();
    program_->Windows().ToggleFunctionsWindow();
    QuietList* list = program_->Windows().Functions()->SkinList();
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("plain.osk"));

    // Even when such a name reaches the list, "Change skin" does not take it.
    list->addItem(QStringLiteral("a\nDecimals=3.osk"));
    // Row 0 is plain.osk, so row 1 is the name just added by hand.
    list->setCurrentRow(1);
    program_->Windows().Functions()->ChangeSkinButton()->click();
    EXPECT_EQ(program_->Settings().Program().SkinFile, "default");
    EXPECT_EQ(program_->Windows().Main()->StackZone()->x(), 17);
    program_->QuitProgram();
    const std::vector<std::string> written = ReadLines(SettingsPath());
    // A stored line break would make 16 lines of the 15, the last one reading "Decimals=3.osk".
    ASSERT_EQ(written.size(), 15u);
    EXPECT_EQ(written[6], "Decimals= 15");
    EXPECT_EQ(written.back(), "SkinFile=default");
}

TEST_F(SkinTest, ApplyingASkinWhileHiddenShowsTheCalculator) {
    WriteLines(SkinPath("a.osk"), {"stack_x=30"});
    StartProgram();
    program_->Windows().HideAllWindows();
    program_->Windows().ShowFunctionsWindowFromTray();
    EXPECT_FALSE(program_->Windows().Main()->isVisible());
    // The main window is hidden while the functions window is open, so only applying the skin can
    // bring it back.
    program_->Windows().Functions()->DefaultSkinButton()->click();
    EXPECT_TRUE(program_->Windows().Main()->isVisible());
}

TEST_F(SkinTest, TransparencyFollowsTheBar) {
    StartProgram();
    QScrollBar* bar = program_->Windows().Functions()->TransparencyBar();
    EXPECT_EQ(bar->minimum(), 50);
    EXPECT_EQ(bar->maximum(), 255);
    EXPECT_EQ(bar->pageStep(), 25);
    bar->setValue(50);
    // One step of the bar changes the opacity by 1/255, about 0.004, so the tolerance forgives
    // rounding but not a missed page step of 25.
    EXPECT_NEAR(program_->Windows().Main()->windowOpacity(), 50 / 255.0, 0.01);
    EXPECT_EQ(program_->Settings().Program().Transparency, 50);
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // One page step takes the bar from 50 to 75, an opacity of about 0.29.
    EXPECT_NEAR(program_->Windows().Main()->windowOpacity(), 75 / 255.0, 0.01);
}

}  // namespace
}  // namespace ostrel::desktop

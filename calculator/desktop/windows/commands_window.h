#pragma once

#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include "windows/check_value_box.h"
#include "windows/quiet_list.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ostrel::desktop {

// lstFunctions: the 39 rows of the command table. The selection follows the mouse, skipping
// the blank separator rows, and a press or a double click runs the selected row.
class FunctionsList : public QuietList {
    Q_OBJECT
  public:
    static constexpr int kRowHeight = 14;

    explicit FunctionsList(QWidget* parent = nullptr);

    void SetRows(const QStringList& descriptions);
    // The blank rows between the groups of the table (zero-based).
    static bool IsSeparatorRow(int row);

  signals:
    // A row to run, 1 to 39.
    void runRow(int row);

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int RowAt(int y) const;
    void FollowMouse(int y);
    void RunSelected(int y);
};

// frmCommands: the functions list and the five pages of settings and help.
class CommandsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit CommandsWindow(QWidget* parent = nullptr);

    FunctionsList* Functions() const { return functions_; }
    QTabWidget* Tabs() const { return tabs_; }
    QuietList* SkinList() const { return skins_; }
    QScrollBar* TransparencyBar() const { return transparency_; }
    QPushButton* ChangeSkinButton() const { return changeSkin_; }
    QPushButton* DefaultSkinButton() const { return defaultSkin_; }
    QPushButton* HelpButton() const { return help_; }
    QPushButton* WebPageButton() const { return webPage_; }
    QPlainTextEdit* HelpText1() const { return help1_; }
    QPlainTextEdit* HelpText2() const { return help2_; }

    CheckValueBox* OnTopBox() const { return onTop_; }
    CheckValueBox* ShowFunctionsBox() const { return showFunctions_; }
    CheckValueBox* HideBox() const { return hide_; }
    CheckValueBox* FillDecimalsBox() const { return fillDecimals_; }
    CheckValueBox* FullPrecisionBox() const { return fullPrecision_; }
    CheckValueBox* DecimalUpdateBox() const { return decimalUpdate_; }
    CheckValueBox* EngineeringBox() const { return engineering_; }
    CheckValueBox* DirectExitBox() const { return directExit_; }
    CheckValueBox* ConfirmExitBox() const { return confirmExit_; }

    // Lists the "*.osk" files of the folder by name.
    void ReadSkinsFolder(const QString& folder);
    QString SkinsFolder() const { return skinsFolder_; }

    static QStringList HelpLines1();
    static QStringList HelpLines2();

  signals:
    // The window's own close box was used; the window stays until the program hides it.
    void closeBoxClicked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    QWidget* BuildSkinsPage();
    QWidget* BuildLaunchPage();
    QWidget* BuildControlsPage();
    QWidget* BuildDecimalPage();
    QWidget* BuildExitPage();

    FunctionsList* functions_;
    QTabWidget* tabs_;
    QLabel* logo_;
    QPushButton* webPage_;
    QPushButton* help_;
    QuietList* skins_ = nullptr;
    QPushButton* changeSkin_ = nullptr;
    QPushButton* defaultSkin_ = nullptr;
    QScrollBar* transparency_ = nullptr;
    QPlainTextEdit* help1_ = nullptr;
    QPlainTextEdit* help2_ = nullptr;
    CheckValueBox* onTop_ = nullptr;
    CheckValueBox* showFunctions_ = nullptr;
    CheckValueBox* hide_ = nullptr;
    CheckValueBox* fillDecimals_ = nullptr;
    CheckValueBox* fullPrecision_ = nullptr;
    CheckValueBox* decimalUpdate_ = nullptr;
    CheckValueBox* engineering_ = nullptr;
    CheckValueBox* directExit_ = nullptr;
    CheckValueBox* confirmExit_ = nullptr;
    QString skinsFolder_;
};

}  // namespace ostrel::desktop

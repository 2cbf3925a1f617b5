#pragma once

#include <QHash>
#include <QScrollBar>
#include <QStringList>
#include <QWidget>

#include <array>
#include <cstddef>
#include <initializer_list>

#include "files/settings_table.h"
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
    // Runs the selected row as a press on it does (Space); nothing on a blank row.
    void RunCurrentRow();

  signals:
    // A row to run, 1 to 39.
    void runRow(int row);

  protected:
    // The row under the keyboard is the selected row, as the row under the mouse is.
    void focusInEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    int RowAt(int y) const;
    void FollowMouse(int y);
    void RunSelected(int y);
};

// frmCommands: the functions list and the five pages of settings and help.
class FunctionsWindow : public QWidget {
    Q_OBJECT
  public:
    explicit FunctionsWindow(QWidget* parent = nullptr);

    FunctionsList* List() const { return functions_; }
    QTabWidget* Tabs() const { return tabs_; }
    QuietList* SkinList() const { return skins_; }
    QScrollBar* TransparencyBar() const { return transparency_; }
    QPushButton* ChangeSkinButton() const { return changeSkin_; }
    QPushButton* DefaultSkinButton() const { return defaultSkin_; }
    QPushButton* HelpButton() const { return help_; }
    QPushButton* WebPageButton() const { return webPage_; }
    QPlainTextEdit* HelpText1() const { return help1_; }
    QPlainTextEdit* HelpText2() const { return help2_; }

    // The check box of a setting; captions and names come from the settings table.
    CheckValueBox* Box(CheckSetting setting) const {
        return boxes_[static_cast<std::size_t>(setting)];
    }

    // Lists the "*.osk" files of the skins folders by name; of two with the same name, the one
    // in the earlier folder.
    void ReadSkinsFolders(const QStringList& folders);
    // The description a listed name stands for; empty for a name not listed.
    QString SkinPath(const QString& name) const { return skinPaths_.value(name); }

    static QStringList HelpLines1();
    static QStringList HelpLines2();

  signals:
    // The window's own close box was used; the window stays until the program hides it.
    void closeBoxClicked();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // Lays the window out at the design's sizes, grown where the desktop's font needs more
    // room, so that no caption is cut.
    void FitToTexts();
    QWidget* BuildSkinsPage();
    QWidget* BuildLaunchPage();
    QWidget* BuildControlsPage();
    QWidget* BuildDecimalPage();
    QWidget* BuildExitPage();
    // A page of check boxes, one to a band of alternating colour.
    QWidget* BuildCheckBoxPage(std::initializer_list<CheckSetting> settings);
    CheckValueBox* MakeBox(CheckSetting setting);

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
    std::array<CheckValueBox*, kCheckSettings.size()> boxes_{};
    QHash<QString, QString> skinPaths_;
};

}  // namespace ostrel::desktop

#pragma once

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "engine/install_host.h"
#include "engine/shortcuts.h"
#include "wizard/folder_list.h"
#include "wizard/setup_dialogs.h"
#include "wizard/wizard_page.h"

namespace ostrel {

class SpokenNotice;

// frmAbout: the welcome page.
class AboutPage : public WizardPage {
    Q_OBJECT
  public:
    AboutPage(const QString& caption, const QString& productName);
};

// frmInstall: the installation folder, typed or chosen in the drive and folder lists.
class FolderPage : public WizardPage {
    Q_OBJECT
  public:
    FolderPage(const QString& caption, const QString& productName);

    QLineEdit* pathBox() const { return txtInstallPath_; }
    FolderChooser* chooser() const { return chooser_; }

  signals:
    // A folder of the list was clicked; the path box already shows the resulting path.
    void installPathChosen(const QString& path);

  private:
    QLineEdit* txtInstallPath_;
    FolderChooser* chooser_;
};

// frmShort: which shortcuts to make.
class ShortcutsPage : public WizardPage {
    Q_OBJECT
  public:
    ShortcutsPage(const QString& caption, const QString& productName);

    ShortcutChoices choices() const;
    QCheckBox* desktopBox() const { return chkDesktop_; }
    QCheckBox* startupBox() const { return chkStartup_; }
    QCheckBox* startMenuBox() const { return chkStart_; }

  private:
    QCheckBox* chkDesktop_;
    QCheckBox* chkStartup_;
    QCheckBox* chkStart_;
};

// frmLog: shows the installation log while it runs and is the engine's window.
class LogPage : public WizardPage, public InstallHost {
    Q_OBJECT
  public:
    LogPage(const QString& caption, const ShortcutsPage& shortcuts, const SetupDialogs& dialogs);

    const std::string& logText() const { return log_; }

    void AppendLog(std::string_view piece) override;
    void SetFinishCaption(std::string_view caption) override;
    void EnableFinish() override;
    void ShowError(std::string_view text, std::string_view title) override;
    ShortcutChoices ChosenShortcuts() override;
    std::optional<SpecialFolders> ShortcutFolders() override;
    bool AskReplaceExisting(const std::vector<std::string>& paths) override;
    AccountFolders Account() override;

  private:
    QPlainTextEdit* txtLog_;
    SpokenNotice* notice_;
    const ShortcutsPage& shortcuts_;
    const SetupDialogs& dialogs_;
    std::string log_;
    QString lastError_;
};

// frmEnd: the closing page.
class EndPage : public WizardPage {
    Q_OBJECT
  public:
    explicit EndPage(const QString& caption);
};

// The desktop, menu and autostart folders of this account, nothing when there is no home.
std::optional<SpecialFolders> ThisAccountsSpecialFolders();

}  // namespace ostrel

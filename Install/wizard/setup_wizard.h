#pragma once

#include <QObject>
#include <memory>

#include "engine/install_context.h"
#include "engine/install_host.h"
#include "wizard/setup_dialogs.h"
#include "wizard/setup_pages.h"

namespace ostrel {

// The wizard's start routine and page transitions: welcome, folder, shortcuts, log, end,
// forward only. The installation runs when the shortcuts page is left.
class SetupWizard : public QObject {
    Q_OBJECT
  public:
    SetupWizard(InstallContext context, ComponentRegistrar& registrar, SetupDialogs dialogs);
    ~SetupWizard() override;

    // Shows the welcome page.
    void start();

    const InstallContext& context() const { return context_; }
    AboutPage* aboutPage() const { return frmAbout_.get(); }
    FolderPage* folderPage() const { return frmInstall_.get(); }
    ShortcutsPage* shortcutsPage() const { return frmShort_.get(); }
    LogPage* logPage() const { return frmLog_.get(); }
    EndPage* endPage() const { return frmEnd_.get(); }

  signals:
    // EndSetup: every page is hidden and the program is to end.
    void setupEnded();

  private:
    void moveOn(WizardPage* from, WizardPage* to);
    void askToCancel(WizardPage* page);
    void leaveFolderPage();
    void leaveShortcutsPage();
    // Shows why the chosen folders may not be installed into, and stays on the page: true then.
    bool refuseChoice(WizardPage* page, const std::string& installPath,
                      const ShortcutChoices& choices);
    void leaveLogPage();
    void endSetup();

    InstallContext context_;
    ComponentRegistrar& registrar_;
    SetupDialogs dialogs_;
    std::unique_ptr<AboutPage> frmAbout_;
    std::unique_ptr<FolderPage> frmInstall_;
    std::unique_ptr<ShortcutsPage> frmShort_;
    std::unique_ptr<LogPage> frmLog_;
    std::unique_ptr<EndPage> frmEnd_;
    bool installing_ = false;
};

inline constexpr const char* kControlCharacterInPath =
    "   The installation path holds a line break or another control character.   ";

// "   The folder ... already holds other files.   " and the question that follows it.
QString ForeignFolderQuestion(const QString& folder, const QString& productName);

// "   These files were not made by ... :   ", the files (the first ten, then how many more) and
// "   Replace them ?   ".
QString ReplaceExistingQuestion(const std::vector<std::string>& paths,
                                const std::string& productName);

}  // namespace ostrel

/*
 * Runs the installer's windows: it builds the five pages, fills them from context_ and connects
 * their buttons to the methods that hide one page and show the next. The folder page must pass its
 * checks before its path is stored in context_, and the shortcuts page checks that path again
 * together with the chosen shortcuts. RunInstallation then works from context_ and reports to the
 * log page. Every way out goes through endSetup, which hides the pages and emits setupEnded.
 */
#include "wizard/setup_wizard.h"

#include <QCoreApplication>
#include <QDir>

#include "account/account_folders.h"
#include "common/text_file.h"
#include "engine/file_operations.h"
#include "engine/installation_checks.h"
#include "engine/run_installation.h"
#include "engine/shortcuts.h"

namespace ostrel {

// Both places are filled by one arg call in a single pass, so a folder whose name holds "%2" is
// shown as it is, while the product name lands in both of its places.
QString ForeignFolderQuestion(const QString& folder, const QString& productName) {
    return QStringLiteral(
               "   The folder %1 already holds other files.   \r\n"
               "   Uninstall would remove them together with %2.   \r\n"
               "   Install %2 there all the same ?   ")
        .arg(folder, productName);
}

QString ReplaceExistingQuestion(const std::vector<std::string>& paths,
                                const std::string& productName) {
    // Limits the height of the question: with 13 paths, ten are listed and a line "and 3 more"
    // follows; with exactly ten, that line is left out.
    constexpr std::size_t kShown = 10;
    QString text = QStringLiteral("   These files were not made by %1 :   \r\n")
                       .arg(QString::fromStdString(productName));
    for (std::size_t i = 0; i < paths.size() && i < kShown; ++i) {
        // Each path is filled into its own piece before it is appended, so a percent sign in one
        // file name can't be taken for a place marker by a later arg call.
        text += QStringLiteral("   %1   \r\n").arg(QString::fromStdString(paths[i]));
    }
    if (paths.size() > kShown) {
        text += QStringLiteral("   and %1 more   \r\n").arg(paths.size() - kShown);
    }
    return text + QStringLiteral("   Replace them ?   ");
}

SetupWizard::SetupWizard(InstallContext context, ComponentRegistrar& registrar,
                         SetupDialogs dialogs)
    : context_(std::move(context)), registrar_(registrar), dialogs_(std::move(dialogs)) {
    // The parameters were moved from in the initialiser list, so from here on only the members
    // context_ and dialogs_ may be read.
    const QString product = QString::fromStdString(context_.ProductName);
    const QString caption = product + QStringLiteral(" install");
    frmAbout_ = std::make_unique<AboutPage>(caption, product);
    frmInstall_ = std::make_unique<FolderPage>(caption, product);
    frmShort_ = std::make_unique<ShortcutsPage>(caption, product);
    // The log page keeps references to the shortcuts page and to dialogs_, so the shortcuts page
    // must be made first; the member order in the class also destroys the log page before it.
    frmLog_ = std::make_unique<LogPage>(caption, *frmShort_, dialogs_);
    frmEnd_ = std::make_unique<EndPage>(caption);

    frmInstall_->pathBox()->setText(QString::fromStdString(context_.InstallPath));
    frmInstall_->chooser()->folders()->setCurrentFolder(QDir::currentPath());

    connect(frmAbout_->defaultButton(), &QPushButton::clicked, this,
            [this] { moveOn(frmAbout_.get(), frmInstall_.get()); });
    // Only a click in the folder list arrives here. Text typed into the path box reaches context_
    // when leaveFolderPage accepts it.
    connect(frmInstall_.get(), &FolderPage::installPathChosen, this,
            [this](const QString& path) { context_.InstallPath = path.toStdString(); });
    connect(frmInstall_->defaultButton(), &QPushButton::clicked, this,
            [this] { leaveFolderPage(); });
    connect(frmShort_->defaultButton(), &QPushButton::clicked, this,
            [this] { leaveShortcutsPage(); });
    connect(frmLog_->defaultButton(), &QPushButton::clicked, this, [this] { leaveLogPage(); });
    connect(frmEnd_->defaultButton(), &QPushButton::clicked, this, [this] { endSetup(); });

    // On these three pages nothing has been installed yet, so Cancel and a close request both lead
    // to the same question.
    for (WizardPage* page :
         {static_cast<WizardPage*>(frmAbout_.get()), static_cast<WizardPage*>(frmInstall_.get()),
          static_cast<WizardPage*>(frmShort_.get())}) {
        connect(page->cancelButton(), &QPushButton::clicked, this,
                [this, page] { askToCancel(page); });
        connect(page, &WizardPage::closeRequested, this, [this, page] { askToCancel(page); });
    }
    // A close request counts as a press of the default button, and only once that button is
    // enabled; until then it has no effect, so the page stays open during the run.
    connect(frmLog_.get(), &WizardPage::closeRequested, this, [this] {
        if (frmLog_->defaultButton()->isEnabled()) {
            frmLog_->defaultButton()->click();
        }
    });
    connect(frmEnd_.get(), &WizardPage::closeRequested, this, [this] { endSetup(); });
}

SetupWizard::~SetupWizard() = default;

void SetupWizard::start() {
    frmAbout_->showCentred();
}

void SetupWizard::moveOn(WizardPage* from, WizardPage* to) {
    from->hide();
    to->showCentred();
}

void SetupWizard::askToCancel(WizardPage* page) {
    if (dialogs_.AskYesNo(page, QStringLiteral("   Abort installation ?   "),
                          QStringLiteral("Please confirm"), QMessageBox::NoIcon)) {
        endSetup();
    }
}

void SetupWizard::leaveFolderPage() {
    // Made absolute so that the removal program, started elsewhere, finds the same folder.
    const std::string typed = frmInstall_->pathBox()->text().toStdString();
    // A blank box, or one with spaces only, keeps the user on the page without a message.
    if (frmInstall_->pathBox()->text().trimmed().isEmpty()) {
        return;
    }
    const std::string path = NormalizeInstallPath(typed);
    // Such a path would break the uninstall list into other lines.
    if (HasControlCharacter(typed) || HasControlCharacter(path)) {
        dialogs_.ShowError(frmInstall_.get(), QString::fromUtf8(kControlCharacterInPath),
                           QStringLiteral("Install error"));
        return;
    }
    // The question appears only for a foreign folder that isn't empty; answering No returns to the
    // page with context_ unchanged.
    if (IsForeignNonEmptyFolder(path, context_.ProductName) &&
        !dialogs_.AskYesNo(frmInstall_.get(),
                           ForeignFolderQuestion(QString::fromStdString(path),
                                                 QString::fromStdString(context_.ProductName)),
                           QStringLiteral("Please confirm"), QMessageBox::Warning)) {
        return;
    }
    // With all three shortcuts off, this judges the installation folder alone; the real choices
    // are judged when the shortcuts page is left.
    if (refuseChoice(frmInstall_.get(), path, ShortcutChoices{false, false, false})) {
        return;
    }
    context_.InstallPath = path;
    moveOn(frmInstall_.get(), frmShort_.get());
}

bool SetupWizard::refuseChoice(WizardPage* page, const std::string& installPath,
                               const ShortcutChoices& choices) {
    // The check works on a copy, so a refused path or its shortcut folders never get into
    // context_.
    InstallContext chosen = context_;
    chosen.InstallPath = installPath;
    SetShortcutFolders(chosen, ThisAccountsSpecialFolders());
    const auto refusal = InstallationRefusal(chosen, choices, ThisAccountsFolders());
    if (refusal) {
        QString text = QString::fromStdString(*refusal);
        text[0] = text[0].toUpper();
        dialogs_.ShowError(page, QStringLiteral("    %1    ").arg(text),
                           QStringLiteral("Install error"));
    }
    return refusal.has_value();
}

void SetupWizard::leaveShortcutsPage() {
    // installing_ is never reset, so a second click can't start another run. It is set only after
    // the choices are accepted, which lets the user correct a refused choice and try again.
    if (installing_ || refuseChoice(frmShort_.get(), context_.InstallPath, frmShort_->choices())) {
        return;
    }
    installing_ = true;
    moveOn(frmShort_.get(), frmLog_.get());
    // RunInstallation is called directly on this thread, so pending events are handled first to
    // let the log page appear. User input is left out, so no click is acted on between the page
    // change and the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    RunInstallation(context_, *frmLog_, registrar_);
}

void SetupWizard::leaveLogPage() {
    // The button's caption decides the way out: "Finish" ends the setup at once, any other text
    // leads to the closing page. The comparison is exact, so a changed wording of the caption
    // changes the path taken.
    if (frmLog_->defaultButton()->text() == QStringLiteral("Finish")) {
        endSetup();
    } else {
        moveOn(frmLog_.get(), frmEnd_.get());
    }
}

void SetupWizard::endSetup() {
    // Hides all five pages, whichever is open, so the callers needn't say where they are. The
    // pages are only hidden here and stay owned by the wizard.
    for (QWidget* page :
         {static_cast<QWidget*>(frmAbout_.get()), static_cast<QWidget*>(frmInstall_.get()),
          static_cast<QWidget*>(frmShort_.get()), static_cast<QWidget*>(frmLog_.get()),
          static_cast<QWidget*>(frmEnd_.get())}) {
        page->hide();
    }
    emit setupEnded();
}

}  // namespace ostrel

#include "wizard/setup_pages.h"

#include "account/account_folders.h"

#include <QApplication>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include "common/spoken_notice.h"
#include "wizard/page_accessibility.h"
#include "wizard/setup_wizard.h"
#include "wizard/twips.h"

namespace ostrel {
namespace {

const QString kNext = QStringLiteral("Next >");
constexpr int kOutcomeDelayMs = 500;

QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

AboutPage::AboutPage(const QString& caption, const QString& productName)
    : WizardPage(caption, kNext, true) {
    defaultButton()->setObjectName(QStringLiteral("cmdInstall"));
    const auto centred = [this](const QString& text, const QFont& font, int top) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setGeometry(Px(2130), Px(top), Px(4095), Px(345));
        return label;
    };
    centred(tr("This assistant will install"), PageFont(9.75, true), 2625)
        ->setObjectName(QStringLiteral("Label1"));
    QLabel* name = centred(productName, PageFont(14.25, true, true), 3225);
    name->setObjectName(QStringLiteral("Label2"));
    QPalette green = name->palette();
    green.setColor(QPalette::WindowText, QColor(0x00, 0x80, 0x00));  // &H00008000&
    name->setPalette(green);
    centred(tr("on your system."), PageFont(9.75, true), 3810)
        ->setObjectName(QStringLiteral("Label3"));
    // The product's name alone is too short for screen readers to say among the page's texts:
    // the heading says the whole sentence, and the labels it holds are not said twice.
    DescribePage(*this,
                 tr("Welcome. %1 %2 %3")
                     .arg(tr("This assistant will install"), productName, tr("on your system.")),
                 QString());
}

FolderPage::FolderPage(const QString& caption, const QString& productName)
    : WizardPage(caption, kNext, true) {
    defaultButton()->setObjectName(QStringLiteral("cmdInstall"));
    addLabel(tr("Installation path :"), 9.75, 2295, 885)->setObjectName("Label5");
    txtInstallPath_ = new QLineEdit(this);
    txtInstallPath_->setObjectName(QStringLiteral("txtInstallPath"));
    txtInstallPath_->setAccessibleName(tr("Installation path"));
    txtInstallPath_->setGeometry(Px(2295), Px(1215), Px(3480), Px(300));
    addLabel(tr("Change installation path ..."), 9.75, 2295, 1815)->setObjectName("Label1");
    // An empty path would put the program files into the folder Install runs from.
    connect(txtInstallPath_, &QLineEdit::textChanged, this, [this](const QString& text) {
        defaultButton()->setEnabled(!text.trimmed().isEmpty());
    });

    chooser_ = new FolderChooser(this);
    chooser_->move(Px(2175), Px(2145));
    auto* notice = new SpokenNotice(this, tr("Installation path"));
    connect(chooser_->folders(), &FolderList::folderClicked, this,
            [this, productName, notice](const QString& folder) {
                const QString path = folder.endsWith(QLatin1Char('/'))
                                         ? folder + productName
                                         : folder + QLatin1Char('/') + productName;
                txtInstallPath_->setText(path);
                emit installPathChosen(path);
                // Chosen from the folder list, the new path is out of sight of the focus.
                notice->Say(tr("Installation path: %1").arg(path));
            });
    DescribePage(*this, tr("Installation folder"), QString());
}

ShortcutsPage::ShortcutsPage(const QString& caption, const QString& productName)
    : WizardPage(caption, kNext, true) {
    defaultButton()->setObjectName(QStringLiteral("cmdInstall"));
    addLabel(tr("Shortcuts to create ?"), 9.75, 2445, 2715)->setObjectName("Label5");

    auto* frame = new QGroupBox(QLatin1Char(' ') + productName + QLatin1Char(' '), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(Px(2445), Px(3030), Px(3150), Px(1875));
    frame->setFont(DialogFont(12, true));

    auto* layout = new QVBoxLayout(frame);
    layout->setContentsMargins(Px(120), Px(90), Px(15), Px(90));
    // The check boxes keep the small dialog font rather than the frame's title font.
    const QFont boxFont = DialogFont();
    const auto box = [&](const QString& text, const char* name, bool checked) {
        auto* check = new QCheckBox(text, frame);
        check->setObjectName(QLatin1String(name));
        check->setFont(boxFont);
        check->setChecked(checked);
        layout->addWidget(check);
        return check;
    };
    const ShortcutChoices defaults;
    chkDesktop_ = box(tr("desktop shortcut"), "chkDesktop", defaults.Desktop);
    chkStartup_ = box(tr("startup shortcut"), "chkStartup", defaults.Startup);
    chkStart_ = box(tr("start menu group and shortcuts"), "chkStart", defaults.StartMenu);
    DescribePage(*this, tr("Shortcuts"), QString());
}

ShortcutChoices ShortcutsPage::choices() const {
    return {chkDesktop_->isChecked(), chkStartup_->isChecked(), chkStart_->isChecked()};
}

LogPage::LogPage(const QString& caption, const ShortcutsPage& shortcuts,
                 const SetupDialogs& dialogs)
    : WizardPage(caption, kNext, false), shortcuts_(shortcuts), dialogs_(dialogs) {
    defaultButton()->setObjectName(QStringLiteral("cmdFinish"));
    defaultButton()->setEnabled(false);
    txtLog_ = new QPlainTextEdit(this);
    txtLog_->setObjectName(QStringLiteral("txtLog"));
    txtLog_->setGeometry(Px(2235), Px(615), Px(3600), Px(5760));
    txtLog_->setReadOnly(true);
    txtLog_->setFrameShape(QFrame::NoFrame);
    txtLog_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    txtLog_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reached with Tab only, and read line by line with a caret of its own.
    txtLog_->setFocusPolicy(Qt::TabFocus);
    txtLog_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    txtLog_->setAccessibleName(tr("Installation log"));
    txtLog_->setFont(DialogFont());
    QPalette face = txtLog_->palette();
    face.setColor(QPalette::Base, face.color(QPalette::Button));
    txtLog_->setPalette(face);
    notice_ = new SpokenNotice(this, tr("Installation"));
    DescribePage(*this, tr("Installing"),
                 tr("The log of the installation; Tab reaches it, to be read line by line"));
}

void LogPage::AppendLog(std::string_view piece) {
    log_ += piece;
    QString shown = QString::fromStdString(log_);
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    txtLog_->setPlainText(shown);
    // The installation holds the event loop; draw each step as it is reported.
    txtLog_->repaint();
}

void LogPage::SetFinishCaption(std::string_view caption) {
    defaultButton()->setText(FromStd(caption));
}

void LogPage::EnableFinish() {
    defaultButton()->setEnabled(true);
    defaultButton()->setFocus();
    // A failed installation ends on Finish, a successful one goes on with Next.
    const bool failed = defaultButton()->text() == QStringLiteral("Finish");
    // The error box may open while the screen reader is still presenting this page, and go
    // unheard: its text is said again here.
    const QString outcome =
        failed ? tr("Installation failed: %1. Enter ends the setup.").arg(lastError_.simplified())
               : tr("Installation done. Enter goes on.");
    // Said once the screen reader has presented the page and its button, which arrive together
    // when the installation ends: said at the same moment, it was lost among them.
    QTimer::singleShot(kOutcomeDelayMs, notice_,
                       [notice = notice_, outcome] { notice->Say(outcome); });
}

void LogPage::ShowError(std::string_view text, std::string_view title) {
    lastError_ = FromStd(text);
    dialogs_.ShowError(this, lastError_, FromStd(title));
}

ShortcutChoices LogPage::ChosenShortcuts() {
    return shortcuts_.choices();
}

std::optional<SpecialFolders> LogPage::ShortcutFolders() {
    return ThisAccountsSpecialFolders();
}

bool LogPage::AskReplaceExisting(const std::vector<std::string>& paths) {
    return dialogs_.AskYesNo(this, ReplaceExistingQuestion(paths, kProductName),
                             QStringLiteral("Please confirm"), QMessageBox::Warning);
}

AccountFolders LogPage::Account() {
    return ThisAccountsFolders();
}

EndPage::EndPage(const QString& caption) : WizardPage(caption, tr("Finish"), false) {
    defaultButton()->setObjectName(QStringLiteral("cmdFinish"));
    auto* label = new QLabel(tr("Installation complete !"), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setTextFormat(Qt::PlainText);
    label->setFont(PageFont(12, true));
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(Px(2685), Px(3420), Px(2760), Px(480));
    DescribePage(*this, tr("Finished"), QString());
}

std::optional<SpecialFolders> ThisAccountsSpecialFolders() {
    return LocateSpecialFolders(
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString());
}

}  // namespace ostrel

#include "window/log_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMessageBox>
#include <QScrollBar>

#include "common/design_colours.h"

namespace ostrel {
namespace {

constexpr int Px(int twips) {
    return (twips * 2 + 15) / 30;
}

QString FromStd(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

UninstallLogWindow::UninstallLogWindow()
    : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setObjectName(QStringLiteral("Dummy"));
    setWindowTitle(QStringLiteral("Uninstall Log"));
    setWindowIcon(QIcon(QStringLiteral(":/installer/setup-icon.png")));
    setFixedSize(Px(8730), Px(7185));
    // The light face the log was designed on, whatever the desktop theme.
    UseDesignColours(this, QColor(236, 233, 216));

    text1_ = new QPlainTextEdit(this);
    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setGeometry(Px(30), Px(30), Px(8655), Px(6375));
    text1_->setReadOnly(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read line by line with a caret of its own, as the installer's log is.
    text1_->setAccessibleName(QStringLiteral("Removal log"));
    text1_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    text1_->setFocusPolicy(Qt::StrongFocus);
    text1_->setTabChangesFocus(true);

    cmdDone_ = new QPushButton(QStringLiteral("Close"), this);
    cmdDone_->setObjectName(QStringLiteral("cmdDone"));
    cmdDone_->setGeometry(Px(3585), Px(6555), Px(1560), Px(465));
    cmdDone_->setDefault(true);
    connect(cmdDone_, &QPushButton::clicked, this, [this] { endProgram(); });

    timer1_.setInterval(2000);
    // The first tick disables the timer again.
    connect(&timer1_, &QTimer::timeout, &timer1_, &QTimer::stop);
}

void UninstallLogWindow::AppendLogLine(std::string_view line) {
    if (!isVisible() && !closed_) {
        show();
        // Without a window manager nothing else would give the new window the keyboard.
        raise();
        activateWindow();
    }
    text1_->appendPlainText(FromStd(line));
    text1_->verticalScrollBar()->setValue(text1_->verticalScrollBar()->maximum());
}

bool UninstallLogWindow::ProcessEvents() {
    QCoreApplication::processEvents();
    return !closed_;
}

bool UninstallLogWindow::WaitForFirstStage() {
    timer1_.start();
    while (timer1_.isActive() && !closed_) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return !closed_;
}

void UninstallLogWindow::ShowError(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::Critical, FromStd(title), FromStd(text), QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void UninstallLogWindow::NameFolderAskedAbout(std::string_view folder) {
    folderAskedAbout_ = FromStd(folder);
}

bool UninstallLogWindow::Confirm(std::string_view text, std::string_view title) {
    QMessageBox box(QMessageBox::NoIcon, FromStd(title), FromStd(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setTextFormat(Qt::PlainText);
    // "Uninstall Ostrel ?" says which folder goes; what the box shows stays as it is.
    QString question = FromStd(text).trimmed();
    if (!folderAskedAbout_.isEmpty() && question.endsWith(QLatin1String(" ?"))) {
        question.chop(2);
        question += QStringLiteral(" from %1 ?").arg(folderAskedAbout_);
        if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            label->setAccessibleName(question);
        }
    }
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

void UninstallLogWindow::closeEvent(QCloseEvent* event) {
    // Closing the window is pressing Close: the only way out.
    event->accept();
    endProgram();
}

void UninstallLogWindow::endProgram() {
    closed_ = true;
    timer1_.stop();
    hide();
    QCoreApplication::quit();
}

}  // namespace ostrel

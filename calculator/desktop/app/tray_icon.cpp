#include "app/tray_icon.h"

#include <QAction>
#include <QCursor>
#include <QGuiApplication>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>
#include <QTimer>

#include "app/tray_messages.h"
#include "version.h"

namespace ostrel::desktop {

TrayIcon::TrayIcon(bool showIcon, QObject* parent) : QObject(parent), menu_(new QMenu) {
    menu_->setObjectName(QStringLiteral("mnuInTray"));
    QAction* show = menu_->addAction(QStringLiteral("Show Calc"));
    show->setObjectName(QStringLiteral("mnuOstrel"));
    QAction* functions = menu_->addAction(QStringLiteral("Functions and Settings"));
    functions->setObjectName(QStringLiteral("mnuFunctions"));
    QAction* largeStack = menu_->addAction(QStringLiteral("Large stack display"));
    largeStack->setObjectName(QStringLiteral("mnuLargeStack"));
    menu_->addSeparator();
    QAction* quit = menu_->addAction(QStringLiteral("Quit"));
    quit->setObjectName(QStringLiteral("mnuQuit"));
    menu_->setDefaultAction(show);
    menu_->setAccessibleName(QStringLiteral("Ostrel"));
    // A menu opened with no entry under the pointer gives the keyboard focus to nothing, and
    // screen readers say nothing: the first entry is made the current one.
    connect(menu_, &QMenu::aboutToShow, menu_, [this, show] {
        QTimer::singleShot(0, menu_, [this, show] {
            if (menu_->isVisible() && menu_->activeAction() == nullptr) {
                menu_->setActiveAction(show);
            }
        });
    });
    connect(show, &QAction::triggered, this, &TrayIcon::showCalcChosen);
    connect(functions, &QAction::triggered, this, &TrayIcon::functionsChosen);
    connect(largeStack, &QAction::triggered, this, &TrayIcon::largeStackChosen);
    // Queued, so that the menu has closed before a confirmation box opens.
    connect(quit, &QAction::triggered, this, &TrayIcon::quitChosen, Qt::QueuedConnection);

    // Qt's stand-in for a missing tray host speaks X11 only; on Wayland without a tray host
    // (plain GNOME, weston) the calculator goes without an icon instead of warning.
    if (!showIcon || (QGuiApplication::platformName().startsWith(QLatin1String("wayland")) &&
                      !QSystemTrayIcon::isSystemTrayAvailable())) {
        return;
    }
    icon_ = new QSystemTrayIcon(QIcon(QStringLiteral(":/calculator/ostrel.png")), this);
    icon_->setToolTip(QStringLiteral(" Ostrel ") + QLatin1String(kVersionText) +
                      QStringLiteral(" "));
    // Desktops that draw the tray's menu themselves need it attached; where Qt draws it, the
    // handler finds it already open and does not open it twice.
    icon_->setContextMenu(menu_);
    connect(
        icon_, &QSystemTrayIcon::activated, this,
        [this](QSystemTrayIcon::ActivationReason reason) { emit message(TrayMessageOf(reason)); });
    icon_->show();
}

TrayIcon::~TrayIcon() {
    delete menu_;
}

void TrayIcon::OpenMenu() {
    if (!menu_->isVisible()) {
        menu_->popup(QCursor::pos());
    }
}

void TrayIcon::Remove() {
    if (icon_ != nullptr) {
        icon_->hide();
    }
}

}  // namespace ostrel::desktop

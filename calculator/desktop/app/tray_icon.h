#pragma once

#include <QObject>

class QMenu;
class QSystemTrayIcon;

namespace ostrel::desktop {

// The calculator's icon in the tray, its tip and its menu `mnuInTray`.
class TrayIcon : public QObject {
    Q_OBJECT
  public:
    // Without `showIcon` only the menu is made (tests, and starts that ask for no tray).
    TrayIcon(bool showIcon, QObject* parent = nullptr);
    ~TrayIcon() override;

    QMenu* Menu() const { return menu_; }
    QSystemTrayIcon* Icon() const { return icon_; }
    // Opens the menu at the pointer unless it is open already.
    void OpenMenu();
    // Takes the icon off the tray.
    void Remove();

  signals:
    // The tray's mouse message number (see tray_messages.h).
    void message(int number);
    void showCalcChosen();
    void functionsChosen();
    void largeStackChosen();
    void quitChosen();

  private:
    QMenu* menu_;
    QSystemTrayIcon* icon_ = nullptr;
};

}  // namespace ostrel::desktop

#pragma once

#include <QSystemTrayIcon>
#include <functional>

namespace ostrel::desktop {

// Mouse message numbers of the tray icon's callback.
enum TrayMessage : int {
    kTrayMouseMove = 512,
    kTrayLeftDown = 513,
    kTrayLeftUp = 514,
    kTrayLeftDoubleClick = 515,
    kTrayRightDown = 516,
    kTrayRightUp = 517,
    kTrayRightDoubleClick = 518,
    kTrayMiddleDown = 519,
    kTrayMiddleUp = 520,
};

// The message number that stands for a Qt tray activation.
int TrayMessageOf(QSystemTrayIcon::ActivationReason reason);

// The tray's message handler: shows the calculator on a left release, a left double click or a
// right double click, opens the menu on a right release, and ignores everything else. A message
// that arrives while an earlier one is still being handled (a nested event loop of the menu or
// of a window it opened) is dropped.
class TrayMessageHandler {
  public:
    TrayMessageHandler(std::function<void()> showAllWindows, std::function<void()> openMenu);

    void Handle(int message);
    bool Busy() const { return busy_; }

  private:
    std::function<void()> showAllWindows_;
    std::function<void()> openMenu_;
    bool busy_ = false;
};

}  // namespace ostrel::desktop

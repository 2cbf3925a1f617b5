#pragma once

#include <QApplication>
#include <functional>

class QKeyEvent;

namespace ostrel::desktop {

// The application object of the calculator. It hands every key press to the calculator's key
// interpreter before the widget it is meant for (or any parent it would travel to) sees it.
class OstrelApplication : public QApplication {
    Q_OBJECT
  public:
    // Returns true when the key was used up and must not reach the widget.
    using KeyHook = std::function<bool(QWidget* receiver, QKeyEvent* event)>;

    OstrelApplication(int& argc, char** argv);

    void SetKeyHook(KeyHook hook) { keyHook_ = std::move(hook); }

    bool notify(QObject* receiver, QEvent* event) override;

  private:
    KeyHook keyHook_;
};

}  // namespace ostrel::desktop

#include "app/ostrel_application.h"

#include <QKeyEvent>
#include <QWidget>

namespace ostrel::desktop {

OstrelApplication::OstrelApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool OstrelApplication::notify(QObject* receiver, QEvent* event) {
    // notify sees a key press once, before it travels from the focus widget to its parents.
    if (event->type() == QEvent::KeyPress && keyHook_ && receiver->isWidgetType()) {
        if (keyHook_(static_cast<QWidget*>(receiver), static_cast<QKeyEvent*>(event))) {
            return true;
        }
    }
    return QApplication::notify(receiver, event);
}

}  // namespace ostrel::desktop

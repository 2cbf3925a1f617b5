/*
 * Presents PageButton to assistive tools as a push button with a single press action, which calls
 * click. Once the factory is installed, Qt calls it whenever it needs an interface for an object.
 */
#include "page_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "page_button.h"

namespace vantu {
namespace {

class PageButtonAccessible : public QAccessibleWidget {
  public:
    explicit PageButtonAccessible(PageButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<PageButton*>(widget())->click();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
};

QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    // Qt may ask again under the names of an object's base classes, so both type and name must
    // match. Null leaves the object to Qt's other factories.
    if (auto* button = qobject_cast<PageButton*>(object);
        button != nullptr && className == QLatin1String(PageButton::staticMetaObject.className())) {
        return new PageButtonAccessible(button);
    }
    return nullptr;
}

}  // namespace

void InstallPageAccessibleFactory() {
    // A local static is initialised once, so later calls install nothing.
    static const bool installed = [] {
        QAccessible::installFactory(CreateAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace vantu

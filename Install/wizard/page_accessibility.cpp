/*
 * Has Qt's accessibility layer present wizard pages as dialogs, through a factory installed on
 * first use, and gives each page its spoken name and description.
 */
#include "wizard/page_accessibility.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include "wizard/wizard_page.h"

namespace ostrel {
namespace {

QAccessibleInterface* CreatePageAccessible(const QString& className, QObject* object) {
    auto* page = qobject_cast<WizardPage*>(object);
    // Asked once per class up the page's hierarchy: answered for its own class.
    if (page == nullptr || className != QLatin1String(object->metaObject()->className())) {
        return nullptr;
    }
    return new QAccessibleWidget(page, QAccessible::Dialog);
}

}  // namespace

void DescribePage(WizardPage& page, const QString& heading, const QString& description) {
    // A static initialiser runs once, so later pages do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(CreatePageAccessible);
        return true;
    }();
    (void)installed;
    page.setAccessibleName(page.windowTitle() + QStringLiteral(", ") + heading);
    page.setAccessibleDescription(description);
}

}  // namespace ostrel

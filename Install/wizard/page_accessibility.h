#pragma once

#include <QString>

namespace ostrel {

class WizardPage;

// Makes a page a dialog for screen readers, named by its caption and heading ("Ostrel install,
// Welcome"): on arrival Orca says the name and then the page's own texts, before the control
// with the focus. `description` is said instead of the texts on a page that has none.
void DescribePage(WizardPage& page, const QString& heading, const QString& description);

}  // namespace ostrel

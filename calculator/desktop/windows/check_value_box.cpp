/*
 * Maps the three states of a check box to the numbers 0, 1 and 2 and back, reporting user changes
 * through valueChanged.
 */
#include "windows/check_value_box.h"

#include <QSignalBlocker>

namespace ostrel::desktop {

CheckValueBox::CheckValueBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent) {
    connect(this, &QCheckBox::stateChanged, this, [this] { emit valueChanged(Value()); });
}

std::int16_t CheckValueBox::Value() const {
    switch (checkState()) {
        case Qt::Checked:
            return 1;
        case Qt::PartiallyChecked:
            return 2;
        default:
            return 0;
    }
}

void CheckValueBox::SetValue(std::int16_t value) {
    // Holds back stateChanged and with it valueChanged until the function returns; values other
    // than 1 and 2 show as off.
    const QSignalBlocker blocker(this);
    setTristate(value == 2);
    setCheckState(value == 1 ? Qt::Checked : value == 2 ? Qt::PartiallyChecked : Qt::Unchecked);
}

// A click on a grey box turns it on, since only a checked box goes off.
void CheckValueBox::nextCheckState() {
    const bool wasChecked = checkState() == Qt::Checked;
    setTristate(false);
    setCheckState(wasChecked ? Qt::Unchecked : Qt::Checked);
}

}  // namespace ostrel::desktop

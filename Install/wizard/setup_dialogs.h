#pragma once

#include <QMessageBox>
#include <QString>
#include <functional>
#include <memory>

#include "common/message_box.h"

namespace ostrel {

// The message boxes of the wizard, replaceable so that tests can answer them.
struct SetupDialogs {
    // Yes and No buttons; true on Yes.
    std::function<bool(QWidget* parent, const QString& text, const QString& title,
                       QMessageBox::Icon icon)>
        AskYesNo;
    // A critical-error box with one OK button.
    std::function<void(QWidget* parent, const QString& text, const QString& title)> ShowError;

    static SetupDialogs MessageBoxes();
};

}  // namespace ostrel

/*
 * Fills SetupDialogs with real message boxes that hold the caller until they are answered.
 */
#include "wizard/setup_dialogs.h"

namespace ostrel {

SetupDialogs SetupDialogs::MessageBoxes() {
    SetupDialogs dialogs;
    dialogs.AskYesNo = [](QWidget* parent, const QString& text, const QString& title,
                          QMessageBox::Icon icon) {
        const auto box =
            MakeMessageBox(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        // A warning asks about a risk: Enter must not take it.
        box->setDefaultButton(icon == QMessageBox::Warning ? QMessageBox::No : QMessageBox::Yes);
        return box->exec() == QMessageBox::Yes;
    };
    dialogs.ShowError = [](QWidget* parent, const QString& text, const QString& title) {
        // The box is a temporary that lives to the end of this statement, and so until exec()
        // returns.
        MakeMessageBox(QMessageBox::Critical, title, text, QMessageBox::Ok, parent)->exec();
    };
    return dialogs;
}

}  // namespace ostrel

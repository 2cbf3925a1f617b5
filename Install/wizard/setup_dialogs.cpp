#include "wizard/setup_dialogs.h"

namespace ostrel {

SetupDialogs SetupDialogs::MessageBoxes() {
    SetupDialogs dialogs;
    dialogs.AskYesNo = [](QWidget* parent, const QString& text, const QString& title,
                          QMessageBox::Icon icon) {
        QMessageBox box(icon, title, text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setTextFormat(Qt::PlainText);
        // A warning asks about a risk: Enter must not take it.
        box.setDefaultButton(icon == QMessageBox::Warning ? QMessageBox::No : QMessageBox::Yes);
        return box.exec() == QMessageBox::Yes;
    };
    dialogs.ShowError = [](QWidget* parent, const QString& text, const QString& title) {
        QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Ok, parent);
        box.setTextFormat(Qt::PlainText);
        box.exec();
    };
    return dialogs;
}

}  // namespace ostrel

#pragma once

#include <QMessageBox>
#include <QString>
#include <memory>

namespace ostrel {

// A plain-text message box at least as wide as its title needs.
std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QWidget* parent = nullptr);

}  // namespace ostrel

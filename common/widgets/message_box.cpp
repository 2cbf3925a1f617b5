#include "common/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

namespace ostrel {

std::unique_ptr<QMessageBox> MakeMessageBox(QMessageBox::Icon icon, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    box->setTextFormat(Qt::PlainText);
    // A short text makes a box narrower than its own title bar, whose caption the window
    // manager then cuts ("Pleas...nfirm"); leave room for the caption and the title buttons.
    QFont titleFont = box->font();
    titleFont.setBold(true);
    const int titleWidth = QFontMetrics(titleFont).horizontalAdvance(title) + 160;
    if (auto* grid = qobject_cast<QGridLayout*>(box->layout())) {
        grid->addItem(new QSpacerItem(titleWidth, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
    }
    // The picture says what kind of message it is; screen readers say it too.
    if (auto* picture = box->findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"))) {
        const char* kinds[] = {"", "Information", "Warning", "Error", "Question"};
        const int kind = static_cast<int>(icon);
        if (kind > 0 && kind < static_cast<int>(std::size(kinds))) {
            picture->setAccessibleName(QString::fromLatin1(kinds[kind]));
        }
    }
    return box;
}

}  // namespace ostrel

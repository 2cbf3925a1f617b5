/*
 * Gives the widgets of the commands window, the large stack window and the pickers the names and
 * descriptions a screen reader speaks. Each function installs the accessible factory before it
 * labels an already built window, and makes a SpokenNotice for that window. The commands window
 * also gets its keyboard focus rules and its Tab order here, so its pages and controls must exist
 * by the time it is passed in.
 */
#include "window_accessibility.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "commands_window.h"
#include "common/spoken_notice.h"
#include "large_stack_window.h"
#include "pickers.h"
#include "zone_accessible.h"

namespace ostrel::desktop {

void DescribeCommandsWindow(CommandsWindow& window) {
    InstallAccessibleFactory();
    window.Functions()->setAccessibleName(QStringLiteral("Functions"));
    window.Functions()->setAccessibleDescription(
        QStringLiteral("Every function with its name to type; a click runs the function"));
    QTabWidget* tabs = window.Tabs();
    tabs->setAccessibleName(QStringLiteral("Settings and help"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("Settings and help pages"));
    // A page takes its name from its tab's caption without the padding, so " Skins " is read as
    // "Skins"; a page added after this call stays unnamed.
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->widget(i)->setAccessibleName(tabs->tabText(i).trimmed());
    }
    // The logo has no accessor, so it is looked up by object name; without such a child the step
    // is skipped.
    if (auto* logo = window.findChild<QLabel*>(QStringLiteral("picLogo"))) {
        logo->setAccessibleName(QStringLiteral("Ostrel logo"));
    }
    window.SkinList()->setAccessibleName(QStringLiteral("Skins"));
    window.TransparencyBar()->setAccessibleName(QStringLiteral("Transparency"));
    // A scroll bar takes no focus by default; this one is a setting of its own.
    window.TransparencyBar()->setFocusPolicy(Qt::StrongFocus);
    window.HelpText1()->setAccessibleName(QStringLiteral("Keys"));
    window.HelpText2()->setAccessibleName(QStringLiteral("Function keys"));
    for (QPlainTextEdit* help : {window.HelpText1(), window.HelpText2()}) {
        // Reached with Tab and read line by line with a caret of its own; Tab then leaves it.
        help->setFocusPolicy(Qt::StrongFocus);
        help->setTabChangesFocus(true);
        // These flags leave out Qt::TextEditable, so the text can be selected and copied but not
        // changed.
        help->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    }
    // What the keys typed here change is said from this window.
    new SpokenNotice(&window);

    const QWidget* order[] = {
        window.Functions(),         window.Tabs(),
        window.SkinList(),          window.ChangeSkinButton(),
        window.DefaultSkinButton(), window.TransparencyBar(),
        window.OnTopBox(),          window.ShowFunctionsBox(),
        window.HideBox(),           window.HelpText1(),
        window.HelpText2(),         window.FillDecimalsBox(),
        window.FullPrecisionBox(),  window.DecimalUpdateBox(),
        window.EngineeringBox(),    window.DirectExitBox(),
        window.ConfirmExitBox(),    window.WebPageButton(),
        window.HelpButton(),
    };
    // Each call puts the second widget right after the first, so the pairs are linked front to
    // back; the 19 entries make 18 pairs, and i + 1 stops the loop before it reads past the last.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    }
}

void DescribeLargeStackWindow(LargeStackWindow& window) {
    InstallAccessibleFactory();
    // The spoken name is a copy of the title at this moment, so the title has to be set first.
    window.setAccessibleName(window.windowTitle());
    window.List()->setAccessibleName(QStringLiteral("Large stack"));
    window.List()->setAccessibleDescription(
        QStringLiteral("Every stack item with its place, place 1 last; a double click or F8 "
                       "moves the selected item to place 1"));
    new SpokenNotice(&window);
}

void DescribePicker(Picker& picker, const QString& listName) {
    InstallAccessibleFactory();
    picker.setAccessibleName(listName);
    picker.List()->setAccessibleName(listName);
    picker.List()->setAccessibleDescription(
        QStringLiteral("Choose a row with the arrow keys and Enter; Escape closes the picker, "
                       "which also closes by itself after 10 seconds without a key"));
    new SpokenNotice(&picker);
}

}  // namespace ostrel::desktop

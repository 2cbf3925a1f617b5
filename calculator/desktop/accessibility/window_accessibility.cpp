#include "accessibility/window_accessibility.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>

#include "accessibility/zone_accessible.h"
#include "common/spoken_notice.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/pickers.h"

namespace ostrel::desktop {

void DescribeFunctionsWindow(FunctionsWindow& window) {
    InstallAccessibleFactory();
    window.List()->setAccessibleName(QStringLiteral("Functions"));
    window.List()->setAccessibleDescription(
        QStringLiteral("Every function with its name to type; a click runs the function"));
    QTabWidget* tabs = window.Tabs();
    tabs->setAccessibleName(QStringLiteral("Settings and help"));
    tabs->tabBar()->setAccessibleName(QStringLiteral("Settings and help pages"));
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->widget(i)->setAccessibleName(tabs->tabText(i).trimmed());
    }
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
        help->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    }
    // What the keys typed here change is said from this window.
    new SpokenNotice(&window);

    QWidget* const order[] = {
        window.List(),
        window.Tabs(),
        window.SkinList(),
        window.ChangeSkinButton(),
        window.DefaultSkinButton(),
        window.TransparencyBar(),
        window.Box(CheckSetting::AlwaysOnTop),
        window.Box(CheckSetting::ShowFunctionWindow),
        window.Box(CheckSetting::HideWindows),
        window.HelpText1(),
        window.HelpText2(),
        window.Box(CheckSetting::FillDecimals),
        window.Box(CheckSetting::KeepFullPrecision),
        window.Box(CheckSetting::UpdateStackOnDecimal),
        window.Box(CheckSetting::EngineeringFormat),
        window.Box(CheckSetting::QuitOnHide),
        window.Box(CheckSetting::ConfirmQuit),
        window.WebPageButton(),
        window.HelpButton(),
    };
    for (std::size_t i = 0; i + 1 < std::size(order); ++i) {
        QWidget::setTabOrder(order[i], order[i + 1]);
    }
}

void DescribeLargeStackWindow(LargeStackWindow& window) {
    InstallAccessibleFactory();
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

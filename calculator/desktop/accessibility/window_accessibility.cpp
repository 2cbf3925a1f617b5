#include "accessibility/window_accessibility.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>

#include "accessibility/zone_accessible.h"
#include "common/list_arrival.h"
#include "common/spoken_notice.h"
#include "windows/functions_window.h"
#include "windows/large_stack_window.h"
#include "windows/picker_placement.h"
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
    SayCurrentRowOnArrival(*window.List());
    SayCurrentRowOnArrival(*window.SkinList());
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
    // "2 : 15": a row says its place on the stack, which is not its place in the list.
    SayCurrentRowOnArrival(*window.List(), false);
    window.List()->setAccessibleDescription(
        QStringLiteral("Every stack item with its place, place 1 last; a double click or F8 "
                       "moves the selected item to place 1"));
    new SpokenNotice(&window);
}

void DescribePicker(Picker& picker, const QString& listName) {
    InstallAccessibleFactory();
    picker.setAccessibleName(listName);
    picker.List()->setAccessibleName(listName);
    // While a screen reader listens, the picker does not close by itself.
    picker.List()->setAccessibleDescription(
        QStringLiteral("Choose a row with the arrow keys and Enter; Escape closes the picker"));
    SayCurrentRowOnArrival(*picker.List());
    auto* notice = new SpokenNotice(&picker);
    // A picker that the window system gives no keyboard (a popup on Wayland) has no focus for a
    // screen reader to follow: it says its rows itself, on arrival with its name.
    QListWidget* list = picker.List();
    QObject::connect(&picker, &Picker::shown, notice, [&picker, notice, list, listName] {
        // Once the key that opened it has selected the row in force.
        QTimer::singleShot(0, notice, [&picker, notice, list, listName] {
            if (picker.isVisible() && PickerTakesNoKeyboard(&picker)) {
                notice->Say(listName + QStringLiteral(", ") + RowAndPlace(*list));
            }
        });
    });
    QObject::connect(list, &QListWidget::currentRowChanged, notice, [&picker, notice, list] {
        if (picker.isVisible() && PickerTakesNoKeyboard(&picker)) {
            notice->Say(RowAndPlace(*list));
        }
    });
}

QString RowAndPlace(const QListWidget& list) {
    const int row = list.currentRow();
    if (row < 0) {
        return QStringLiteral("no row selected, %1 rows").arg(list.count());
    }
    return QStringLiteral("%1, %2 of %3")
        .arg(list.item(row)->text())
        .arg(row + 1)
        .arg(list.count());
}

}  // namespace ostrel::desktop

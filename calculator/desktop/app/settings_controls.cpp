/*
 * Walks the kCheckSettings table both ways: store values into the window's boxes, and box edits
 * back into the store.
 */
#include "app/settings_controls.h"

#include "files/settings_table.h"
#include "settings/settings_store.h"
#include "windows/check_value_box.h"
#include "windows/functions_window.h"

namespace ostrel::desktop {

void ShowCheckBoxValues(FunctionsWindow& window, const SettingsStore& store) {
    for (const CheckSettingRow& row : kCheckSettings) {
        window.Box(row.Setting)->SetValue(store.Check(row.Setting));
    }
}

void ConnectCheckBoxes(FunctionsWindow& window, SettingsStore& store) {
    for (const CheckSettingRow& row : kCheckSettings) {
        const CheckSetting setting = row.Setting;
        // The store is captured by reference, so it must outlive the connection, which ends when
        // the window, its context object, is destroyed.
        QObject::connect(window.Box(setting), &CheckValueBox::valueChanged, &window,
                         [&store, setting](std::int16_t value) { store.SetCheck(setting, value); });
    }
}

}  // namespace ostrel::desktop

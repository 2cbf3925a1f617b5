#pragma once

namespace ostrel::desktop {

class FunctionsWindow;
class SettingsStore;

// Shows the store's check values in the window's check boxes, without counting as the user's
// changes.
void ShowCheckBoxValues(FunctionsWindow& window, const SettingsStore& store);
// Has every check box of the window edit its setting in the store.
void ConnectCheckBoxes(FunctionsWindow& window, SettingsStore& store);

}  // namespace ostrel::desktop

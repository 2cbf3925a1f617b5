#pragma once

class QListWidget;
class QString;

namespace ostrel::desktop {

class FunctionsWindow;
class LargeStackWindow;
class Picker;

// Names for screen readers of the controls that show no caption of their own, and the order in
// which Tab moves through the Functions and Settings window: the functions list, the tabs, the
// controls of the page in front from top to bottom, then the two buttons under the tabs.
void DescribeFunctionsWindow(FunctionsWindow& window);
void DescribeLargeStackWindow(LargeStackWindow& window);
void DescribePicker(Picker& picker, const QString& listName);
// "15 decimal places, 1 of 16": the selected row of a list and its place, as said on arrival.
QString RowAndPlace(const QListWidget& list);

}  // namespace ostrel::desktop

#pragma once

namespace ostrel::desktop {

class MainWindow;

// Names, describes and gives roles to the zones of the main window for screen readers, and
// gives the window the invisible focus that speaks what each key changed.
void DescribeMainWindow(MainWindow& window);

}  // namespace ostrel::desktop

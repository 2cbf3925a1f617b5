#pragma once

#include <functional>

namespace ostrel::desktop {

class LargeStackList;
class MainWindow;
class ZoneAnnouncer;
struct StackFacts;

// Names, describes and gives roles to the zones of the main window for screen readers, and
// gives the window the invisible focus that speaks what each key changed.
void DescribeMainWindow(MainWindow& window);
// Has the main window say which stack item the arrow keys select in the large stack list.
void AnnounceSelectedItem(MainWindow& window, LargeStackList* largeStackList);
// The status that says what the keys changed, or nullptr before DescribeMainWindow.
ZoneAnnouncer* AnnouncerOf(const MainWindow& window);

}  // namespace ostrel::desktop

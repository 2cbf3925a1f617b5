/*
 * Gives the main window and its zones the names, kinds and descriptions that assistive
 * technologies read, and creates the announcer that watches the zones for changes. The announcer
 * is a child of the window and is found again by searching the window's children, so no separate
 * pointer has to be kept in step. DescribeMainWindow therefore has to run before AnnouncerOf or
 * AnnounceSelectedItem can have an effect.
 */
#include "accessibility/main_window_accessibility.h"

#include <QEvent>

#include "accessibility/zone_accessible.h"
#include "accessibility/zone_announcer.h"
#include "common/spoken_notice.h"
#include "windows/main_window.h"

namespace ostrel::desktop {
namespace {

// The window's description is said when the window first has the keyboard; said again each time
// the keyboard comes back (from a picker, another window), it would stand before the change
// that the listener waits for.
class DescriptionsSaidOnce : public QObject {
  public:
    // The window is the parent, so a filter that never sees a deactivation is still freed with it.
    DescriptionsSaidOnce(QWidget& window, QWidget& focus) : QObject(&window), focus_(focus) {}

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowDeactivate) {
            // The cast holds because the filter is installed on the window itself, which is a
            // widget.
            static_cast<QWidget*>(watched)->setAccessibleDescription(QString());
            focus_.setAccessibleDescription(QString());
            watched->removeEventFilter(this);
            // Deletion waits for the event loop, since this object is still handling the event and
            // calls its base class below.
            deleteLater();
        }
        return QObject::eventFilter(watched, event);
    }

  private:
    QWidget& focus_;
};

}  // namespace

// Meant to run once per window: a second call would add another announcer, while AnnouncerOf
// returns just one.
void DescribeMainWindow(MainWindow& window) {
    InstallAccessibleFactory();
    window.setAccessibleName(QStringLiteral("Ostrel"));
    window.setAccessibleDescription(
        QStringLiteral("RPN calculator: type numbers and function names; F1 functions and "
                       "settings, F2 large stack, F3 angle mode, F4 decimal places"));

    struct ZoneText {
        ZoneLabel* Zone;
        ZoneLabel::Kind Kind;
        const char* Description;
    };
    const ZoneText zones[] = {
        {window.StackZone(), ZoneLabel::Kind::Text,
         "The last five stack items, one per line, place 1 last; F2 lists the whole stack"},
        {window.EntryZone(), ZoneLabel::Kind::Text,
         "What is being typed, or the function just run, or an error"},
        {window.AngleZone(), ZoneLabel::Kind::Button, "Opens the angle mode picker"},
        {window.DecimalZone(), ZoneLabel::Kind::Button, "Opens the decimal places picker"},
        {window.FunctionsZone(), ZoneLabel::Kind::Button,
         "Shows or hides the Functions and Settings window"},
        {window.LargeStackZone(), ZoneLabel::Kind::Button, "Shows or hides the large stack window"},
        {window.OnTopZone(), ZoneLabel::Kind::Button,
         "Keeps the calculator above other windows, or stops doing so"},
        {window.QuitZone(), ZoneLabel::Kind::Button,
         "Hides the calculator in the notification area, or quits when set to do so"},
    };
    for (const ZoneText& zone : zones) {
        zone.Zone->SetZoneKind(zone.Kind);
        // Descriptions are read as Latin-1, so characters outside it would come out garbled.
        zone.Zone->setAccessibleDescription(QString::fromLatin1(zone.Description));
    }
    // The text zones keep their names while their text changes.
    window.StackZone()->setAccessibleName(QStringLiteral("Stack"));
    window.EntryZone()->setAccessibleName(QStringLiteral("Input line"));

    auto* announcer = new ZoneAnnouncer(&window);
    announcer->WatchStack(window.StackZone());
    announcer->WatchEntry(window.EntryZone());
    announcer->WatchMode(window.AngleZone());
    announcer->WatchMode(window.DecimalZone());
    announcer->WatchTip(window.OnTopZone());
    // Focus given to the window lands on the announcer, which is why the filter below clears the
    // descriptions of both.
    window.setFocusProxy(announcer);
    window.installEventFilter(new DescriptionsSaidOnce(window, *announcer));
    // Says what changed while the main window is shown but another program has the focus.
    new SpokenNotice(&window);
}

void AnnounceSelectedItem(MainWindow& window, LargeStackList* largeStackList) {
    if (auto* announcer = window.findChild<ZoneAnnouncer*>()) {
        announcer->WatchSelection(largeStackList);
    }
}

}  // namespace ostrel::desktop

namespace ostrel::desktop {

// Returns null when the window has no announcer; the window keeps ownership, so callers must not
// delete the result.
ZoneAnnouncer* AnnouncerOf(const MainWindow& window) {
    return window.findChild<ZoneAnnouncer*>();
}

}  // namespace ostrel::desktop

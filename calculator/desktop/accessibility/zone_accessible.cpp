/*
 * Gives assistive technologies a readable view of the main window's zones and of the status that
 * speaks changes. Qt calls the factory registered here when it first needs an interface for an
 * object, and the factory picks the matching wrapper. The wrappers keep no text of their own: each
 * query reads the widget's current lines, so answers follow the screen. Changes are pushed
 * separately as remove and insert events, whose offsets count in the same newline-joined text that
 * the queries return.
 */
#include "accessibility/zone_accessible.h"

#include <QAccessible>
#include <QFontMetrics>

#include "accessibility/line_changes.h"
#include "accessibility/zone_announcer.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {
namespace {

// The characters from start to end (-1: the end) of a text, as assistive technologies ask.
QString TextRange(const QString& all, int startOffset, int endOffset) {
    // The end is settled first, because the clamp below needs an upper bound that is not negative.
    // With "abc", 2 to -1 becomes 2 to 3 and gives "c"; 5 to 2 becomes 2 to 2 and gives an empty
    // string.
    if (endOffset < 0 || endOffset > all.size()) {
        endOffset = static_cast<int>(all.size());
    }
    startOffset = std::clamp(startOffset, 0, endOffset);
    return all.mid(startOffset, endOffset - startOffset);
}

// The zones' texts are plain: one run without attributes.
QString NoAttributes(int offset, int* startOffset, int* endOffset) {
    *startOffset = offset;
    *endOffset = offset;
    return {};
}

}  // namespace

ZoneAccessible::ZoneAccessible(ZoneLabel* zone) : QAccessibleWidget(zone) {}

ZoneLabel* ZoneAccessible::Zone() const {
    // The cast holds because the constructor accepts nothing but a ZoneLabel; the result is usable
    // only while that label lives.
    return static_cast<ZoneLabel*>(widget());
}

QString ZoneAccessible::ReadText() const {
    // Joined afresh at each call. Lines "2 : 15" and "1 : 7" give 6 + 1 + 5 = 12 characters, with
    // no newline after the last.
    return Zone()->ReadLines().join(QLatin1Char('\n'));
}

QAccessible::Role ZoneAccessible::role() const {
    // Orca ignores text changes of labels: the text zones are read-only texts instead.
    return Zone()->ZoneKind() == ZoneLabel::Kind::Button ? QAccessible::Button
                                                         : QAccessible::EditableText;
}

QAccessible::State ZoneAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    if (Zone()->ZoneKind() == ZoneLabel::Kind::Text) {
        state.readOnly = true;
        // Height counts too, so a tall zone stays multi-line while it shows one item: with one
        // line, 40 pixels is single-line and 41 is multi-line.
        state.multiLine = Zone()->ReadLines().size() > 1 || Zone()->height() > 40;
    }
    return state;
}

QString ZoneAccessible::text(QAccessible::Text t) const {
    switch (t) {
        case QAccessible::Name:
            // An explicit name wins over the tip; tips are padded with spaces, which are trimmed
            // off.
            return Zone()->accessibleName().isEmpty() ? Zone()->toolTip().trimmed()
                                                      : Zone()->accessibleName();
        case QAccessible::Description:
            return Zone()->accessibleDescription();
        case QAccessible::Value:
            return Zone()->ZoneKind() == ZoneLabel::Kind::Text ? ReadText() : QString();
        default:
            return QAccessibleWidget::text(t);
    }
}

void* ZoneAccessible::interface_cast(QAccessible::InterfaceType t) {
    // Buttons offer no text interface, in step with their role. The casts matter: the caller turns
    // the void pointer back into the interface type, so it must point at that base, not at the
    // start of the object.
    if (t == QAccessible::TextInterface && Zone()->ZoneKind() == ZoneLabel::Kind::Text) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    if (t == QAccessible::ActionInterface) {
        return static_cast<QAccessibleActionInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

QStringList ZoneAccessible::actionNames() const {
    return Zone()->ZoneKind() == ZoneLabel::Kind::Button ? QStringList{pressAction()}
                                                         : QStringList{};
}

void ZoneAccessible::doAction(const QString& actionName) {
    // The kind is tested again because text zones hand out the action interface too, with an empty
    // list of actions.
    if (actionName == pressAction() && Zone()->ZoneKind() == ZoneLabel::Kind::Button) {
        Zone()->Press();
    }
}

QStringList ZoneAccessible::keyBindingsForAction(const QString&) const {
    return {};
}

void ZoneAccessible::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

QString ZoneAccessible::text(int startOffset, int endOffset) const {
    return TextRange(ReadText(), startOffset, endOffset);
}

int ZoneAccessible::characterCount() const {
    return static_cast<int>(ReadText().size());
}

QRect ZoneAccessible::characterRect(int) const {
    // The zone as a whole: the lines are laid out by the label, not by offsets of this text.
    return rect();
}

int ZoneAccessible::offsetAtPoint(const QPoint&) const {
    // -1 means no character there, since the label's layout is not known by offset here.
    return -1;
}

QString ZoneAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    return NoAttributes(offset, startOffset, endOffset);
}

AnnouncerAccessible::AnnouncerAccessible(ZoneAnnouncer* announcer)
    : QAccessibleWidget(announcer, QAccessible::StatusBar) {}

const ZoneAnnouncer* AnnouncerAccessible::Announcer() const {
    return static_cast<const ZoneAnnouncer*>(widget());
}

void* AnnouncerAccessible::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface) {
        return static_cast<QAccessibleTextInterface*>(this);
    }
    return QAccessibleWidget::interface_cast(t);
}

void AnnouncerAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
    // With "a\nbc\n" said, the newest line starts at 2 and the selection runs from 2 to 5, its
    // newline included. Any other index, or nothing said yet, leaves the empty range 0 to 0.
    if (selectionIndex == 0 && selectionCount() == 1) {
        *startOffset = Announcer()->NewestStart();
        *endOffset = characterCount();
    }
}

int AnnouncerAccessible::selectionCount() const {
    return Announcer()->Said().isEmpty() ? 0 : 1;
}

int AnnouncerAccessible::cursorPosition() const {
    return characterCount();
}

QString AnnouncerAccessible::text(int startOffset, int endOffset) const {
    return TextRange(Announcer()->Said(), startOffset, endOffset);
}

int AnnouncerAccessible::characterCount() const {
    return static_cast<int>(Announcer()->Said().size());
}

QString AnnouncerAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    return NoAttributes(offset, startOffset, endOffset);
}

void ReportTextChange(ZoneLabel* zone, const QStringList& before, const QStringList& after) {
    // With nobody listening the lines are not even compared.
    if (!QAccessible::isActive() || zone->ZoneKind() != ZoneLabel::Kind::Text) {
        return;
    }
    for (const TextEdit& edit : TextEditsFor(before, after)) {
        // A replacement goes out as removal, then insertion, at one offset; the other way round,
        // the removal would point at the text just inserted.
        if (!edit.Removed.isEmpty()) {
            QAccessibleTextRemoveEvent removed(zone, edit.Offset, edit.Removed);
            QAccessible::updateAccessibility(&removed);
        }
        if (!edit.Inserted.isEmpty()) {
            QAccessibleTextInsertEvent inserted(zone, edit.Offset, edit.Inserted);
            QAccessible::updateAccessibility(&inserted);
        }
    }
}

namespace {

// Qt asks with the object's own class name first, then with each base class name until something
// is returned, and it owns the interface it gets. Comparing the name as well as casting makes each
// wrapper answer for its exact class name.
QAccessibleInterface* CreateAccessible(const QString& className, QObject* object) {
    if (auto* zone = qobject_cast<ZoneLabel*>(object);
        zone != nullptr && className == QLatin1String(ZoneLabel::staticMetaObject.className())) {
        return new ZoneAccessible(zone);
    }
    if (auto* announcer = qobject_cast<ZoneAnnouncer*>(object);
        announcer != nullptr &&
        className == QLatin1String(ZoneAnnouncer::staticMetaObject.className())) {
        return new AnnouncerAccessible(announcer);
    }
    // The pale bands behind groups of settings are groupings; as frames, screen readers would
    // take them for windows.
    if (className == QLatin1String("QFrame") &&
        qstrcmp(object->metaObject()->className(), "QFrame") == 0) {
        // QLabel derives from QFrame, so a label is also asked about as "QFrame"; testing the
        // object's own class keeps it from becoming a grouping.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Grouping);
    }
    // The calculator's own top-level widgets are windows, not anonymous fillers, so that screen
    // readers find the window a control belongs to.
    if (object->isWidgetType() && static_cast<QWidget*>(object)->isWindow() &&
        className == QLatin1String(object->metaObject()->className()) &&
        className.startsWith(QLatin1String("ostrel::"))) {
        // Matching the object's own class name limits this to Qt's first question, and the prefix
        // leaves other windows to Qt. A window class needs Q_OBJECT to match, or its meta-object
        // carries the base's name.
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    // Null lets Qt go on to other factories and the base classes.
    return nullptr;
}

}  // namespace

void InstallAccessibleFactory() {
    // The initializer runs on the first call only. That call must come before Qt first asks for a
    // zone's interface, because Qt keeps the one it made.
    static const bool installed = [] {
        QAccessible::installFactory(CreateAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace ostrel::desktop

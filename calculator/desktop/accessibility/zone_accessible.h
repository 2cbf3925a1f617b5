#pragma once

#include <QAccessibleWidget>
#include <QStringList>

namespace ostrel::desktop {

class ZoneLabel;

// What assistive technologies (AT-SPI on Linux) see of a zone of the main window. A text zone
// (stack, input line) is a read-only text of one line per shown item, named by its tip; a click
// zone is a button named by its tip, whose press action does what a click does.
class ZoneAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit ZoneAccessible(ZoneLabel* zone);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    QString text(QAccessible::Text t) const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

    // QAccessibleActionInterface
    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString& actionName) const override;

    // QAccessibleTextInterface, over the lines joined by "\n".
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    ZoneLabel* Zone() const;
    QString ReadText() const;
};

class ZoneAnnouncer;

// The status that speaks what each key changed: its text is the lines said so far, and the
// newest line is selected, which is what makes Orca speak it when it is inserted.
class AnnouncerAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    explicit AnnouncerAccessible(ZoneAnnouncer* announcer);

    void* interface_cast(QAccessible::InterfaceType t) override;

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override;
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    using QAccessibleWidget::text;
    int characterCount() const override;
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

  private:
    const ZoneAnnouncer* Announcer() const;
};

// Tells assistive technologies which lines of a text zone changed, as a line edit does: the
// removed and inserted lines only, never the whole text again.
void ReportTextChange(ZoneLabel* zone, const QStringList& before, const QStringList& after);

// Makes the calculator's own widgets known to assistive technologies; safe to call more than
// once.
void InstallAccessibleFactory();

}  // namespace ostrel::desktop

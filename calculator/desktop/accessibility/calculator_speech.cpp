/*
 * Turns engine state and single events into sentences for the announcer that belongs to a main
 * window. ConnectCalculatorSpeech hands the announcer a reader that it can call for the current
 * stack facts, while the Say functions push a text at the moment something happens. The announcer
 * is looked up afresh on each call and nothing is stored here, so until DescribeMainWindow has
 * created one, these functions silently do nothing.
 */
#include "accessibility/calculator_speech.h"

#include <QKeyEvent>

#include "accessibility/main_window_accessibility.h"
#include "accessibility/zone_announcer.h"
#include "engine/calculator.h"
#include "windows/main_window.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {

void ConnectCalculatorSpeech(MainWindow& window, const engine::Calculator& calculator) {
    ZoneAnnouncer* announcer = AnnouncerOf(window);
    if (announcer == nullptr) {
        return;
    }
    // The reader keeps a reference, not a copy: each call sees the engine as it is then, and the
    // calculator must outlive the reader.
    announcer->SetFactsReader([&calculator] {
        const engine::CalcStack& stack = calculator.Stack();
        StackFacts facts;
        facts.Count = stack.Count();
        // As the zones show them: "&&" reads as one "&".
        if (facts.Count >= 1) {
            // Items count from 1 with the top one last: of three items, Top is item 3 and Second
            // is item 2. The count checks keep the index from falling below 1.
            facts.Top = LabelText(QString::fromStdString(stack.GetItem(facts.Count).Text));
        }
        if (facts.Count >= 2) {
            facts.Second = LabelText(QString::fromStdString(stack.GetItem(facts.Count - 1).Text));
        }
        facts.Typing = calculator.Mode().State != engine::EntryState::Idle;
        return facts;
    });
}

void SayKeyWithoutEffect(MainWindow& window, const engine::Calculator& calculator,
                         const QKeyEvent& event) {
    // Shift is not in the mask, so shifted keys go on to the checks below.
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0) {
        return;
    }
    const engine::EntryState state = calculator.Mode().State;
    QString said;
    if (event.key() == Qt::Key_Backspace && state == engine::EntryState::Idle) {
        said = QStringLiteral("input line empty");
    } else if (event.text() == QLatin1String("u") && state != engine::EntryState::FunctionEntry &&
               !calculator.Stack().UndoAvailable()) {
        // "u" undoes while no function name is being typed.
        said = QStringLiteral("nothing to undo");
    }
    if (ZoneAnnouncer* announcer = AnnouncerOf(window); announcer != nullptr && !said.isEmpty()) {
        announcer->Say(said);
    }
}

void SayCopied(MainWindow& window, const QString& text) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        // A copied "&&FF00" is said as "&FF00", matching the zones.
        announcer->Copied(LabelText(text));
    }
}

void SayWindowsHidden(MainWindow& window) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->SayNow(QStringLiteral("Ostrel hidden; start Ostrel again to show it"));
    }
}

void SayFunctionRun(MainWindow& window, const QString& description) {
    ZoneAnnouncer* announcer = AnnouncerOf(window);
    // Trimming serves only the test for a blank description; the text is passed on untrimmed.
    if (announcer != nullptr && !description.trimmed().isEmpty()) {
        announcer->Say(description);
    }
}

void SaySkinApplied(MainWindow& window, const QString& name) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->Say(QStringLiteral("skin ") + name);
    }
}

void SayNotOpened(MainWindow& window, const QString& text) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->Say(text);
    }
}

void SayNoSkinSelected(MainWindow& window) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->Say(QStringLiteral("no skin selected: select one in the Skins list with Space"));
    }
}

}  // namespace ostrel::desktop

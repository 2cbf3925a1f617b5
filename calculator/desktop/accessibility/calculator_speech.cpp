#include "accessibility/calculator_speech.h"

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
    announcer->SetFactsReader([&calculator] {
        const engine::CalcStack& stack = calculator.Stack();
        StackFacts facts;
        facts.Count = stack.Count();
        // As the zones show them: "&&" reads as one "&".
        if (facts.Count >= 1) {
            facts.Top = LabelText(QString::fromStdString(stack.GetItem(facts.Count).Text));
        }
        if (facts.Count >= 2) {
            facts.Second = LabelText(QString::fromStdString(stack.GetItem(facts.Count - 1).Text));
        }
        facts.Typing = calculator.Mode().State != engine::EntryState::Idle;
        return facts;
    });
}

void SayCopied(MainWindow& window, const QString& text) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->Copied(LabelText(text));
    }
}

void SayWindowsHidden(MainWindow& window) {
    if (ZoneAnnouncer* announcer = AnnouncerOf(window)) {
        announcer->SayNow(QStringLiteral("Ostrel hidden; start Ostrel again to show it"));
    }
}

}  // namespace ostrel::desktop

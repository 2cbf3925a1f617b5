/*
 * Composes the French texts for a screen reader and speaks them through a notice attached to a
 * page. AddSpokenNotice has to run on a page before SayOnPage can find a notice there. Each text
 * waits on a one-shot timer and is dropped if the page's window is no longer visible when it
 * fires.
 */
#include "game_speech.h"

#include <QPointer>
#include <QTimer>

#include "common/spoken_notice.h"

namespace vantu {
namespace {

// Long enough for the screen reader to have said the page and its focus first.
constexpr int kSpeechDelayMs = 500;

}  // namespace

QString ScorePageSpeech(std::int32_t last, std::int32_t best) {
    return QStringLiteral(
               "Ton dernier score : %1. Ton meilleur score : %2. Règles : les flèches gauche et "
               "droite tournent le mobile, la barre d'espace le fait avancer. Touche la cible "
               "verte avant la fin du temps ; chaque cible attrapée ajoute un objet rouge. Un "
               "mur ou un objet rouge termine la partie. Entrée pour jouer ; Tab puis Espace "
               "pour soumettre le score sur le net.")
        .arg(last)
        .arg(best);
}

QString GameStartSpeech() {
    return QStringLiteral("C'est parti ! Attrape la cible verte.");
}

QString GameOverSpeech(std::int32_t score) {
    return QStringLiteral("Partie terminée. Score : %1.").arg(score);
}

void AddSpokenNotice(QWidget& page) {
    new ostrel::SpokenNotice(&page, QStringLiteral("Annonces"));
}

void SayOnPage(QWidget& page, const QString& text) {
    // The page is the timer's context object, so destroying it cancels the call. The notice is
    // looked up now and held weakly, so it reads as null if deleted meanwhile.
    QTimer::singleShot(kSpeechDelayMs, &page,
                       [notice = QPointer(ostrel::SpokenNotice::Of(&page)), text] {
                           if (notice != nullptr && notice->window()->isVisible()) {
                               notice->Say(text);
                           }
                       });
}

}  // namespace vantu

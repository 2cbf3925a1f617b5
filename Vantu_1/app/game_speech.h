#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace vantu {

// What the game says to a screen reader, in French like its pages: the score page with its
// rules (the rules are a picture on screen), the start and the end of a game. Said through a
// notice of the page shown, a moment after it is shown, so that the screen reader has first
// presented the page and its focus.
QString ScorePageSpeech(std::int32_t last, std::int32_t best);
QString GameStartSpeech();
QString GameOverSpeech(std::int32_t score);

// Gives a page the notice that says those texts.
void AddSpokenNotice(QWidget& page);
// Says the text through the page's notice a moment from now.
void SayOnPage(QWidget& page, const QString& text);

}  // namespace vantu

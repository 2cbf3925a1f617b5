/*
 * Lays out the page seen between games and reports the player's choices as signals, without
 * starting a game or sending a score itself. Button clicks and the Enter key leave as
 * playRequested or submitRequested. Hovering runs a second path: a button reports the mouse over
 * it and highlight whitens its caption, while a move on the page around the buttons clears both.
 */
#include "score_page.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPixmap>

#include "look.h"
#include "nickname_page.h"
#include "page_button.h"
#include "sharp_pixmap.h"

namespace vantu {
namespace {

// The page owns the label and deletes it. Only the text colour of the copied palette is changed
// here.
QLabel* AddScoreLabel(QWidget* page, const QFont& font, const QColor& colour, const QRect& place) {
    auto* label = new QLabel(page);
    label->setFont(font);
    label->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, colour);
    label->setPalette(colours);
    label->setGeometry(place);
    // Moves over the text reach the page, whose mouseMoveEvent then clears the highlight.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

}  // namespace

ScorePage::ScorePage(QWidget* parent)
    : PageFrame(look::TwipsRect(0, 0, 8550, 6615).size(), parent) {
    setObjectName(QStringLiteral("frmExplain"));
    // Without tracking, Qt sends moves only while a mouse button is held, and a caption would stay
    // white after the pointer left.
    setMouseTracking(true);
    auto* picture = new QLabel(this);
    picture->setPixmap(ostrel::SharpPixmap(QStringLiteral(":/game/explain_rules.png")));
    picture->setScaledContents(true);
    picture->setGeometry(look::TwipsRect(255, 465, 8010, 3600));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setAccessibleName(QStringLiteral("Règles du jeu"));

    lblBest_ = AddScoreLabel(this, look::SansSerif(9.75, true), look::kSoft,
                             look::TwipsRect(4065, 4620, 3975, 285));
    lblBest_->setObjectName(QStringLiteral("lblBest"));
    lblScore_ = AddScoreLabel(this, look::SansSerif(12, true), look::kLight,
                              look::TwipsRect(4125, 5040, 3915, 285));
    lblScore_->setObjectName(QStringLiteral("lblScore"));
    showScores(0, 0);
    // Between the rules and the scores, where nothing else is drawn.
    lblNotice_ = AddScoreLabel(this, look::SansSerif(8.25, false), look::kSoft,
                               look::TwipsRect(255, 4080, 8010, 510));
    lblNotice_->setObjectName(QStringLiteral("lblNotice"));
    lblNotice_->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    lblNotice_->setWordWrap(true);
    lblNotice_->hide();

    // The first rectangle is drawn, the second takes the mouse. Here it starts 30 units earlier
    // both ways (540 against 570) and is 60 larger (2430 against 2370), a margin of 30 on each
    // side.
    cmdPlay_ = new PageButton(QStringLiteral("Jouer"), look::SansSerif(12, true, true),
                              look::TwipsRect(570, 5775, 2370, 510),
                              look::TwipsRect(540, 5745, 2430, 570), this);
    cmdPlay_->setObjectName(QStringLiteral("cmdPlay"));
    cmdNet_ = new PageButton(QStringLiteral("Soumettre le score sur le net"),
                             look::SansSerif(12, true), look::TwipsRect(3360, 5760, 4695, 510),
                             look::TwipsRect(3330, 5730, 4740, 570), this);
    cmdNet_->setObjectName(QStringLiteral("cmdNet"));
    connect(cmdPlay_, &PageButton::clicked, this, &ScorePage::playRequested);
    connect(cmdNet_, &PageButton::clicked, this, &ScorePage::submitRequested);
    connect(cmdPlay_, &PageButton::hovered, this, [this] { highlight(cmdPlay_); });
    connect(cmdNet_, &PageButton::hovered, this, [this] { highlight(cmdNet_); });
}

void ScorePage::showScores(std::int32_t last, std::int32_t best) {
    lblScore_->setText(QStringLiteral("Ton dernier score : ") + QString::number(last));
    lblBest_->setText(QStringLiteral("Ton meilleur score : ") + QString::number(best));
}

void ScorePage::showNotice(const QString& text) {
    lblNotice_->setText(text);
    lblNotice_->setVisible(!text.isEmpty());
}

// Null matches neither button, so both captions go back to kFieldBack.
void ScorePage::highlight(PageButton* hovered) {
    for (PageButton* button : {cmdPlay_, cmdNet_}) {
        button->setCaptionColor(button == hovered ? look::kWhite : look::kFieldBack);
    }
}

// Enter plays even when cmdNet_ has the focus, as PageButton handles only a plain Space and lets
// other keys climb to its parent.
void ScorePage::keyPressEvent(QKeyEvent* event) {
    if (IsEnterKey(event)) {
        emit playRequested();
        return;
    }
    PageFrame::keyPressEvent(event);
}

// PageButton accepts its own moves, so hovering a button does not arrive here and undo its
// highlight.
void ScorePage::mouseMoveEvent(QMouseEvent* event) {
    highlight(nullptr);
    PageFrame::mouseMoveEvent(event);
}

}  // namespace vantu

/*
 * Shows the scene of a running game and records which steering keys are down. showScene hands the
 * scene to the field, then updates the time bar and the score label only where they differ from
 * what is displayed; paintEvent draws the bar from the width stored there. Key events write the
 * held state that heldKeys returns, and losing the keyboard focus or the activation clears it.
 */
#include "game_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <algorithm>

#include "game_field.h"
#include "look.h"

namespace vantu {
namespace {

// The field stands at (11, 6); the window keeps the same margin on its right.
constexpr QSize kClientSize(582, 441);
constexpr QPoint kFieldPlace(11, 6);
// Only the corner and the height of this rectangle are used; the drawn width comes from the scene.
constexpr QRect kTimeBar(23, 417, kFullTime, 14);
constexpr int kTimeBarBorder = 2;

}  // namespace

GameWindow::GameWindow(QWidget* parent) : PageFrame(kClientSize, parent) {
    setObjectName(QStringLiteral("frmGame"));
    field_ = new GameField(this);
    field_->move(kFieldPlace);
    field_->setAccessibleName(QStringLiteral("Terrain de jeu"));

    lblScore_ = new QLabel(QStringLiteral("0"), this);
    lblScore_->setObjectName(QStringLiteral("lblScore"));
    lblScore_->setFont(look::SansSerif(12, true));
    lblScore_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    QPalette colours = lblScore_->palette();
    colours.setColor(QPalette::WindowText, look::kPale);
    lblScore_->setPalette(colours);
    lblScore_->setGeometry(363, 414, 190, 18);
}

void GameWindow::showScene(const GameScene& scene) {
    field_->showScene(scene);
    if (scene.timeBarWidth != timeBarWidth_) {
        // The wider of the two widths is repainted, so that a shrinking bar also erases its old
        // end: from 100 to 90 pixels, 100 are refreshed. It must be taken before the stored width
        // is overwritten.
        const int widest = std::max(scene.timeBarWidth, timeBarWidth_);
        timeBarWidth_ = scene.timeBarWidth;
        update(QRect(kTimeBar.topLeft(), QSize(widest, kTimeBar.height())));
    }
    const QString score = QString::number(scene.shownScore);
    if (lblScore_->text() != score) {
        lblScore_->setText(score);
    }
}

void GameWindow::paintEvent(QPaintEvent*) {
    if (timeBarWidth_ <= 0) {
        return;
    }
    QPainter painter(this);
    const QRect bar(kTimeBar.topLeft(), QSize(timeBarWidth_, kTimeBar.height()));
    painter.fillRect(bar, look::kSteel);
    // The border takes 2 pixels on each side, so a bar 4 pixels wide leaves an inside of width 0,
    // which is not valid, and shows in the border colour alone; at 5 pixels the inside is 1 wide.
    const QRect inside =
        bar.adjusted(kTimeBarBorder, kTimeBarBorder, -kTimeBarBorder, -kTimeBarBorder);
    if (inside.isValid()) {
        painter.fillRect(inside, look::kSoft);
    }
}

// Returns whether the key is one the game uses, so that the callers can pass the others on to
// PageFrame.
bool GameWindow::setKey(int key, bool down) {
    switch (key) {
        case Qt::Key_Right:
            held_.right = down;
            return true;
        case Qt::Key_Left:
            held_.left = down;
            return true;
        case Qt::Key_Space:
            held_.space = down;
            return true;
        default:
            return false;
    }
}

void GameWindow::keyPressEvent(QKeyEvent* event) {
    // Held keys are what the steps read; a repeat of a held key changes nothing.
    if (setKey(event->key(), true)) {
        event->accept();
        return;
    }
    PageFrame::keyPressEvent(event);
}

void GameWindow::keyReleaseEvent(QKeyEvent* event) {
    // Auto-repeat sends a release before each repeated press: the key is still held.
    if (event->isAutoRepeat()) {
        // This takes the repeated releases of every key, not just the three of setKey.
        event->accept();
        return;
    }
    if (setKey(event->key(), false)) {
        event->accept();
        return;
    }
    PageFrame::keyReleaseEvent(event);
}

void GameWindow::focusOutEvent(QFocusEvent* event) {
    // Releases are not seen once the window has lost the keyboard.
    held_ = {};
    PageFrame::focusOutEvent(event);
}

void GameWindow::changeEvent(QEvent* event) {
    // This event also comes when the window gains the activation, hence the second test: only a
    // loss lets go of the keys.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        held_ = {};
    }
    PageFrame::changeEvent(event);
}

}  // namespace vantu

#include "game_program.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMessageBox>

#include "core/nickname.h"
#include "core/simulation.h"
#include "game_speech.h"
#include "game_window.h"
#include "nickname_page.h"
#include "score_page.h"

namespace vantu {
namespace {

constexpr int kStepMilliseconds = 40;
constexpr int kGameOverMilliseconds = 2500;

// Puts the top-left corner of window where that of shown has its own. Between two windows on
// screen the client corners are matched, which matches the frames as all three windows wear the
// same one: on X11 a frame position handed to a window that was shown and hidden again lands
// off by the frame's size. A window never shown yet only knows its frame position.
void MoveToPlaceOf(QWidget& window, const QWidget& shown) {
    if (shown.isVisible()) {
        window.setGeometry(QRect(shown.geometry().topLeft(), window.size()));
    } else {
        window.move(shown.pos());
    }
}

}  // namespace

GameProgram::GameProgram(std::filesystem::path programFolder, std::filesystem::path userFolder,
                         std::filesystem::path serverFolder)
    : programFolder_(std::move(programFolder)),
      profile_(programFolder_, std::move(userFolder)),
      server_(ReadScoreServerSettings((serverFolder.empty() ? programFolder_ : serverFolder) /
                                      kScoreServerFileName)),
      openAddress_([](const QUrl& address) { QDesktopServices::openUrl(address); }),
      tellRefusal_(&GameProgram::ShowRefusalBox) {
    frmFirst_ = std::make_unique<NicknamePage>();
    frmExplain_ = std::make_unique<ScorePage>();
    frmGame_ = std::make_unique<GameWindow>();
    AddSpokenNotice(*frmExplain_);
    AddSpokenNotice(*frmGame_);
    // The game window opens centred; the score page opens where the game window would.
    frmFirst_->move(frmFirst_->centredPlace());
    frmGame_->move(frmGame_->centredPlace());

    timer1_.setInterval(kStepMilliseconds);
    timer1_.setTimerType(Qt::PreciseTimer);
    timer2_.setInterval(kGameOverMilliseconds);
    connect(&timer1_, &QTimer::timeout, this, &GameProgram::step);
    connect(&timer2_, &QTimer::timeout, this, &GameProgram::endTimerTick);

    connect(frmFirst_.get(), &NicknamePage::confirmed, this, &GameProgram::confirmNickname);
    connect(frmExplain_.get(), &ScorePage::playRequested, this, &GameProgram::play);
    connect(frmExplain_.get(), &ScorePage::submitRequested, this, &GameProgram::submitScore);
    for (PageFrame* window :
         std::initializer_list<PageFrame*>{frmFirst_.get(), frmExplain_.get(), frmGame_.get()}) {
        connect(window, &PageFrame::closedByUser, this, &GameProgram::endGameProgram);
    }
}

GameProgram::~GameProgram() = default;

void GameProgram::start() {
    nickname_.clear();
    game_.state.best = 0;
    nickname_ = profile_.Read();
    validateNickname();
    frmFirst_->show();
    frmFirst_->activateWindow();
    frmFirst_->pseudoBox()->setFocus();
}

void GameProgram::validateNickname() {
    nickname_ = ValidateNickname(nickname_);
    frmFirst_->pseudoBox()->setText(QString::fromStdString(nickname_));
}

void GameProgram::confirmNickname() {
    nickname_ = frmFirst_->pseudoBox()->text().toStdString();
    validateNickname();
    if (nickname_.empty()) {
        tellRefusal_(frmFirst_.get());
        return;
    }
    // The game goes on whatever happens; the score page says where the nickname went when it
    // did not simply go beside the program.
    profile_.Save(nickname_);
    frmExplain_->showNotice(QString::fromStdString(profile_.TakeNotice()));
    showScorePage();
    frmFirst_->hide();
}

void GameProgram::ShowRefusalBox(QWidget* owner) {
    MakeRefusalBox(owner)->exec();
}

std::unique_ptr<QMessageBox> GameProgram::MakeRefusalBox(QWidget* owner) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::NoIcon, QStringLiteral("Vantu"),
        QStringLiteral("    Ton pseudo n'a pas une forme autorisée.    "), QMessageBox::Ok, owner);
    // No picture anywhere in the box, not even the style's tick on its button.
    box->button(QMessageBox::Ok)->setIcon(QIcon());
    return box;
}

void GameProgram::showScorePage() {
    MoveToPlaceOf(*frmExplain_, *frmGame_);
    frmExplain_->showScores(game_.state.score, game_.state.best);
    frmExplain_->show();
    frmExplain_->activateWindow();
    frmExplain_->setFocus();
    SayOnPage(*frmExplain_, ScorePageSpeech(game_.state.score, game_.state.best));
}

void GameProgram::play() {
    NewGame(game_, *this);
    DrawGame(game_);
    frmGame_->showScene(game_.scene);
    MoveToPlaceOf(*frmGame_, *frmExplain_);
    frmGame_->show();
    frmGame_->activateWindow();
    frmGame_->setFocus();
    timer1_.start();
    timer2_.stop();
    frmExplain_->hide();
    SayOnPage(*frmGame_, GameStartSpeech());
}

void GameProgram::submitScore() {
    const std::string address = BuildScoreAddress(nickname_, game_.state.score, server_);
    openAddress_(QUrl(QString::fromStdString(address), QUrl::StrictMode));
}

void GameProgram::endGameProgram() {
    timer1_.stop();
    timer2_.stop();
    frmExplain_->hide();
    frmFirst_->hide();
    frmGame_->hide();
    emit ended();
    QCoreApplication::quit();
}

void GameProgram::step() {
    GameTick(game_, *this);
    frmGame_->showScene(game_.scene);
}

void GameProgram::endTimerTick() {
    timer2_.stop();
    showScorePage();
    frmGame_->hide();
}

HeldKeys GameProgram::ReadHeldKeys() {
    return frmGame_->heldKeys();
}

void GameProgram::RestartRandom() {
    random_.RestartFromClock();
}

float GameProgram::NextRandom() {
    return random_.Next();
}

void GameProgram::GameEnded() {
    timer1_.stop();
    timer2_.start();
    SayOnPage(*frmGame_, GameOverSpeech(game_.state.score));
}

}  // namespace vantu

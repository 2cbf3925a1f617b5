#pragma once

#include <QMessageBox>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/game_platform.h"
#include "core/game_random.h"
#include "core/game_state.h"
#include "core/profile_store.h"
#include "core/score_server.h"

namespace vantu {

class GameWindow;
class NicknamePage;
class ScorePage;

// The program around the simulation: the nickname page, the score page, the game window and
// its two timers, the profile and the score submission.
class GameProgram : public QObject, private GamePlatform {
    Q_OBJECT
  public:
    // Replaceable for tests: how an address is opened and how a refused nickname is told.
    using OpenAddress = std::function<void(const QUrl&)>;
    using TellRefusal = std::function<void(QWidget* owner)>;

    // The profile is kept beside the program, or in userFolder when it cannot be; the score
    // server's settings are read from the player's folder, then the system's, then the program's.
    GameProgram(std::filesystem::path programFolder, std::filesystem::path userFolder);
    ~GameProgram() override;

    // The start routine: read the profile and show the nickname page.
    void start();

    void confirmNickname();
    void showScorePage();
    void play();
    void submitScore();
    // Closes every window and ends the program.
    void endGameProgram();

    void setOpenAddress(OpenAddress open) { openAddress_ = std::move(open); }
    void setTellRefusal(TellRefusal tell) { tellRefusal_ = std::move(tell); }

    const Game& game() const { return game_; }
    const std::string& nickname() const { return nickname_; }
    const ProfileStore& profile() const { return profile_; }
    const ScoreServerSettings& serverSettings() const { return server_; }
    NicknamePage* nicknamePage() const { return frmFirst_.get(); }
    ScorePage* scorePage() const { return frmExplain_.get(); }
    GameWindow* gameWindow() const { return frmGame_.get(); }
    QTimer& stepTimer() { return timer1_; }
    QTimer& endTimer() { return timer2_; }

    // The refusal as the player sees it: a message box titled "Vantu".
    static void ShowRefusalBox(QWidget* owner);
    static std::unique_ptr<QMessageBox> MakeRefusalBox(QWidget* owner);

  signals:
    void ended();

  private:
    // GamePlatform
    HeldKeys ReadHeldKeys() override;
    void RestartRandom() override;
    float NextRandom() override;
    void GameEnded() override;

    void step();
    void endTimerTick();
    void validateNickname();

    std::filesystem::path programFolder_;
    ProfileStore profile_;
    ScoreServerSettings server_;
    Game game_;
    GameRandom random_;
    std::string nickname_;
    std::unique_ptr<NicknamePage> frmFirst_;
    std::unique_ptr<ScorePage> frmExplain_;
    std::unique_ptr<GameWindow> frmGame_;
    QTimer timer1_;
    QTimer timer2_;
    OpenAddress openAddress_;
    TellRefusal tellRefusal_;
};

}  // namespace vantu

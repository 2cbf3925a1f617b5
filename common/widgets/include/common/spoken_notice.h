#pragma once

#include <QWidget>

namespace ostrel {

// A status bar of a window holding one notification, invisible: each text it is given is shown
// as a new notification, which screen readers speak whichever control of the window has the
// keyboard focus (Orca speaks a notification inside a status bar without its role name): what
// the calculator's keys change while another of its windows has the focus, the outcome of an
// installation, the game's pages.
class SpokenNotice : public QWidget {
    Q_OBJECT
  public:
    // `name` names the status bar.
    explicit SpokenNotice(QWidget* window, const QString& name = QStringLiteral("Changes"));

    void Say(const QString& text);
    // The text last said, for tests.
    QString LastSaid() const;

    // The notice of a window, or nullptr.
    static SpokenNotice* Of(const QWidget* window);

  private:
    QWidget* notification_;
    QString lastSaid_;
};

}  // namespace ostrel

#pragma once

#include <QLabel>

namespace ostrel::desktop {

// A zone of the main window: a transparent label over the skin picture that reports presses,
// left clicks and left double clicks. Its text shows "&&" as a single "&".
class ZoneLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ZoneLabel(QWidget* parent = nullptr);

    // Shows the text with a doubled "&" standing for one.
    void SetZoneText(const QString& text);

  signals:
    void pressed(QMouseEvent* event);
    void clicked();
    void doubleClicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    bool leftPressedInside_ = false;
};

// "&&" stands for one "&" in the texts the engine hands to labels.
QString LabelText(const QString& text);

}  // namespace ostrel::desktop

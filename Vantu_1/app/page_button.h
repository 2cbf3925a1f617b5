#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

namespace vantu {

// The pages' buttons: a rounded rectangle with a centred caption, under a transparent hit area
// that takes the clicks and the mouse moves.
class PageButton : public QWidget {
    Q_OBJECT
  public:
    // shape and hitArea are in the page's coordinates.
    PageButton(const QString& caption, const QFont& font, const QRect& shape, const QRect& hitArea,
               QWidget* page);

    QString caption() const { return caption_; }
    QColor captionColor() const { return captionColor_; }
    void setCaptionColor(const QColor& color);
    // Does what a click does, for screen readers that press the button.
    void click() { emit clicked(); }

  signals:
    void clicked();
    void hovered();

  protected:
    void paintEvent(QPaintEvent* event) override;
    // Reached with Tab; Space presses it (Enter stays the page's own key).
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QString caption_;
    QRect shape_;  // in this widget's coordinates
    QColor captionColor_;
    bool pressed_ = false;
};

}  // namespace vantu

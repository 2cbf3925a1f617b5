#pragma once

#include <QStringList>
#include <QWidget>

#include "windows/zone_text_layout.h"

namespace ostrel::desktop {

// A zone of the main window: a transparent label over the skin picture that reports presses,
// left clicks and left double clicks. Its text shows "&&" as a single "&", drawn as a plain
// label draws it; a change repaints only the lines it changed.
class ZoneLabel : public QWidget {
    Q_OBJECT
  public:
    // What the zone is to assistive technologies: a text to read or a button to press.
    enum class Kind { Text, Button };

    explicit ZoneLabel(QWidget* parent = nullptr);

    // Shows the text with a doubled "&" standing for one.
    void SetZoneText(const QString& text);
    // The text shown, lines separated by "\n".
    const QString& text() const { return layout_.Text(); }
    Qt::Alignment alignment() const { return alignment_; }
    void setAlignment(Qt::Alignment alignment);
    // Below 1 the text is painted that much fainter, blended as the window system would blend
    // the whole window.
    void SetPaintOpacity(qreal opacity);

    Kind ZoneKind() const { return kind_; }
    void SetZoneKind(Kind kind) { kind_ = kind; }
    // The text as it is read out: one line per shown line, blank lines left out, so that a
    // stack with fewer than five items reads only its items, the top item last.
    QStringList ReadLines() const;
    // Does what a click does, for assistive technologies that press the zone.
    void Press();

  signals:
    void pressed(QMouseEvent* event);
    void clicked();
    void doubleClicked();
    // The text as read out changed.
    void readLinesChanged(const QStringList& before, const QStringList& after);

  protected:
    bool event(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

  private:
    void DrawText(QPainter& painter, const QRect& exposed);

    ZoneTextLayout layout_;
    QStringList readLines_;
    Qt::Alignment alignment_ = Qt::AlignLeft | Qt::AlignVCenter;
    bool leftPressedInside_ = false;
    Kind kind_ = Kind::Text;
    qreal paintOpacity_ = 1.0;
};

// "&&" stands for one "&" in the texts the engine hands to labels.
QString LabelText(const QString& text);

}  // namespace ostrel::desktop

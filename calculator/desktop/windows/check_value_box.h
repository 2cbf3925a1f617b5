#pragma once

#include <QCheckBox>
#include <cstdint>

namespace ostrel::desktop {

// A check box that edits a check value: 0 off, 1 on, 2 grey. The grey state comes only from a
// hand-edited settings file; a click never produces it.
class CheckValueBox : public QCheckBox {
    Q_OBJECT
  public:
    explicit CheckValueBox(const QString& caption, QWidget* parent = nullptr);

    std::int16_t Value() const;
    // Shows the value without reporting it as a change.
    void SetValue(std::int16_t value);

  signals:
    void valueChanged(std::int16_t value);

  protected:
    void nextCheckState() override;
};

}  // namespace ostrel::desktop

#pragma once

#include <QTimer>
#include <QWidget>

#include "windows/quiet_list.h"

namespace ostrel::desktop {

// A small borderless list that opens under a zone of the main window, closes on a choice and
// hides itself after 10 seconds without one, unless an assistive technology is listening: the
// rows read aloud take longer than that, so the picker then stays until it is closed.
class Picker : public QWidget {
    Q_OBJECT
  public:
    static constexpr int kTimeoutMs = 10000;

    Picker(const QString& name, const QStringList& rows, QSize size, QWidget* parent = nullptr);

    QuietList* List() const { return list_; }
    QTimer* Timer() const { return timer_; }

    // Starts the 10 seconds again, when the picker closes by itself.
    void StartTimer();

    // Selects a row without it counting as the user's choice.
    void SelectQuietly(int row);

  signals:
    // The user chose a row (zero-based).
    void rowChosen(int row);
    void shown();

  protected:
    void showEvent(QShowEvent* event) override;

  private:
    QuietList* list_;
    QTimer* timer_;
};

// Width left for the text of a row of a picker's list in a window of that size.
int RowTextSpace(const QListWidget& list, QSize windowSize);

// frmDecimal: row r stands for 15 - r decimal places.
Picker* CreateDecimalPicker(QWidget* parent = nullptr);
// frmDegRad: "Radians" then "Degrees".
Picker* CreateAnglePicker(QWidget* parent = nullptr);

}  // namespace ostrel::desktop

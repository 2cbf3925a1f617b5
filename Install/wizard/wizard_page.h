#pragma once

#include <QLabel>
#include <QPushButton>
#include <QWidget>

namespace ostrel {

// The frame all five pages share: fixed size, no control box, centred, the caption, the left
// band with the title and logo pictures, and the Cancel and default buttons at the bottom right.
class WizardPage : public QWidget {
    Q_OBJECT
  public:
    // Without a Cancel caption the page has no Cancel button.
    WizardPage(const QString& caption, const QString& defaultCaption, bool hasCancel);

    QPushButton* defaultButton() const { return defaultButton_; }
    QPushButton* cancelButton() const { return cancelButton_; }
    void showCentred();

  signals:
    // The window manager asked to close the page; the wizard decides what that means.
    void closeRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    // A label in the pages' Arial-like font at a place in twips.
    QLabel* addLabel(const QString& text, double pointSize, int leftTwips, int topTwips);

  private:
    void placeButtonsLastInTabOrder();

    QLabel* image1_;
    QLabel* image2_;
    QPushButton* cancelButton_ = nullptr;
    QPushButton* defaultButton_;
};

// The pages' font: Arial where installed, else the closest sans serif.
QFont PageFont(double pointSize, bool bold, bool italic = false);

// The dialog font of the check boxes, their frame and the log box.
QFont DialogFont(double pointSize = 8, bool bold = false);

}  // namespace ostrel

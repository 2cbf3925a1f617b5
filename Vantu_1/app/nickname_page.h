#pragma once

#include <QLineEdit>

#include "page_frame.h"

class QLabel;

namespace vantu {

class PageButton;

// frmFirst: the nickname ("pseudo") is typed here once, at start.
class NicknamePage : public PageFrame {
    Q_OBJECT
  public:
    explicit NicknamePage(QWidget* parent = nullptr);

    QLineEdit* pseudoBox() const { return txtPseudo_; }
    PageButton* okButton() const { return cmdOK_; }

  signals:
    // "Valider" clicked or Enter pressed anywhere on the page.
    void confirmed();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

  private:
    QLineEdit* txtPseudo_;
    PageButton* cmdOK_;
};

// Enter is key code 13 on both the main keyboard and the keypad.
bool IsEnterKey(const QKeyEvent* event);

}  // namespace vantu

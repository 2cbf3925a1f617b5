#pragma once

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "removal/removal_host.h"

namespace ostrel {

// Dummy, the removal log window: the log box, its Close button and the 2000 ms wait timer.
// It is the removal procedure's window: lines, message boxes and event turns go through it.
class UninstallLogWindow : public QWidget, public RemovalHost {
    Q_OBJECT
  public:
    UninstallLogWindow();

    // True once Close was pressed: the program is to end at once.
    bool closed() const { return closed_; }
    QPlainTextEdit* logBox() const { return text1_; }
    QPushButton* closeButton() const { return cmdDone_; }

    void AppendLogLine(std::string_view line) override;
    bool ProcessEvents() override;
    bool WaitForFirstStage() override;
    void ShowError(std::string_view text, std::string_view title) override;
    bool Confirm(std::string_view text, std::string_view title) override;
    void NameFolderAskedAbout(std::string_view folder) override;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void endProgram();

    QPlainTextEdit* text1_;
    QPushButton* cmdDone_;
    QTimer timer1_;
    bool closed_ = false;
    QString folderAskedAbout_;
};

}  // namespace ostrel

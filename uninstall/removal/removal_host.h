#pragma once

#include <string_view>

namespace ostrel {

// Everything the removal procedure asks of the window around it: the log window, the
// confirmation and error boxes, and turns for the window system. The log window and the
// unattended mode implement it.
class RemovalHost {
  public:
    virtual ~RemovalHost() = default;
    // Shows the log window if it is not shown yet and appends one line.
    virtual void AppendLogLine(std::string_view line) = 0;
    // Processes pending window events; false once the user has ended the program.
    virtual bool ProcessEvents() = 0;
    // About 2000 ms with window events processed, so that the first stage has ended;
    // false once the user has ended the program.
    virtual bool WaitForFirstStage() = 0;
    // A critical-error message box with one OK button.
    virtual void ShowError(std::string_view text, std::string_view title) = 0;
    // A Yes/No message box without icon; true on Yes.
    virtual bool Confirm(std::string_view text, std::string_view title) = 0;
    // The installation folder that the question about to be asked is about; a window says it to
    // screen readers with the question, whose text does not show it.
    virtual void NameFolderAskedAbout(std::string_view /*folder*/) {}
};

}  // namespace ostrel

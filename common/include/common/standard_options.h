#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ostrel {

// "NAME VERSION", the answer to --version of every program of the suite.
std::string VersionLine(std::string_view programName);

// Answers --help (the usage text) or --version on standard output when one of the arguments is
// exactly that option, before anything else of the program runs. Returns the exit status then.
std::optional<int> AnswerStandardOption(const std::vector<std::string>& arguments,
                                        std::string_view programName, std::string_view usage);

// True when the environment names a display a window program can show its windows on: X11
// (DISPLAY), Wayland (WAYLAND_DISPLAY) or a platform chosen by hand (QT_QPA_PLATFORM, such as
// "offscreen").
bool HasDisplay();

// Without a display the window toolkit would abort: says so in one line on standard error
// instead. Returns the exit status.
int RefuseWithoutDisplay(std::string_view programName);

// The arguments after the program's name.
std::vector<std::string> ArgumentsOf(int argc, char** argv);

}  // namespace ostrel

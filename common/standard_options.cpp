/*
 * Answers the options --help and --version and checks whether the environment names a display, for
 * programs that pass in their own name and usage text. AnswerStandardOption returns an exit code
 * when it has answered, and no value when the program should carry on.
 */
#include "common/standard_options.h"

#include <cstdlib>
#include <iostream>

#ifndef OSTREL_VERSION
#error "OSTREL_VERSION names the suite's version"
#endif

namespace ostrel {

namespace {

bool IsSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::string VersionLine(std::string_view programName) {
    return std::string(programName) + " " + OSTREL_VERSION;
}

std::optional<int> AnswerStandardOption(const std::vector<std::string>& arguments,
                                        std::string_view programName, std::string_view usage) {
    for (const std::string& argument : arguments) {
        if (argument == "--help") {
            std::cout << usage << std::flush;
            // Tested after the flush, so output that could not be written gives exit code 1.
            return std::cout ? 0 : 1;
        }
        if (argument == "--version") {
            std::cout << VersionLine(programName) << '\n' << std::flush;
            return std::cout ? 0 : 1;
        }
    }
    return std::nullopt;
}

bool HasDisplay() {
    // Qt can run on a platform that needs neither display variable, such as offscreen, so choosing
    // one counts too.
    return IsSet("DISPLAY") || IsSet("WAYLAND_DISPLAY") || IsSet("QT_QPA_PLATFORM");
}

int RefuseWithoutDisplay(std::string_view programName) {
    std::cerr << programName
              << ": no display to show the windows on (DISPLAY and WAYLAND_DISPLAY are not set)\n";
    return 1;
}

std::vector<std::string> ArgumentsOf(int argc, char** argv) {
    // With argc 0 the range from argv + 1 to argv would run backwards, hence the test.
    return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

}  // namespace ostrel

#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace ostrel {

// The full path of a program found in $PATH, nothing when it is not there.
std::optional<std::filesystem::path> FindProgramInPath(const std::string& name);

// How starting a program went: Error is 0 once the program runs, else the errno of the step
// that failed (the fork, or the exec itself: a missing file, a folder mounted noexec).
struct ProgramStart {
    int Error = 0;
    bool Started() const { return Error == 0; }
};

// Starts a program with the given arguments, its standard streams on /dev/null, in a session of
// its own, and does not wait for it (nor leave it behind as a zombie).
ProgramStart StartDetachedQuietly(const std::filesystem::path& program,
                                  const std::vector<std::string>& arguments);

// A program run to its end with the caller's standard streams.
struct ProgramEnd {
    ProgramStart Start;
    int ExitStatus = 1;  // its exit status; 128 + the signal number when a signal ended it
};

// Starts a program and waits for it, going on after interruptions.
ProgramEnd RunAndWait(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments);

}  // namespace ostrel

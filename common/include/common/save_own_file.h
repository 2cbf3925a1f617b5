#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel {

// What saving one of the program's own text files did.
struct SaveOutcome {
    bool Saved = false;
    int Error = 0;  // errno of the step that failed, when not saved
    // Where a foreign file that stood at the path was moved before saving; empty otherwise.
    std::filesystem::path KeptAs;
    // A link stood at the path and was not followed (see SavePlace::Find): the user is told, as
    // the file the link leads to does not get the settings.
    bool LinkRefused = false;
};

// Saves lines, each ended by CR LF, as the program's own small text file at path:
// - the text goes to a fresh temporary file beside the file written, flushed to the disk before
//   it replaces the old file by a rename, so that neither a failure nor a power loss leaves a
//   half-written or empty file;
// - an existing file keeps its permissions; a new one gets rw-r--r--;
// - a symbolic link at path is written through, its target replaced, only when the link, its
//   folder, its target and the target's folder are all the user's own; any other link is
//   replaced by the file itself (SavePlace::Find);
// - keepForeign moves the file at path (or the link's target) aside first, under the name
//   "<name>.unread" ("<name>.unread-2" and so on when taken), so that a file the program could
//   not read as its own is never overwritten.
// A line holding a control character saves nothing and fails with EINVAL.
SaveOutcome SaveOwnTextFile(const std::filesystem::path& path,
                            const std::vector<std::string>& lines, bool keepForeign);

}  // namespace ostrel

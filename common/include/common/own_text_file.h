#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace ostrel {

// How one of the suite's own small text files (settings, profile) was found at start-up.
enum class OwnFileState {
    Missing,   // nothing there: the values at start apply
    NotAFile,  // a folder, a pipe or a device: read as no file and never moved aside
    Read,      // read as the program's own file
    Foreign,   // a regular file not read as the program's own: kept, never overwritten
};

struct OwnTextFile {
    OwnFileState State = OwnFileState::Missing;
    std::vector<std::string> Lines;
};

// Reads a small text file of the program's own. A UTF-8 byte-order mark at its start is skipped.
// A regular file that cannot be read, that is larger than kSmallTextFileBound, or that holds a
// NUL byte (UTF-16 and UTF-32 text, a binary file) is Foreign: its lines would not be what the
// user wrote, and writing the program's own over it would lose the file.
OwnTextFile ReadOwnTextFile(const std::filesystem::path& path);

}  // namespace ostrel

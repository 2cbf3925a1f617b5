#pragma once

#include <string>

namespace ostrel {

// The three check boxes of the shortcuts page, with their initial states.
struct ShortcutChoices {
    bool Desktop = true;
    bool Startup = false;
    bool StartMenu = true;
};

// The special folders that stand for the shell's "Desktop", "Programs" and "Startup".
struct SpecialFolders {
    std::string Desktop;
    std::string Programs;
    std::string Startup;
};

}  // namespace ostrel

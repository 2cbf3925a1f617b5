#pragma once

#include <QString>

#include "app/ostrel_program.h"

namespace ostrel::desktop {

// The calculator installed system-wide (its program in the installation's program folder, which
// belongs to the package manager) keeps nothing beside itself, not even when root runs it: the
// settings only in the user's folder, the user's skins folder read before the shipped one (the
// user's skin wins on the same name), the shipped manual. sharedFolder holds the shipped
// "skins" and "Ostrel.pdf"; userDataFolder the user's "skins".
void UseSystemLayout(OstrelProgram::Options& options, const QString& sharedFolder,
                     const QString& userDataFolder);

// The calculator's shared data folder of the system-wide installation ("/usr/share/ostrel").
QString SystemDataFolder();
// The user's data folder for the calculator ("$XDG_DATA_HOME/Ostrel", "~/.local/share/Ostrel").
QString UserDataFolder();

}  // namespace ostrel::desktop

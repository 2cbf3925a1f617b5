#pragma once

#include <QString>

namespace ostrel::desktop {

// Where "ostrel.ini" is read from and written to.
struct SettingsLocation {
    QString ReadPath;   // the file read at start-up
    QString WritePath;  // the file written later
};

// The file beside the program when its folder can be written; otherwise the same name in the
// user's configuration folder, read from beside the program until the user's own copy exists.
SettingsLocation FindSettingsLocation(const QString& programFolder, const QString& userFolder);

// The user's configuration folder for the calculator ("~/.config/Ostrel").
QString UserSettingsFolder();

}  // namespace ostrel::desktop

#pragma once

#include <QString>

namespace ostrel::desktop {

// Where "ostrel.ini" is read from and written to.
struct SettingsLocation {
    QString ReadPath;   // the file read at start-up
    QString WritePath;  // the file written later
    QString UserPath;   // the per-user file, where saving falls back when WritePath fails
};

// The file beside the program when its folder can be written and nothing but a writable file
// stands at its name; otherwise the same name in the user's configuration folder, read from
// beside the program until the user's own copy exists. Beside a writable program folder the
// per-user file is read instead when it is newer: it holds what a session saved there because
// the file beside the program could not be written.
SettingsLocation FindSettingsLocation(const QString& programFolder, const QString& userFolder);

// The user's configuration folder for the calculator ("~/.config/Ostrel").
QString UserSettingsFolder();

}  // namespace ostrel::desktop

/*
 * Chooses between the settings file beside the program and the one in the user's folder, by
 * looking at both as they are at the moment of the call; no file or folder is created.
 */
#include "settings/settings_location.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ostrel::desktop {

namespace {
const QString kSettingsFileName = QStringLiteral("ostrel.ini");
}

SettingsLocation FindSettingsLocation(const QString& programFolder, const QString& userFolder) {
    const QString besideProgram = QDir(programFolder).filePath(kSettingsFileName);
    const QString userFile = QDir(userFolder).filePath(kSettingsFileName);
    const QFileInfo folder(programFolder);
    const QFileInfo beside(besideProgram);
    const QFileInfo user(userFile);
    // A folder of that name is writable too, but can never be replaced by the file.
    if (folder.isWritable() && (!beside.exists() || (beside.isFile() && beside.isWritable()))) {
        // Strictly newer: on equal times the file beside the program is read. If it dates from
        // 10:00 and the user's from 10:05, the user's is read while saving still aims beside the
        // program.
        const bool userIsNewer =
            user.isFile() && (!beside.exists() || user.lastModified() > beside.lastModified());
        return {userIsNewer ? userFile : besideProgram, besideProgram, userFile};
    }
    return {user.exists() ? userFile : besideProgram, userFile, userFile};
}

QString UserSettingsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ostrel"));
}

}  // namespace ostrel::desktop

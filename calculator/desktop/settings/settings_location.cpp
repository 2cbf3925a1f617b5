#include "settings/settings_location.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ostrel::desktop {

namespace {
const QString kSettingsFileName = QStringLiteral("ostrel.ini");
}

SettingsLocation FindSettingsLocation(const QString& programFolder, const QString& userFolder) {
    const QString besideProgram = QDir(programFolder).filePath(kSettingsFileName);
    const QFileInfo folder(programFolder);
    const QFileInfo file(besideProgram);
    if (folder.isWritable() && (!file.exists() || file.isWritable())) {
        return {besideProgram, besideProgram};
    }
    const QString userFile = QDir(userFolder).filePath(kSettingsFileName);
    return {QFileInfo::exists(userFile) ? userFile : besideProgram, userFile};
}

QString UserSettingsFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
        .filePath(QStringLiteral("Ostrel"));
}

}  // namespace ostrel::desktop

/*
 * Fills the program's folder options for a system-wide installation and works out the shared and
 * per-user data folders that go into them.
 */
#include "app/system_layout.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "common/system_installation.h"

namespace ostrel::desktop {

void UseSystemLayout(OstrelProgram::Options& options, const QString& sharedFolder,
                     const QString& userDataFolder) {
    // Copies UserSettingsFolder as it is now, so the caller must set that first; a later change
    // would not reach SettingsFolder.
    options.SettingsFolder = options.UserSettingsFolder;
    options.SkinsFolders = {QDir(userDataFolder).filePath(QStringLiteral("skins")),
                            QDir(sharedFolder).filePath(QStringLiteral("skins"))};
    options.HelpFile = QDir(sharedFolder).filePath(QStringLiteral("Ostrel.pdf"));
}

QString SystemDataFolder() {
    return QFile::decodeName((ConfiguredSystemFolders().Data / "ostrel").c_str());
}

QString UserDataFolder() {
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("Ostrel"));
}

}  // namespace ostrel::desktop

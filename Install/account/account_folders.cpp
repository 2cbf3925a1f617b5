/*
 * Collects the folders of the current account from Qt's standard locations and from the special
 * folders that LocateSpecialFolders finds for the desktop path. The results are stored as
 * std::string, so the engine code that compares them needs no Qt types.
 */
#include "account/account_folders.h"

#include <QStandardPaths>

#include "engine/shortcuts.h"

namespace ostrel {

AccountFolders ThisAccountsFolders() {
    AccountFolders folders;
    folders.Home = QStandardPaths::writableLocation(QStandardPaths::HomeLocation).toStdString();
    for (const auto location : {QStandardPaths::DesktopLocation, QStandardPaths::DocumentsLocation,
                                QStandardPaths::DownloadLocation, QStandardPaths::MusicLocation,
                                QStandardPaths::PicturesLocation, QStandardPaths::MoviesLocation}) {
        folders.UserFolders.push_back(QStandardPaths::writableLocation(location).toStdString());
    }
    const std::string desktop =
        QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toStdString();
    // When the special folders cannot be found, Programs, Desktop and Startup stay empty, while
    // Home and UserFolders are filled all the same.
    if (const auto special = LocateSpecialFolders(desktop)) {
        folders.Programs = special->Programs;
        folders.Desktop = special->Desktop;
        folders.Startup = special->Startup;
    }
    return folders;
}

}  // namespace ostrel

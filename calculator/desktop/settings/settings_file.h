#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings_location.h"

namespace ostrel::desktop {

// The settings file on disk: where it is read and saved, the per-user file that saving falls
// back to, a foreign file that must be kept rather than overwritten, and what the user has to
// be told about it before the program ends.
class SettingsFile {
  public:
    SettingsFile(const QString& programFolder, const QString& userFolder);

    const QString& ReadPath() const { return location_.ReadPath; }
    const QString& WritePath() const { return location_.WritePath; }

    // Removes the temporary files that saves killed midway left beside the settings files.
    void RemoveStaleTemporaries() const;
    // The lines of the file read at start-up; nothing when there is none or it is not an Ostrel
    // settings file (which the first save then keeps under another name).
    std::optional<std::vector<std::string>> Read();
    // Saves the lines where they belong, else in the per-user file, which is then kept for the
    // rest of the session. False when they could not be saved anywhere.
    bool Save(const std::vector<std::string>& lines);
    // What the user should hear about the saves so far, once: a file kept under another name,
    // the settings kept in the per-user file, or lost. Empty when there is nothing to tell.
    QString TakeNotice();
    bool LastSaveFailed() const { return !failures_.isEmpty(); }

  private:
    SettingsLocation location_;
    QString foreignFile_;   // the settings file found not to be Ostrel's, until kept aside
    QStringList notices_;   // said once each
    QStringList failures_;  // of the last save only
};

}  // namespace ostrel::desktop

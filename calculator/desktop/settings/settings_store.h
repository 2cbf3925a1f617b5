#pragma once

#include <QString>

#include "engine/engine_settings.h"
#include "files/calc_settings.h"
#include "files/settings_table.h"
#include "settings/settings_file.h"

namespace ostrel::desktop {

// The calculator's preferences while it runs. The program's own are held here; the engine's are
// read from the engine's record whenever they are asked for, so no copy of them can go stale.
// Reads them from the settings file and writes them into it.
class SettingsStore {
  public:
    SettingsStore(SettingsFile& file, engine::EngineSettings& engine);

    ProgramSettings& Program() { return program_; }
    const ProgramSettings& Program() const { return program_; }
    CheckValue Check(CheckSetting setting) const;
    void SetCheck(CheckSetting setting, CheckValue value);
    // Both halves together, as the file stores them.
    CalcSettings Current() const;

    // Reads the settings file when there is one, applying each line to the windows as it is read.
    void Read(SettingsReadTarget& target);
    // Writes the file with the main window's place; false when it could not be saved anywhere,
    // which leaves the old file as it was.
    bool Write(double windowX, double windowY);
    const QString& WritePath() const { return file_.WritePath(); }

  private:
    SettingsFile& file_;
    ProgramSettings program_;
    engine::EngineSettings& engine_;
};

}  // namespace ostrel::desktop

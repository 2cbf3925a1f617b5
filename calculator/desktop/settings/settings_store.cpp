/*
 * Joins the program's settings, held here, and the engine's, held by reference, into one record
 * for the settings file, and splits that record again after reading.
 */
#include "settings/settings_store.h"

namespace ostrel::desktop {

SettingsStore::SettingsStore(SettingsFile& file, engine::EngineSettings& engine)
    : file_(file), engine_(engine) {}

CheckValue SettingsStore::Check(CheckSetting setting) const {
    return CheckField(RowOf(setting), program_, engine_);
}

void SettingsStore::SetCheck(CheckSetting setting, CheckValue value) {
    CheckField(RowOf(setting), program_, engine_) = value;
}

CalcSettings SettingsStore::Current() const {
    CalcSettings current;
    static_cast<ProgramSettings&>(current) = program_;
    static_cast<engine::EngineSettings&>(current) = engine_;
    return current;
}

void SettingsStore::Read(SettingsReadTarget& target) {
    const auto lines = file_.Read();
    if (!lines) {
        return;
    }
    // Starting from the current values lets a setting that no line changes keep its value.
    CalcSettings read = Current();
    ApplySettingsLines(*lines, read, target);
    // Each assignment takes only its own base part of the record; the second writes straight into
    // the engine's.
    program_ = read;
    engine_ = read;
}

bool SettingsStore::Write(double windowX, double windowY) {
    return file_.Save(FormatSettingsLines(Current(), windowX, windowY));
}

}  // namespace ostrel::desktop

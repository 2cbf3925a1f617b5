#include "settings/settings_store.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "common/text_file.h"
#include "settings/program_files.h"

namespace ostrel::desktop {

SettingsStore::SettingsStore(SettingsLocation location, engine::EngineSettings& engine)
    : location_(std::move(location)), engine_(engine) {}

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
    if (!QFileInfo(location_.ReadPath).isFile()) {
        return;
    }
    const auto lines = ReadTextFile(location_.ReadPath);
    if (!lines) {
        return;
    }
    CalcSettings read = Current();
    ApplySettingsLines(*lines, read, target);
    program_ = read;
    engine_ = read;
}

bool SettingsStore::Write(double windowX, double windowY) const {
    QDir().mkpath(QFileInfo(location_.WritePath).absolutePath());
    return WriteTextLinesCrLf(ToPath(location_.WritePath),
                              FormatSettingsLines(Current(), windowX, windowY));
}

}  // namespace ostrel::desktop

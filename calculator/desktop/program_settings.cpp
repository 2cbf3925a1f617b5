#include "ostrel_program.h"

// The settings file, read into the windows and written from them, and the settings controls.

#include <QScrollBar>
#include <QSignalBlocker>
#include <cmath>

#include "commands_window.h"
#include "main_window.h"

namespace ostrel::desktop {
namespace {

// The six values that the engine keeps in its own record and the settings file stores.
template <typename From, typename To>
void CopyEngineValues(const From& from, To& to) {
    to.Decimals = from.Decimals;
    to.Radians = from.Radians;
    to.FillDecimals = from.FillDecimals;
    to.KeepFullPrecision = from.KeepFullPrecision;
    to.UpdateStackOnDecimal = from.UpdateStackOnDecimal;
    to.EngineeringFormat = from.EngineeringFormat;
}

}  // namespace

// Applies the lines of the settings file to the windows as they are read.
class OstrelProgram::ReadTarget : public SettingsReadTarget {
  public:
    explicit ReadTarget(OstrelProgram& program) : program_(program) {}

    void MoveWindowX(double x) override {
        program_.main_->move(static_cast<int>(std::lround(x)), program_.main_->y());
    }
    void MoveWindowY(double y) override {
        program_.main_->move(program_.main_->x(), static_cast<int>(std::lround(y)));
    }
    void AlwaysOnTopRead(CheckValue value) override {
        if (value == 1) {
            program_.SetAlwaysOnTop();
        } else {
            program_.ClearAlwaysOnTop();
        }
    }
    void ShowFunctionWindowRead(CheckValue value) override {
        program_.flags_.FunctionsWindowOpen = value == 1;
    }
    void TransparencyRead(std::int16_t alpha) override { program_.ApplyTransparency(alpha); }
    void DecimalsRead(std::int16_t decimals) override {
        program_.calculator_->Settings().Decimals = decimals;
        program_.ShowDecimalPlaces(decimals);
    }
    void RadiansRead(bool radians) override {
        program_.calculator_->Settings().Radians = radians;
        program_.ShowAngleMode(radians);
    }

  private:
    OstrelProgram& program_;
};

// ---- Settings file ----

void OstrelProgram::ReadSettings() {
    settingsStore_.RemoveStaleTemporaries();
    const auto lines = settingsStore_.Read();
    if (!lines) {
        return;
    }
    ReadTarget target(*this);
    CalcSettings read = CurrentSettings();
    ApplySettingsLines(*lines, read, target);
    settings_ = read;
    CopyEngineValues(read, calculator_->Settings());
}

CalcSettings OstrelProgram::CurrentSettings() const {
    CalcSettings current = settings_;
    CopyEngineValues(calculator_->Settings(), current);
    return current;
}

bool OstrelProgram::WriteSettings() {
    // A failed write leaves the old file as it was; the values stay in memory for the next try.
    return settingsStore_.Save(FormatSettingsLines(CurrentSettings(), main_->x(), main_->y()));
}

void OstrelProgram::RefreshSettingsControls() {
    if (commands_ == nullptr) {
        return;
    }
    const engine::EngineSettings& engineSettings = calculator_->Settings();
    {
        const QSignalBlocker blocker(commands_->TransparencyBar());
        commands_->TransparencyBar()->setValue(settings_.Transparency);
    }
    commands_->OnTopBox()->SetValue(settings_.AlwaysOnTop);
    commands_->ShowFunctionsBox()->SetValue(settings_.ShowFunctionWindow);
    commands_->HideBox()->SetValue(settings_.HideWindows);
    commands_->FillDecimalsBox()->SetValue(engineSettings.FillDecimals);
    commands_->FullPrecisionBox()->SetValue(engineSettings.KeepFullPrecision);
    commands_->DecimalUpdateBox()->SetValue(engineSettings.UpdateStackOnDecimal);
    commands_->EngineeringBox()->SetValue(engineSettings.EngineeringFormat);
    commands_->DirectExitBox()->SetValue(settings_.QuitOnHide);
    commands_->ConfirmExitBox()->SetValue(settings_.ConfirmQuit);
}

}  // namespace ostrel::desktop

#pragma once

#include <cstdint>

namespace ostrel::engine {

// The settings the engine reads, as plain values. The window layer owns the settings file and
// writes these fields; F3 and F4 change Radians and Decimals here, and the layer reads them back.
// Check values: 0 off, 1 on, 2 the grey state of a check box.
struct EngineSettings {
    std::int16_t Decimals = 15;  // 0 to 15
    bool Radians = true;
    std::int16_t FillDecimals = 1;          // only 1 counts as on
    std::int16_t KeepFullPrecision = 1;     // only 0 counts as off
    std::int16_t UpdateStackOnDecimal = 1;  // only 1 counts as on
    std::int16_t EngineeringFormat = 1;     // only 1 counts as on

    friend bool operator==(const EngineSettings&, const EngineSettings&) = default;
};

}  // namespace ostrel::engine

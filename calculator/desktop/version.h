#pragma once

namespace ostrel::desktop {

// Shown in the Functions and Settings caption and the tray tip.
inline constexpr char kVersionText[] = "3.17";

}  // namespace ostrel::desktop

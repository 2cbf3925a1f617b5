#pragma once

#include "skin_design.h"

#include <string>
#include <vector>

namespace ostrel::artwork {

// The lines of a skin description file for the skin, naming bitmapFile in the skins folder,
// written by the calculator's own description writer.
std::vector<std::string> SkinDescriptionLines(const SkinDesign& design, const QString& bitmapFile);

}  // namespace ostrel::artwork

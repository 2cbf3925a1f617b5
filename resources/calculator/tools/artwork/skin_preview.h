#pragma once

#include "skin_design.h"

#include <QImage>
#include <QRegion>

namespace ostrel::artwork {

// The window outline as the program builds it: per row, the runs of pixels whose colour differs
// from the top-left pixel.
QRegion OutlineRegion(const QImage& skin);

// The skin as it appears on a desktop: cut to its outline, over a wallpaper, with sample texts
// in the zones. With showZones the eight zones are framed as well.
QImage RenderPreview(const QImage& skin, const SkinDesign& design, bool showZones);

}  // namespace ostrel::artwork

#include "skin/skin_set.h"

#include <QFileInfo>
#include <utility>

#include "settings/program_files.h"
#include "skin/skin_density.h"

namespace ostrel::desktop {

SkinSet::SkinSet(QString skinsFolder) : folder_(std::move(skinsFolder)) {}

void SkinSet::ResetToDefault(qreal screenRatio) {
    description_ = SkinDescription{};
    if (builtInPicture_.isNull()) {
        builtInPicture_ = BuiltInSkinPicture(screenRatio);
    }
    picture_ = builtInPicture_;
}

void SkinSet::Load(const QString& descriptionPath, qreal screenRatio) {
    if (!QFileInfo(descriptionPath).isFile()) {
        return;
    }
    const auto lines = ReadTextFile(descriptionPath);
    if (!lines) {
        return;
    }
    const SkinReadResult result = ApplySkinLines(*lines, ToPath(folder_), description_);
    if (result.NamesBitmap) {
        bitmapPath_ = result.BitmapPath.value_or(std::filesystem::path{});
    }
    if (!bitmapPath_ || bitmapPath_->empty()) {
        return;
    }
    const QString bitmapPath = FromPath(*bitmapPath_);
    if (!QFileInfo(bitmapPath).isFile()) {
        return;
    }
    // A bitmap that cannot be read whole is treated like a missing one: the picture stays.
    if (std::optional<QImage> picture = ReadSkinPictureFor(bitmapPath, screenRatio)) {
        picture_ = std::move(*picture);
    }
}

}  // namespace ostrel::desktop

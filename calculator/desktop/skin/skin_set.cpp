#include "skin/skin_set.h"

#include <QFileInfo>
#include <utility>

#include "settings/program_files.h"
#include "skin/skin_bitmap.h"

namespace ostrel::desktop {

SkinSet::SkinSet(QString skinsFolder) : folder_(std::move(skinsFolder)) {}

void SkinSet::ResetToDefault() {
    description_ = SkinDescription{};
    if (builtInPicture_.isNull()) {
        builtInPicture_ = QImage(QStringLiteral(":/calculator/default_skin.bmp"));
    }
    picture_ = builtInPicture_;
}

void SkinSet::Load(const QString& descriptionPath) {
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
    if (std::optional<QImage> picture = ReadSkinBitmap(bitmapPath)) {
        picture_ = std::move(*picture);
    }
}

}  // namespace ostrel::desktop

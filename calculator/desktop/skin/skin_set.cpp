/*
 * Keeps the skin now shown and changes it in two ways: back to the built-in one, or by a
 * description file read over it. Loading finds the skins folder of the description, applies its
 * lines, remembers the bitmap's name together with that folder, and replaces the picture last,
 * once a whole image has been read.
 */
#include "skin/skin_set.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

#include "settings/program_files.h"
#include "skin/skin_density.h"

namespace ostrel::desktop {

SkinSet::SkinSet(QStringList skinsFolders) : folders_(std::move(skinsFolders)) {}

// The folder comes back as folders_ spells it, which the comparison with home in FindBitmap relies
// on.
QString SkinSet::FolderHolding(const QString& descriptionPath) const {
    const QString parent = QFileInfo(descriptionPath).absolutePath();
    for (const QString& folder : folders_) {
        if (QFileInfo(folder).absoluteFilePath() == parent) {
            return folder;
        }
    }
    return folders_.isEmpty() ? QString() : folders_.last();
}

QString SkinSet::FindBitmap(const QString& home, const std::filesystem::path& bitmap) const {
    const QString path = FromPath(bitmap);
    if (QFileInfo(path).isFile()) {
        return path;
    }
    // The same name in the other folders: a user's copy of a shipped description may keep
    // the shipped picture.
    const QString inside = QDir(home).relativeFilePath(path);
    // With home /u/skins and bitmap /u/skins/a/b.bmp, inside is a/b.bmp, so /p/skins/a/b.bmp is
    // tried next; home itself was tried above.
    for (const QString& folder : folders_) {
        const QString candidate = QDir(folder).filePath(inside);
        if (folder != home && QFileInfo(candidate).isFile()) {
            return candidate;
        }
    }
    return QString();
}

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
    const QString home = FolderHolding(descriptionPath);
    const SkinReadResult result = ApplySkinLines(*lines, ToPath(home), description_);
    if (result.NamesBitmap) {
        bitmapPath_ = result.BitmapPath.value_or(std::filesystem::path{});
        bitmapHome_ = home;
    }
    // An empty path is a refused name: it has replaced any earlier bitmap, so no old picture is
    // looked up and the one shown stays.
    if (!bitmapPath_ || bitmapPath_->empty()) {
        return;
    }
    const QString bitmapPath = FindBitmap(bitmapHome_, *bitmapPath_);
    if (bitmapPath.isEmpty()) {
        return;
    }
    // A bitmap that cannot be read whole is treated like a missing one: the picture stays.
    if (std::optional<QImage> picture = ReadSkinPictureFor(bitmapPath, screenRatio)) {
        picture_ = std::move(*picture);
    }
}

}  // namespace ostrel::desktop

#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <optional>

#include "files/skin_description.h"

namespace ostrel::desktop {

// The skin now shown: its description and its picture, the built-in skin they go back to, and
// the skins folders whose descriptions name their bitmaps. Of several folders the earlier wins:
// the user's own skins come before those shipped with the program.
class SkinSet {
  public:
    explicit SkinSet(QStringList skinsFolders);

    const QStringList& Folders() const { return folders_; }
    const SkinDescription& Description() const { return description_; }
    const QImage& Picture() const { return picture_; }

    // The built-in skin with its designed values, its picture made for a screen of that device
    // pixel ratio.
    void ResetToDefault(qreal screenRatio);
    // Reads a description over the skin now shown, and the bitmap it names (in its double form
    // too on a high-density screen): in the skins folder of the description, else in the first
    // other folder that has it; a description outside every skins folder names bitmaps of the
    // last one. Values it does not name stay; a description or a bitmap that cannot be read
    // leaves the skin as it was.
    void Load(const QString& descriptionPath, qreal screenRatio);

  private:
    QString FolderHolding(const QString& descriptionPath) const;
    QString FindBitmap(const QString& home, const std::filesystem::path& bitmap) const;

    QStringList folders_;
    SkinDescription description_;
    QImage picture_;
    QImage builtInPicture_;
    // The bitmap named by the last description that named one; empty when that name was refused.
    std::optional<std::filesystem::path> bitmapPath_;
    QString bitmapHome_;  // the skins folder bitmapPath_ was found from
};

}  // namespace ostrel::desktop

#pragma once

#include <QImage>
#include <QString>
#include <filesystem>
#include <optional>

#include "files/skin_description.h"

namespace ostrel::desktop {

// The skin now shown: its description and its picture, the built-in skin they go back to, and
// the skins folder whose descriptions name their bitmaps.
class SkinSet {
  public:
    explicit SkinSet(QString skinsFolder);

    const QString& Folder() const { return folder_; }
    const SkinDescription& Description() const { return description_; }
    const QImage& Picture() const { return picture_; }

    // The built-in skin with its designed values, its picture made for a screen of that device
    // pixel ratio.
    void ResetToDefault(qreal screenRatio);
    // Reads a description over the skin now shown, and the bitmap it names (in its double form
    // too on a high-density screen). Values it does not name stay; a description or a bitmap that
    // cannot be read leaves the skin as it was.
    void Load(const QString& descriptionPath, qreal screenRatio);

  private:
    QString folder_;
    SkinDescription description_;
    QImage picture_;
    QImage builtInPicture_;
    // The bitmap named by the last description that named one; empty when that name was refused.
    std::optional<std::filesystem::path> bitmapPath_;
};

}  // namespace ostrel::desktop

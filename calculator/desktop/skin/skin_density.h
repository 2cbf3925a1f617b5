#pragma once

#include <QImage>
#include <QString>
#include <optional>

namespace ostrel::desktop {

// Skins for high-density screens. Beside a skin picture "name.bmp" may lie "name@2x.bmp"
// (DoubleSizePicturePath): the same design with twice the pixels each way. The description's places
// stay in the plain picture's pixels, so both forms share one description.

// The picture to show on a screen of the given device pixel ratio: the double form, marked
// with a device pixel ratio of 2 so that it paints at the plain picture's size, when the ratio
// is above 1 and the double form is exactly twice the plain one each way; the plain picture
// otherwise (a double form of another size would no longer match the zones).
QImage ChooseSkinPicture(const QImage& plain, const QImage& doubled, qreal screenRatio);

// Reads the skin picture at `path` and, on a high-density screen, its double form; nothing when
// the plain picture cannot be read whole. A double form that cannot be read is left aside.
std::optional<QImage> ReadSkinPictureFor(const QString& path, qreal screenRatio);

// The same for the built-in skin, compiled into the program.
QImage BuiltInSkinPicture(qreal screenRatio);

// The picture reduced to the window's own pixels for its outline: a window pixel is inside when
// every picture pixel it covers is, so that no key colour shows at the edge when the window
// system cuts the window at the coarser size. A picture of ratio 1 is returned as it is.
QImage OutlinePicture(const QImage& picture);

}  // namespace ostrel::desktop

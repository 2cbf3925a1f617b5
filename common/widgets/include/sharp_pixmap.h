#pragma once

#include <QPixmap>
#include <QString>

namespace ostrel {

// "title@2x.png" for "title.png": the same picture painted with twice the pixels each way.
QString DoubleSizePicturePath(const QString& path);

// The picture at `path` for a screen of the given device pixel ratio. Above 1, its double form
// is taken where one lies beside it, marked with a device pixel ratio of 2 so that it shows at
// the plain picture's size with every pixel of the screen; otherwise the plain picture.
QPixmap SharpPixmap(const QString& path, qreal screenRatio);

// The same for the screens of the running application (the highest ratio among them).
QPixmap SharpPixmap(const QString& path);

}  // namespace ostrel

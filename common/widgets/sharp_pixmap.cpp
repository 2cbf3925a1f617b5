/*
 * Picks the double-size form of a picture for dense screens and falls back to the plain one.
 */
#include "sharp_pixmap.h"

#include <QFileInfo>
#include <QGuiApplication>

namespace ostrel {

QString DoubleSizePicturePath(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    if (suffix.isEmpty()) {
        return path + QStringLiteral("@2x");
    }
    // "title.png" is cut by 3 + 1 characters to "title" before the new ending is added.
    return path.left(path.size() - suffix.size() - 1) + QStringLiteral("@2x.") + suffix;
}

QPixmap SharpPixmap(const QString& path, qreal screenRatio) {
    if (screenRatio > 1.0) {
        QPixmap doubled(DoubleSizePicturePath(path));
        // Null when the file is missing or cannot be decoded.
        if (!doubled.isNull()) {
            doubled.setDevicePixelRatio(2.0);
            return doubled;
        }
    }
    return QPixmap(path);
}

QPixmap SharpPixmap(const QString& path) {
    return SharpPixmap(path, qApp != nullptr ? qApp->devicePixelRatio() : 1.0);
}

}  // namespace ostrel

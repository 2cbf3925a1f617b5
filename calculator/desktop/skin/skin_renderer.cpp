#include "skin/skin_renderer.h"

#include <QGuiApplication>
#include <QPainter>
#include <algorithm>

#include "skin/outline_picture.h"
#include "skin/skin_density.h"
#include "skin/window_region.h"

namespace ostrel::desktop {

OpacityMode PlatformOpacityMode() {
    // Wayland has no protocol for a client to set its window's opacity.
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"))
               ? OpacityMode::PaintedAlpha
               : OpacityMode::WindowOpacity;
}

void SkinRenderer::SetPicture(const QImage& picture) {
    picture_ = picture;
    pixmap_ = QPixmap::fromImage(MakeOutlinePicture(picture));
    region_ = BuildWindowRegion(OutlinePicture(picture));
}

void SkinRenderer::SetAlpha(int alpha) {
    alpha_ = std::clamp(alpha, 0, 255);
}

qreal SkinRenderer::WindowOpacity() const {
    return mode_ == OpacityMode::WindowOpacity ? alpha_ / 255.0 : 1.0;
}

qreal SkinRenderer::PaintOpacity() const {
    return mode_ == OpacityMode::PaintedAlpha ? alpha_ / 255.0 : 1.0;
}

void SkinRenderer::Paint(QPainter& painter) const {
    if (pixmap_.isNull()) {
        return;
    }
    painter.save();
    painter.setOpacity(PaintOpacity());
    // A double-density picture on a screen of ratio 1.5 is scaled; smoothly, or strokes go uneven.
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(0, 0, pixmap_);
    painter.restore();
}

}  // namespace ostrel::desktop

#pragma once

#include <QImage>
#include <QPixmap>
#include <QRegion>

class QPainter;

namespace ostrel::desktop {

// How the calculator's transparency reaches the screen.
enum class OpacityMode {
    // The window system blends the whole window (X11, with or without a compositor).
    WindowOpacity,
    // The window system ignores a client's window opacity (Wayland): the window paints its skin
    // and its zones with the alpha itself.
    PaintedAlpha,
};

// The mode of the platform the program runs on.
OpacityMode PlatformOpacityMode();

// The skin as the main window shows it: the picture, its outline, and the transparency. The
// outline region is the window's input region, and X11 without a compositor cuts the window to
// it; the picture is painted with the key colour transparent, so that compositors show the holes
// and the edge exactly even where the region had to be coarsened (BuildWindowRegion).
class SkinRenderer {
  public:
    explicit SkinRenderer(OpacityMode mode = PlatformOpacityMode()) : mode_(mode) {}

    // Takes a new picture and builds its outline.
    void SetPicture(const QImage& picture);
    // The alpha byte of the transparency setting, 0 (invisible) to 255 (opaque).
    void SetAlpha(int alpha);

    const QImage& Picture() const { return picture_; }
    // Empty when every pixel has the key colour: the picture is then shown whole.
    const QRegion& Region() const { return region_; }
    int Alpha() const { return alpha_; }
    OpacityMode Mode() const { return mode_; }
    // The opacity for the window system, and the one the window paints with; one of them is 1.
    qreal WindowOpacity() const;
    qreal PaintOpacity() const;

    // Paints the picture at the window's top-left corner, the key colour left transparent.
    void Paint(QPainter& painter) const;

  private:
    OpacityMode mode_;
    QImage picture_;
    QPixmap pixmap_;
    QRegion region_;
    int alpha_ = 255;
};

}  // namespace ostrel::desktop

#pragma once

#include <QImage>

namespace ostrel::desktop {

// The skin picture as the window paints it: the pixels of the key colour (the top-left pixel's)
// fully transparent, every other pixel opaque, in the premultiplied format the raster engine
// draws fastest, with the picture's device pixel ratio. Painting through it shows the outline
// exactly however fine it is, where a clip of one rectangle per run could need millions of
// rectangles. A picture with no pixel unlike the top-left one is shown whole, as its outline is
// then the full window; a null picture gives a null one.
QImage MakeOutlinePicture(const QImage& picture);

}  // namespace ostrel::desktop

#pragma once

#include <QFont>

namespace ostrel::desktop {

// The monospaced font of the stack and input zones and of the large stack list. Shaping
// cannot move digits, signs and Latin letters of one width, and it is a good part of drawing a
// line that changed, so the font asks Qt to skip it wherever the script does not need it.
QFont NumberFont(double points, bool bold);

}  // namespace ostrel::desktop

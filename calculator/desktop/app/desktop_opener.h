#pragma once

#include <functional>

class QObject;
class QUrl;

namespace ostrel::desktop {

// Hands a file or an address to the desktop's viewer for it. `failed` runs, later, when no viewer
// took it: the desktop's opener ended with an error or could not start.
void OpenWithDesktop(const QUrl& url, QObject* owner, std::function<void()> failed);

}  // namespace ostrel::desktop

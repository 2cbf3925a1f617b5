#include "app/desktop_opener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace ostrel::desktop {

void OpenWithDesktop(const QUrl& url, QObject* owner, std::function<void()> failed) {
    // QDesktopServices reports only whether xdg-open started, not whether it found a viewer;
    // its exit status tells that.
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty()) {
        if (!QDesktopServices::openUrl(url)) {
            failed();
        }
        return;
    }
    auto* process = new QProcess(owner);
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    QObject::connect(process, &QProcess::finished, process,
                     [process, failed](int code, QProcess::ExitStatus status) {
                         if (status != QProcess::NormalExit || code != 0) {
                             failed();
                         }
                         process->deleteLater();
                     });
    QObject::connect(process, &QProcess::errorOccurred, process,
                     [process, failed](QProcess::ProcessError error) {
                         if (error == QProcess::FailedToStart) {
                             failed();
                             process->deleteLater();
                         }
                     });
    // The address is one argument of its own, never read by a shell.
    process->start(opener, {url.toString(QUrl::FullyEncoded)});
}

}  // namespace ostrel::desktop

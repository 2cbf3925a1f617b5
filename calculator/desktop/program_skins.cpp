#include "ostrel_program.h"

// The skins, the window's outline and transparency, and its on-top state.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QWindow>
#include <utility>

#include "commands_window.h"
#include "main_window.h"
#include "program_files.h"
#include "skin_bitmap.h"
#include "skin_density.h"
#include "x11_window_manager.h"

namespace ostrel::desktop {

// ---- On top and opacity ----

void OstrelProgram::SetOnTopHint(QWidget* window, bool on) {
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    if (flags != window->windowFlags()) {
        // Telling the window system directly keeps the window shown and shaped; the widget only
        // has to remember the new flags.
        window->overrideWindowFlags(flags);
    }
    // Compared with the native window, which can have been told otherwise behind the widget.
    QWindow* handle = window->windowHandle();
    if (handle != nullptr && handle->flags() != flags) {
        handle->setFlags(flags);
    }
    if (on && window->isVisible()) {
        window->raise();
        // The toolkit tells the window manager only of changes; the window manager may have
        // dropped the state since.
        RequestKeepAbove(*window);
    }
}

void OstrelProgram::SetAlwaysOnTop() {
    flags_.OnTop = true;
    SetOnTopHint(main_, true);
    main_->SetOnTopTip(QStringLiteral(" Currently always on top "));
}

void OstrelProgram::ClearAlwaysOnTop() {
    flags_.OnTop = false;
    SetOnTopHint(main_, false);
    main_->SetOnTopTip(QStringLiteral(" Currently not always on top "));
}

void OstrelProgram::ApplyTransparency(int alpha) {
    main_->ApplyOpacity(alpha);
}

// ---- Skins ----

void OstrelProgram::ResetToDefaultSkin() {
    settings_.SkinFile = "default";
    skin_ = SkinDescription{};
    main_->ResetZoneGeometry();
    if (builtInPicture_.isNull()) {
        builtInPicture_ = BuiltInSkinPicture(main_->devicePixelRatioF());
    }
    skinPicture_ = builtInPicture_;
}

void OstrelProgram::LoadSkinDescription() {
    const QString descriptionPath = FromSettingsText(settings_.SkinFile);
    if (!QFileInfo(descriptionPath).isFile()) {
        return;
    }
    const auto lines = ReadTextFile(descriptionPath);
    if (!lines) {
        return;
    }
    const SkinReadResult result = ApplySkinLines(*lines, ToPath(SkinsFolder()), skin_);
    if (result.NamesBitmap) {
        skinBitmapPath_ = result.BitmapPath.value_or(std::filesystem::path{});
    }
    if (!skinBitmapPath_ || skinBitmapPath_->empty()) {
        return;
    }
    const QString bitmapPath = FromPath(*skinBitmapPath_);
    if (!QFileInfo(bitmapPath).isFile()) {
        return;
    }
    // A bitmap that cannot be read whole is treated like a missing one: the picture stays.
    if (std::optional<QImage> picture =
            ReadSkinPictureFor(bitmapPath, main_->devicePixelRatioF())) {
        skinPicture_ = std::move(*picture);
    }
}

void OstrelProgram::ApplySkin() {
    main_->ApplySkin(skinPicture_, skin_);
    ApplyTransparency(settings_.Transparency);
    main_->raise();
    main_->activateWindow();
}

void OstrelProgram::ChangeSkin() {
    QListWidgetItem* item = EnsureCommandsWindow()->SkinList()->currentItem();
    if (item == nullptr || !item->isSelected()) {
        return;
    }
    const QString path = QDir(commands_->SkinsFolder()).filePath(item->text());
    if (!IsStorableFileName(path)) {
        return;
    }
    settings_.SkinFile = QFile::encodeName(path).toStdString();
    LoadSkinDescription();
    ApplySkin();
}

void OstrelProgram::SetDefaultSkin() {
    ResetToDefaultSkin();
    ApplySkin();
}

void OstrelProgram::KeepMainWindowOnScreen() {
    // A place saved on a screen that is gone would leave the calculator out of reach.
    const QRect window(main_->pos(), skinPicture_.isNull()
                                         ? main_->size()
                                         : skinPicture_.deviceIndependentSize().toSize());
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->availableGeometry().intersects(window.adjusted(8, 8, -8, -8))) {
            return;
        }
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        main_->move(screen->availableGeometry().center() -
                    QPoint(window.width() / 2, window.height() / 2));
    }
}

}  // namespace ostrel::desktop

// Paints the calculator's artwork: the built-in skin, the shipped skins with their descriptions
// and the program icon, each also in a form with twice the pixels each way ("lagoon@2x.bmp"
// beside "lagoon.bmp") for high-density screens. The results are committed; run this again after
// changing a painter.
//
//   ostrel_artwork <resources/calculator folder> [--preview <folder>]
//   ostrel_artwork --theme-icons <folder> <icon name>
//
// The second form paints the icon for the desktop's icon theme at every size the theme asks for,
// as <folder>/<N>x<N>/apps/<icon name>.png; the build runs it for the installed files.

#include "common/text_file.h"
#include "skin_description.h"
#include "skin_design.h"
#include "skin_painters.h"
#include "skin_preview.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>
#include <functional>

namespace {

using namespace ostrel::artwork;

struct Artwork {
    SkinDesign design;
    std::function<QImage(int scale)> paint;
    bool shipped;  // lives in the skins folder with a description
};

// The sizes of the hicolor theme's application icons that desktops look for.
constexpr int kThemeIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

// "lagoon.bmp" at scale 1, "lagoon@2x.bmp" at scale 2: the name the program looks for.
QString ScaledName(const QString& stem, int scale, const char* suffix) {
    return scale == 1 ? stem + QLatin1String(suffix)
                      : stem + QStringLiteral("@%1x").arg(scale) + QLatin1String(suffix);
}

bool Save(const QImage& image, const QString& path, const char* format) {
    if (!image.save(path, format)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 4 && args.at(1) == QStringLiteral("--theme-icons")) {
        bool ok = true;
        for (const int size : kThemeIconSizes) {
            const QString folder = QStringLiteral("%1/%2x%2/apps").arg(args.at(2)).arg(size);
            QDir().mkpath(folder);
            ok &=
                Save(PaintThemeIcon(size), folder + QLatin1Char('/') + args.at(3) + ".png", "PNG");
        }
        return ok ? 0 : 1;
    }
    if (args.size() < 2) {
        std::fprintf(stderr, "usage: ostrel_artwork <folder> [--preview <folder>]\n");
        return 2;
    }
    const QDir out(args.at(1));
    const int previewAt = args.indexOf(QStringLiteral("--preview"));
    const QString previewFolder =
        previewAt > 0 && previewAt + 1 < args.size() ? args.at(previewAt + 1) : QString();
    out.mkpath(QStringLiteral("skins"));
    if (!previewFolder.isEmpty()) {
        QDir().mkpath(previewFolder);
    }

    const Artwork artworks[] = {
        {DefaultSkinDesign(), PaintDefaultSkin, false},
        {AmberSkinDesign(), PaintAmberSkin, true},
        {LagoonSkinDesign(), PaintLagoonSkin, true},
        {CherrySkinDesign(), PaintCherrySkin, true},
    };
    bool ok = true;
    for (const Artwork& artwork : artworks) {
        const QString folder = artwork.shipped ? out.filePath(QStringLiteral("skins")) : out.path();
        const QString bitmap = artwork.design.fileStem + QStringLiteral(".bmp");
        for (const int scale : {1, 2}) {
            const QString path =
                QDir(folder).filePath(ScaledName(artwork.design.fileStem, scale, ".bmp"));
            ok &= Save(artwork.paint(scale), path, "BMP");
        }
        if (artwork.shipped) {
            const QString description =
                out.filePath(QStringLiteral("skins/") + artwork.design.fileStem + ".osk");
            if (!ostrel::WriteTextLinesCrLf(description.toStdString(),
                                            SkinDescriptionLines(artwork.design, bitmap))) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(description));
                ok = false;
            }
        }
        if (!previewFolder.isEmpty()) {
            const QImage read(QDir(folder).filePath(bitmap));
            const QString stem = QDir(previewFolder).filePath(artwork.design.fileStem);
            ok &= Save(RenderPreview(read, artwork.design, false), stem + ".png", "PNG");
            ok &= Save(RenderPreview(read, artwork.design, true), stem + "_zones.png", "PNG");
        }
    }
    for (const int scale : {1, 2}) {
        ok &= Save(PaintProgramIcon(scale),
                   out.filePath(ScaledName(QStringLiteral("ostrel"), scale, ".png")), "PNG");
    }
    return ok ? 0 : 1;
}

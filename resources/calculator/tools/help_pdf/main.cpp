// Turns the calculator's Markdown manual into its PDF help document.
//
//   ostrel_help_pdf <manual.md> <output.pdf> [image ...]
//
// Each image is offered to the manual under its path relative to the manual's folder, the way
// the Markdown refers to it. A skin bitmap's transparent colour (the colour of its top-left
// pixel) is made transparent, so the window shows with its outline.

#include "manual_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <cstdio>

namespace {

QImage PictureForManual(const QString& path) {
    QImage image(path);
    if (image.isNull() || !path.endsWith(QStringLiteral(".bmp"), Qt::CaseInsensitive)) {
        return image;
    }
    const QRgb transparent = image.pixel(0, 0);
    QImage cut = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < cut.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(cut.scanLine(y));
        for (int x = 0; x < cut.width(); ++x) {
            if (row[x] == transparent) {
                row[x] = qRgba(0, 0, 0, 0);
            }
        }
    }
    return cut;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: ostrel_help_pdf <manual.md> <output.pdf> [image ...]\n");
        return 2;
    }
    QFile source(args.at(1));
    if (!source.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(args.at(1)));
        return 1;
    }
    const QString markdown = QString::fromUtf8(source.readAll());

    QTextDocument document;
    // Setting the Markdown empties the document's resources, so the pictures come after it.
    document.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    const QDir manualFolder = QFileInfo(args.at(1)).absoluteDir();
    for (int i = 3; i < args.size(); ++i) {
        const QImage picture = PictureForManual(args.at(i));
        if (picture.isNull()) {
            std::fprintf(stderr, "cannot read image %s\n", qPrintable(args.at(i)));
            return 1;
        }
        const QString name =
            manualFolder.relativeFilePath(QFileInfo(args.at(i)).absoluteFilePath());
        document.addResource(QTextDocument::ImageResource, QUrl(name), picture);
    }
    ostrel::help::StyleManual(document);
    if (!ostrel::help::WriteManualPdf(document, QStringLiteral("Ostrel 3.17 - User manual"),
                                      args.at(2))) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(args.at(2)));
        return 1;
    }
    return 0;
}

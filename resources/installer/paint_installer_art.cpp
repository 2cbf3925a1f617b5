// Paints the pictures of the setup wizard's left band and the setup window icon.
// Usage: ostrel_installer_art_painter OUTPUT_FOLDER

#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

// The pictures are designed in the pixels of their double-density form ("title@2x.png"), and
// painted again at half that size for plain screens ("title.png").
constexpr int kScale = 2;

// A transparent picture of the design's size times the factor.
QImage Blank(QSize designSize, qreal factor) {
    // The factor is 0.5 for a plain title picture, so its 160 by 264 design gives an image of 80
    // by 132 pixels.
    QImage image((QSizeF(designSize) * factor).toSize(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, and the painted shapes leave the corners uncovered.
    image.fill(Qt::transparent);
    return image;
}

const QColor kNavy(0x1f, 0x3a, 0x5f);
const QColor kSteel(0x7f, 0x9d, 0xb9);
const QColor kPaper(0xf4, 0xf7, 0xfb);
const QColor kGreen(0x2e, 0x8b, 0x57);

// Sizes are in pixels, not points, so text follows the painter's scale and not the screen's
// resolution. The style hint guides the substitute when DejaVu Sans is missing.
QFont Font(int pixelSize, bool bold, bool italic = false) {
    QFont font("DejaVu Sans");
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A small calculator stack: three registers with numbers, the top one highlighted.
void PaintStack(QPainter& p, const QRectF& area) {
    const char* values[] = {"2", "3", "5"};
    // An area 120 high gives rows of 40; each box is 36 high, which leaves 4 between neighbours,
    // and the number is set at 22 pixels.
    const qreal rowHeight = area.height() / 3.0;
    for (int i = 0; i < 3; ++i) {
        const QRectF row(area.left(), area.top() + i * rowHeight + 2, area.width(), rowHeight - 4);
        p.setPen(QPen(QColor(255, 255, 255, 90), 1.5));
        // The stack grows downwards: the last row drawn is register 1, the stack's top, and gets
        // the green.
        p.setBrush(i == 2 ? QColor(kGreen.red(), kGreen.green(), kGreen.blue(), 230)
                          : QColor(255, 255, 255, 40));
        p.drawRoundedRect(row, 5, 5);
        p.setPen(Qt::white);
        p.setFont(Font(int(rowHeight * 0.55), true));
        p.drawText(row.adjusted(8, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, values[i]);
        p.setFont(Font(int(rowHeight * 0.32), false));
        p.setPen(QColor(255, 255, 255, 150));
        p.drawText(row.adjusted(8, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::number(3 - i));
    }
}

// Scale 1 halves the design and scale 2 keeps it whole. The painter carries that factor, so every
// coordinate below stays in design pixels for both outputs.
QImage TitlePicture(int scale) {
    const QSize size(80 * kScale, 132 * kScale);
    const qreal factor = qreal(scale) / kScale;
    QImage image = Blank(size, factor);
    QPainter p(&image);
    p.scale(factor, factor);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // The inset leaves room for the outline, which is 2 wide and reaches 1 beyond the card's edge.
    const QRectF card(2, 2, size.width() - 4, size.height() - 4);
    QLinearGradient sky(card.topLeft(), card.bottomLeft());
    sky.setColorAt(0, kNavy);
    sky.setColorAt(1, kSteel.darker(115));
    p.setPen(QPen(QColor(255, 255, 255, 160), 2));
    p.setBrush(sky);
    p.drawRoundedRect(card, 16, 16);

    // A soft glow behind the stack.
    QRadialGradient glow(card.center() - QPointF(0, 30), card.width());
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    // With a pen, the second pass over the card would draw its half-transparent outline twice and
    // brighten it.
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawRoundedRect(card, 16, 16);

    PaintStack(p, QRectF(card.left() + 16, card.top() + 24, card.width() - 32, 120));

    // The "+" that made the 5.
    p.setPen(QPen(Qt::white, 6, Qt::SolidLine, Qt::RoundCap));
    const QPointF plus(card.center().x(), card.top() + 172);
    p.drawLine(plus - QPointF(12, 0), plus + QPointF(12, 0));
    p.drawLine(plus - QPointF(0, 12), plus + QPointF(0, 12));

    p.setPen(Qt::white);
    p.setFont(Font(30, true));
    p.drawText(QRectF(card.left(), card.bottom() - 64, card.width(), 40), Qt::AlignCenter,
               "Ostrel");
    p.setFont(Font(15, false));
    p.setPen(QColor(255, 255, 255, 190));
    p.drawText(QRectF(card.left(), card.bottom() - 32, card.width(), 22), Qt::AlignCenter,
               "RPN calculator");
    return image;
}

// Works like TitlePicture, from a square design of 160 pixels.
QImage LogoPicture(int scale) {
    const QSize size(80 * kScale, 80 * kScale);
    const qreal factor = qreal(scale) / kScale;
    QImage image = Blank(size, factor);
    QPainter p(&image);
    p.scale(factor, factor);
    p.setRenderHint(QPainter::Antialiasing);

    const QRectF disc(8, 8, size.width() - 16, size.height() - 16);
    // The light centre sits up and to the left. The disc's farthest edge is about 103 from it and
    // the radius is 115, so the fill never quite reaches full steel.
    QRadialGradient fill(disc.center() - QPointF(20, 24), disc.width() * 0.8);
    fill.setColorAt(0, kPaper);
    fill.setColorAt(1, kSteel);
    p.setPen(QPen(kNavy, 4));
    p.setBrush(fill);
    p.drawEllipse(disc);

    // A green arrow bringing the program down into a tray: installation.
    const QPointF c = disc.center();
    p.setPen(QPen(kNavy, 10, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // An open path is filled as if it were closed, so the disc's brush would otherwise fill the
    // tray.
    p.setBrush(Qt::NoBrush);
    QPainterPath tray;
    tray.moveTo(c + QPointF(-38, 14));
    tray.lineTo(c + QPointF(-38, 38));
    tray.lineTo(c + QPointF(38, 38));
    tray.lineTo(c + QPointF(38, 14));
    p.drawPath(tray);
    p.setPen(Qt::NoPen);
    p.setBrush(kGreen);
    QPainterPath arrow;
    arrow.moveTo(c + QPointF(-11, -44));
    arrow.lineTo(c + QPointF(11, -44));
    arrow.lineTo(c + QPointF(11, -6));
    arrow.lineTo(c + QPointF(26, -6));
    // The tip ends at 24 below the centre; the tray's floor line, 10 wide around 38, starts at 33,
    // so 9 stay free between them.
    arrow.lineTo(c + QPointF(0, 24));
    arrow.lineTo(c + QPointF(-26, -6));
    arrow.lineTo(c + QPointF(-11, -6));
    arrow.closeSubpath();
    p.drawPath(arrow);
    return image;
}

// Here the scale itself is the factor, unlike in the other two pictures: 1 gives 64 pixels and 2
// gives 128.
QImage SetupIcon(int scale) {
    // The icon is designed at 64 pixels, its plain size.
    QImage image = Blank(QSize(64, 64), scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 0, 0, 64);
    body.setColorAt(0, kSteel);
    body.setColorAt(1, kNavy);
    p.setPen(QPen(kNavy.darker(130), 2));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(6, 4, 52, 56), 8, 8);
    p.setBrush(kPaper);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(13, 11, 38, 14), 3, 3);
    p.setBrush(kGreen);
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 3; ++column) {
            // The columns start at 13, 26.5 and 40, so the last key ends at 51, flush with the
            // panel above.
            p.drawRoundedRect(QRectF(13 + column * 13.5, 31 + row * 12, 11, 9), 2, 2);
        }
    }
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object. It also takes Qt's own options, such as
    // -platform, out of argc, so it must come before the count is checked.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        qWarning("usage: ostrel_installer_art_painter OUTPUT_FOLDER");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    bool saved = true;
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png");
        // The first failed save, for example into a folder that doesn't exist, skips all later
        // pictures; those already written stay.
        saved = saved && TitlePicture(scale).save(folder + "/title" + suffix) &&
                LogoPicture(scale).save(folder + "/logo" + suffix) &&
                SetupIcon(scale).save(folder + "/setup-icon" + suffix);
    }
    return saved ? 0 : 1;
}

// Paints the game's pictures into the folder given on the command line:
// mobile.png (20 x 20), first_emblem.png (138 x 127), first_title.png (422 x 170) and
// explain_rules.png (534 x 240), in the colours of the game's windows; and each again with twice
// the pixels each way as name@2x.png, the text and shapes drawn at that size, for high-density
// screens.
//
// With --theme-icons FOLDER NAME it paints instead the game's icon for the desktop's icon theme at
// every size the theme asks for, as FOLDER/<N>x<N>/apps/NAME.png; the build runs it for the
// installed files.

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace {

// The pictures and the theme icon share this palette, so a change to one colour can show in
// several of them.
const QColor kWindowBack(0x47, 0x63, 0x7A);
const QColor kFieldBack(0x34, 0x4A, 0x5A);
const QColor kLight(0xDF, 0xE8, 0xEC);
const QColor kPale(0xD2, 0xDA, 0xDF);
const QColor kSoft(0xB5, 0xC1, 0xCA);
const QColor kSteel(0x6C, 0x82, 0x95);
const QColor kTargetFill(0x00, 0x80, 0x00);
const QColor kTargetBorder(0x00, 0xC0, 0x00);
const QColor kDeadlyFill(0xC0, 0x00, 0x00);
const QColor kDeadlyBorder(0xFF, 0x80, 0x80);

QFont Face(int pixels, bool bold, bool italic = false) {
    QFont font(QStringLiteral("DejaVu Sans"));
    // The size is in pixels, not points, so text keeps its proportion to the shapes and grows with
    // the painter's scale, whatever the screen's resolution.
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferFullHinting);
    return font;
}

QImage Blank(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it must be filled before anything is painted over
    // it.
    image.fill(Qt::transparent);
    return image;
}

// The mobile as it is drawn in the field: a light hull, a steel rim and a bright canopy.
void DrawMobile(QPainter& p, QPointF centre, double radius) {
    // The gradient's centre lies up and to the left of the hull's, as if lit from there. It ends
    // at 1.4 radii, just short of the far rim at about 1.5, so the full steel colour is reached at
    // the lower right.
    QRadialGradient hull(centre - QPointF(radius * 0.35, radius * 0.35), radius * 1.4);
    hull.setColorAt(0.0, Qt::white);
    hull.setColorAt(0.45, kLight);
    hull.setColorAt(1.0, kSteel);
    // The rim grows with the mobile but never gets thinner than one unit.
    p.setPen(QPen(kSteel.darker(130), std::max(1.0, radius / 9)));
    p.setBrush(hull);
    // Drawn half a unit smaller to leave space for the rim, half of which falls outside the
    // circle: at radius 9.5 the circle is 9 and the rim reaches about 9.5.
    p.drawEllipse(centre, radius - 0.5, radius - 0.5);
    p.setPen(QPen(kSoft, std::max(0.8, radius / 12)));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, radius * 0.55, radius * 0.55);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawEllipse(centre - QPointF(radius * 0.3, radius * 0.3), radius * 0.22, radius * 0.22);
}

void DrawDot(QPainter& p, QPointF centre, double radius, const QColor& fill, const QColor& border) {
    // The border straddles the circle, so the dot looks larger than its radius: radius 6 has a
    // border of 1.5 and reaches 6.75. The painter keeps this pen and brush afterwards, so callers
    // set their own before drawing on.
    p.setPen(QPen(border, std::max(1.0, radius / 4)));
    p.setBrush(fill);
    p.drawEllipse(centre, radius, radius);
}

QImage PaintMobile(int scale) {
    QImage image = Blank(20 * scale, 20 * scale);
    QPainter p(&image);
    // After this the drawing uses coordinates of 20 by 20 at either scale, while the shapes are
    // rasterised in the image's real pixels. The other pictures work the same way with their own
    // sizes.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    DrawMobile(p, {10, 10}, 9.5);
    return image;
}

QImage PaintEmblem(int scale) {
    QImage image = Blank(138 * scale, 127 * scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF field(3, 3, 132, 121);
    p.setPen(QPen(kLight, 2));
    p.setBrush(kFieldBack);
    p.drawRoundedRect(field, 12, 12);

    // The path the mobile has flown, fading out behind it.
    QPainterPath trail;
    trail.moveTo(18, 104);
    trail.cubicTo(30, 60, 70, 110, 82, 62);
    // 25 dots from the start of the curve to its end. Alpha rises from 40 and would reach 232 at
    // the last dot, where it is held at 230; the radius grows from 1 to 2.44.
    for (int i = 0; i <= 24; ++i) {
        const QPointF point = trail.pointAtPercent(i / 24.0);
        const int alpha = 40 + i * 8;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kSoft.red(), kSoft.green(), kSoft.blue(), std::min(alpha, 230)));
        p.drawEllipse(point, 1.0 + i * 0.06, 1.0 + i * 0.06);
    }
    const QPointF mobile(88, 50);
    DrawMobile(p, mobile, 14);
    // y grows downwards, so a negative angle points up: 60 degrees above the right. The dot's
    // centre lands near (92.3, 42.6), inside the mobile's radius of 14 and on the side of the
    // target.
    const double angle = -M_PI / 3;
    DrawDot(p, mobile + QPointF(std::cos(angle), std::sin(angle)) * 8.5, 4.5, kFieldBack,
            kWindowBack);

    // The target with its glow, and three deadly objects.
    QRadialGradient glow(QPointF(112, 22), 16);
    glow.setColorAt(0.0, QColor(0, 192, 0, 140));
    // Fades to the same green with no alpha, so only the opacity changes towards the edge and no
    // other tint creeps in.
    glow.setColorAt(1.0, QColor(0, 192, 0, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(glow);
    p.drawEllipse(QPointF(112, 22), 16, 16);
    // Drawn after the glow, which would otherwise tint the target.
    DrawDot(p, {112, 22}, 7, kTargetFill, kTargetBorder);
    DrawDot(p, {32, 30}, 6, kDeadlyFill, kDeadlyBorder);
    DrawDot(p, {108, 96}, 6, kDeadlyFill, kDeadlyBorder);
    DrawDot(p, {60, 36}, 6, kDeadlyFill, kDeadlyBorder);

    // A nearly full time bar along the bottom.
    p.setPen(QPen(kSteel, 2));
    p.setBrush(kSoft);
    p.drawRect(QRectF(14, 110, 78, 6));
    return image;
}

QImage PaintTitle(int scale) {
    QImage image = Blank(422 * scale, 170 * scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    QFont big = Face(92, true);
    big.setLetterSpacing(QFont::AbsoluteSpacing, 4);
    const QRect titleBox(0, 0, 422, 124);
    QPainterPath title;
    const QFontMetrics metrics(big);
    // Measured with the same font as the path, letter spacing included, so the centring below fits
    // what is drawn.
    const int titleWidth = metrics.horizontalAdvance(QStringLiteral("VANTU"));
    // 56 units on the right are kept for the badge and the word is centred in the rest, then moved
    // 4 to the right: a width of 300 would start at (366 - 300) / 2 + 4 = 37. The y of 104 is the
    // baseline, not the top of the letters.
    title.addText((422 - 56 - titleWidth) / 2.0 + 4, 104, big, QStringLiteral("VANTU"));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x2A, 0x3C, 0x4A, 200));
    // The shadow goes first, 4 units down and to the right, so that the letters cover most of it.
    p.drawPath(title.translated(4, 4));
    // Runs straight down in picture coordinates, so all the letters share the same shading.
    QLinearGradient face(0, 20, 0, 110);
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(0.55, kLight);
    face.setColorAt(1.0, kSoft);
    p.setBrush(face);
    p.setPen(QPen(kSteel.darker(140), 1.5));
    p.drawPath(title);

    // The version badge beside the last letter.
    const QRectF badge(422 - 50, 22, 44, 26);
    p.setPen(QPen(kLight, 1));
    p.setBrush(kSteel);
    p.drawRoundedRect(badge, 9, 9);
    p.setPen(kFieldBack);
    p.setFont(Face(16, true));
    p.drawText(badge, Qt::AlignCenter, QStringLiteral("v1"));

    // A trail of dots running to a target under the title.
    for (int i = 0; i < 22; ++i) {
        const double x = 40 + i * 13.0;
        const double r = 1.2 + i * 0.09;
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kSoft.red(), kSoft.green(), kSoft.blue(), 70 + i * 8));
        p.drawEllipse(QPointF(x, 132), r, r);
    }
    DrawMobile(p, {338, 132}, 9);
    // Set 6 units right of the mobile's centre, so it points at the target on the same line.
    DrawDot(p, {344, 132}, 3.5, kFieldBack, kWindowBack);
    DrawDot(p, {372, 132}, 5, kTargetFill, kTargetBorder);

    p.setFont(Face(15, true, true));
    p.setPen(kPale);
    p.drawText(QRect(0, 144, 422, 24), Qt::AlignCenter,
               QStringLiteral("Attrape les cibles, évite les pièges !"));
    return image;
}

// A key cap with its label, as drawn on a keyboard.
void DrawKey(QPainter& p, const QRectF& box, const QString& label, int pixels) {
    p.setPen(QPen(kSteel.darker(130), 1));
    p.setBrush(kSteel.darker(115));
    // The darker shape 2 units lower shows below the face as the side of the key, so a key takes 2
    // units more height than its box.
    p.drawRoundedRect(box.translated(0, 2), 5, 5);
    QLinearGradient face(box.topLeft(), box.bottomLeft());
    face.setColorAt(0.0, Qt::white);
    face.setColorAt(1.0, kSoft);
    p.setBrush(face);
    p.drawRoundedRect(box, 5, 5);
    // Pen, brush and font stay changed on return; the caller has to set its own before its next
    // text.
    p.setPen(kFieldBack);
    p.setFont(Face(pixels, true));
    p.drawText(box, Qt::AlignCenter, label);
}

QImage PaintRules(int scale) {
    QImage image = Blank(534 * scale, 240 * scale);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setPen(QPen(kLight, 2));
    p.setBrush(kFieldBack);
    p.drawRoundedRect(QRectF(1, 1, 532, 238), 14, 14);

    p.setFont(Face(19, true));
    p.setPen(kLight);
    p.drawText(QRect(22, 10, 490, 28), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Comment jouer"));
    p.setPen(QPen(kSteel, 1));
    p.drawLine(QPointF(22, 42), QPointF(512, 42));

    // The icons have the 92 units from 22 to 114, and the text starts at 130. Five rows of 38 from
    // 48 end at 238, just within the panel's edge at 239, so another row or a taller one needs a
    // taller picture.
    const int iconsLeft = 22;
    const int textLeft = 130;
    const int rowHeight = 38;
    const int firstRow = 48;
    const QString texts[] = {
        QStringLiteral("Les flèches gauche et droite font tourner le mobile ; le petit point "
                       "montre sa direction."),
        QStringLiteral("La barre d'espace le pousse en avant. Plus tu vas vite, plus tu gagnes "
                       "de points !"),
        QStringLiteral("Attrape la cible verte avant la fin du temps : le temps qui reste "
                       "s'ajoute à ton score."),
        QStringLiteral("Chaque cible attrapée remplit la barre de temps, mais ajoute un objet "
                       "rouge."),
        QStringLiteral("Ne touche ni les objets rouges ni les murs du terrain : c'est la fin de "
                       "la partie."),
    };
    // The count has to match the number of texts, and each case below draws the icon for the text
    // with the same index.
    for (int row = 0; row < 5; ++row) {
        const double top = firstRow + row * rowHeight;
        const double middle = top + rowHeight / 2.0;
        switch (row) {
            case 0:
                // Centres the key including its side: in the first row the middle is 67, the box
                // runs from 54 to 78 and the side down to 80.
                DrawKey(p, QRectF(iconsLeft + 8, middle - 13, 34, 24), QStringLiteral("←"), 17);
                DrawKey(p, QRectF(iconsLeft + 50, middle - 13, 34, 24), QStringLiteral("→"), 17);
                break;
            case 1:
                DrawKey(p, QRectF(iconsLeft, middle - 13, 92, 24), QStringLiteral("Espace"), 12);
                break;
            case 2:
                // 46 is half the width of the icon column, which centres the dot in it.
                DrawDot(p, {iconsLeft + 46.0, middle - 1}, 6.5, kTargetFill, kTargetBorder);
                break;
            case 3:
                p.setPen(QPen(kSteel, 2));
                p.setBrush(kSoft);
                // The time bar and a red object side by side, for the two effects the text names.
                p.drawRect(QRectF(iconsLeft + 4, middle - 6, 58, 10));
                DrawDot(p, {iconsLeft + 80.0, middle - 1}, 5.5, kDeadlyFill, kDeadlyBorder);
                break;
            default:
                p.setPen(Qt::NoPen);
                p.setBrush(kLight);
                // An upright strip at the left stands for a wall, with three red objects beside
                // it.
                p.drawRect(QRectF(iconsLeft + 2, middle - 14, 4, 26));
                DrawDot(p, {iconsLeft + 30.0, middle - 1}, 5.5, kDeadlyFill, kDeadlyBorder);
                DrawDot(p, {iconsLeft + 52.0, middle - 8}, 5.5, kDeadlyFill, kDeadlyBorder);
                DrawDot(p, {iconsLeft + 74.0, middle + 4}, 5.5, kDeadlyFill, kDeadlyBorder);
                break;
        }
        // Set in every row, because the icon before it may have left another font and pen on the
        // painter.
        p.setFont(Face(12, false));
        p.setPen(kPale);
        // The width of 382 ends the text at 512, in line with the rule under the heading; longer
        // sentences wrap within the row's height.
        p.drawText(QRectF(textLeft, top, 534 - textLeft - 22, rowHeight),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, texts[row]);
    }
    return image;
}

// The game's icon at size by size pixels: the mobile on its field heading for a target, a red
// object behind it. Below 48 pixels the glow, the trail and the red object would be a blur:
// only the field, the mobile and the target are drawn, with borders of one whole pixel.
QImage PaintThemeIcon(int size) {
    QImage image = Blank(size, size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    const bool small = size < 48;
    // The half-pixel inset puts the middle of a one-pixel border on pixel centres, so it fills
    // whole pixels rather than blurring over two.
    const QRectF tile(0.5, 0.5, s - 1, s - 1);
    p.setPen(QPen(kWindowBack.darker(140), small ? 1.0 : s / 64));
    QLinearGradient back(tile.topLeft(), tile.bottomLeft());
    back.setColorAt(0.0, kWindowBack);
    back.setColorAt(1.0, kFieldBack);
    p.setBrush(back);
    p.drawRoundedRect(tile, s * 0.18, s * 0.18);

    // Fractions of the size, so the design keeps its proportions. Only the large form uses these
    // two points; the small one works out its own rounded places.
    const QPointF mobile(s * 0.38, s * 0.62);
    const QPointF target(s * 0.74, s * 0.27);
    if (!small) {
        QPainterPath trail;
        trail.moveTo(s * 0.08, s * 0.95);
        // The curve ends at the mobile's centre, so the last dots disappear under the hull, which
        // is drawn later.
        trail.cubicTo(s * 0.18, s * 0.7, s * 0.22, s * 0.8, mobile.x(), mobile.y());
        for (int i = 0; i <= 16; ++i) {
            const QPointF point = trail.pointAtPercent(i / 16.0);
            p.setPen(Qt::NoPen);
            // Alpha goes from 40 at the tail to 200 at the mobile.
            p.setBrush(QColor(kSoft.red(), kSoft.green(), kSoft.blue(), 40 + i * 10));
            p.drawEllipse(point, s * (0.008 + i * 0.0008), s * (0.008 + i * 0.0008));
        }
        // Twice the radius of the target, so half of the glow shows around it.
        QRadialGradient glow(target, s * 0.2);
        glow.setColorAt(0.0, QColor(0, 192, 0, 150));
        glow.setColorAt(1.0, QColor(0, 192, 0, 0));
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(target, s * 0.2, s * 0.2);
        DrawDot(p, {s * 0.78, s * 0.76}, s * 0.07, kDeadlyFill, kDeadlyBorder);
    }
    if (small) {
        // Circles in whole-pixel squares, their one-pixel borders on pixels.
        const auto circle = [&p](double left, double top, double diameter, const QColor& border,
                                 const QColor& fill) {
            p.setPen(QPen(border, 1));
            p.setBrush(fill);
            // left, top and diameter count whole pixels: at left 3 with diameter 8 the outline
            // runs from 3.5 to 10.5 and its border fills pixels 3 to 10.
            p.drawEllipse(QRectF(left + 0.5, top + 0.5, diameter - 1, diameter - 1));
        };
        // Doubling a rounded radius keeps the diameter even. At 16 pixels the mobile is 8 wide at
        // (2, 6) and the target 4 wide at (10, 2), so their squares meet only at a corner.
        const double mobileSize = std::max(6.0, 2 * std::round(s * 0.22));
        const double mobileLeft = std::round(s * 0.15);
        const double mobileTop = std::round(s * 0.38);
        circle(std::round(s * 0.6), std::round(s * 0.14), std::max(4.0, std::round(s * 0.26)),
               kTargetBorder, kTargetFill);
        circle(mobileLeft, mobileTop, mobileSize, kSteel.darker(130), kLight);
        if (size >= 22) {
            // The heading dot, on the rim towards the target.
            const double dot = std::round(s / 8);
            p.setPen(Qt::NoPen);
            p.setBrush(kFieldBack);
            p.drawRect(QRectF(mobileLeft + mobileSize - dot - std::round(s / 16),
                              mobileTop + std::round(s / 16), dot, dot));
        }
    } else {
        DrawDot(p, target, s * 0.1, kTargetFill, kTargetBorder);
        DrawMobile(p, mobile, s * 0.24);
        // The small dot on the rim shows where the mobile is heading: towards the target.
        const QPointF heading = target - mobile;
        // Cannot be zero for a positive size, as the two points are fixed fractions apart; the
        // division below relies on it.
        const double length = std::hypot(heading.x(), heading.y());
        // The direction is reduced to length one and then scaled to 0.6 of the mobile's radius. At
        // 48 pixels that moves the dot about 5 right and 4.8 up from the centre.
        DrawDot(p, mobile + heading / length * (s * 0.24 * 0.6), s * 0.07, kFieldBack, kWindowBack);
    }
    return image;
}

}  // namespace

// Two modes chosen by the arguments. Returns 0 when everything is written, 1 at the first picture
// that cannot be saved, with earlier ones left in place, and 2 for wrong arguments.
int main(int argc, char** argv) {
    // Needed before any text is drawn, since Qt's fonts depend on it. It also takes Qt's own
    // options out of argc and argv, so the arguments are counted only afterwards.
    QGuiApplication app(argc, argv);
    if (argc == 4 && std::string_view(argv[1]) == "--theme-icons") {
        // 16 to 32 give the flat form, 48 and up the full design.
        for (const int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString folder =
                QStringLiteral("%1/%2x%2/apps").arg(QString::fromLocal8Bit(argv[2])).arg(size);
            // The result is not looked at here: if the folder is missing, the save below fails and
            // reports it.
            QDir().mkpath(folder);
            const QString path = folder + QLatin1Char('/') + QString::fromLocal8Bit(argv[3]) +
                                 QStringLiteral(".png");
            if (!PaintThemeIcon(size).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr,
                     "usage: vantu-paint-artwork OUTPUT_FOLDER\n"
                     "       vantu-paint-artwork --theme-icons FOLDER NAME\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // Ties each file name to its painter; a further picture needs only its function and a row
    // here.
    const struct {
        const char* stem;
        QImage (*paint)(int scale);
    } pictures[] = {
        {"mobile", PaintMobile},
        {"first_emblem", PaintEmblem},
        {"first_title", PaintTitle},
        {"explain_rules", PaintRules},
    };
    for (const auto& picture : pictures) {
        // "name.png", and "name@2x.png" with twice the pixels for high-density screens.
        for (const int scale : {1, 2}) {
            // Unlike the icon mode, this one makes no folder, so the output folder must exist
            // already.
            const QString path = folder + QLatin1Char('/') + QLatin1String(picture.stem) +
                                 (scale == 1 ? QStringLiteral(".png") : QStringLiteral("@2x.png"));
            if (!picture.paint(scale).save(path)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
                return 1;
            }
        }
    }
    return 0;
}

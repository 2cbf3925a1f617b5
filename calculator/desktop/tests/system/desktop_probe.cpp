// Looks at what a desktop shows, for the system tests: the X shape of a window, colours of a
// screenshot, where a skin sits in it and how it is blended, what changed between two
// screenshots, the root window's colour, and a window's state as the window manager keeps it.
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QStringList>
#include <QTextStream>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

// Xlib's macros (Bool, Status, ...) clash with Qt's names: it comes last.
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>

namespace {

QTextStream& Out() {
    static QTextStream out(stdout);
    return out;
}

QPoint ParsePoint(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(','));
    return parts.size() == 2 ? QPoint(parts[0].toInt(), parts[1].toInt()) : QPoint(-1, -1);
}

QImage Load(const QString& path) {
    QImage image(path);
    if (image.isNull()) {
        Out() << "cannot read " << path << Qt::endl;
        std::exit(2);
    }
    return image.convertToFormat(QImage::Format_RGB32);
}

// shape WINDOW x,y...: 1 or 0 for each point, in window coordinates, inside the bounding shape.
int Shape(const QStringList& args) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 2;
    }
    const Window window = std::strtoul(args[0].toLatin1().constData(), nullptr, 0);
    int count = 0;
    int ordering = 0;
    XRectangle* rects = XShapeGetRectangles(display, window, ShapeBounding, &count, &ordering);
    Out() << count;
    for (const QString& text : args.mid(1)) {
        const QPoint p = ParsePoint(text);
        bool inside = false;
        for (int i = 0; i < count && !inside; ++i) {
            inside = p.x() >= rects[i].x && p.x() < rects[i].x + rects[i].width &&
                     p.y() >= rects[i].y && p.y() < rects[i].y + rects[i].height;
        }
        Out() << ' ' << (inside ? 1 : 0);
    }
    Out() << Qt::endl;
    XFree(rects);
    XCloseDisplay(display);
    return 0;
}

// root-colour #rrggbb: paints the root window of the display.
int RootColour(const QStringList& args) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 2;
    }
    const QColor colour(args[0]);
    const Window root = DefaultRootWindow(display);
    XSetWindowBackground(display, root, colour.rgb() & 0xffffff);
    XClearWindow(display, root);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}

// wm-state WINDOW add|remove STATE: asks the window manager to change a _NET_WM_STATE of the
// window, as its window menu does (STATE such as _NET_WM_STATE_ABOVE).
int WmState(const QStringList& args) {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return 2;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = std::strtoul(args[0].toLatin1().constData(), nullptr, 0);
    event.xclient.message_type = XInternAtom(display, "_NET_WM_STATE", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = args[1] == QLatin1String("add") ? 1 : 0;
    event.xclient.data.l[1] =
        static_cast<long>(XInternAtom(display, args[2].toLatin1().constData(), False));
    event.xclient.data.l[3] = 2;  // a direct user action
    XSendEvent(display, DefaultRootWindow(display), False,
               SubstructureRedirectMask | SubstructureNotifyMask, &event);
    XFlush(display);
    XCloseDisplay(display);
    return 0;
}

// pixels FILE x,y...: the colour of each point.
int Pixels(const QStringList& args) {
    const QImage image = Load(args[0]);
    for (const QString& text : args.mid(1)) {
        const QPoint p = ParsePoint(text);
        Out() << (image.rect().contains(p) ? image.pixelColor(p).name() : QStringLiteral("none"))
              << ' ';
    }
    Out() << Qt::endl;
    return 0;
}

// count FILE #rrggbb: how many pixels have exactly that colour.
int Count(const QStringList& args) {
    const QImage image = Load(args[0]);
    const QRgb wanted = QColor(args[1]).rgb();
    long count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        count += std::count(row, row + image.width(), wanted);
    }
    Out() << count << Qt::endl;
    return 0;
}

// hole SKIN: a pixel of the key colour enclosed by the picture on its row and its column.
int Hole(const QStringList& args) {
    const QImage skin = Load(args[0]);
    const QRgb key = skin.pixel(0, 0);
    const auto opaqueTowards = [&](int x, int y, int dx, int dy) {
        for (x += dx, y += dy; skin.rect().contains(x, y); x += dx, y += dy) {
            if (skin.pixel(x, y) != key) {
                return true;
            }
        }
        return false;
    };
    // The middle of the largest enclosed run of a row is the steadiest point to look at.
    QPoint best(-1, -1);
    int bestRun = 0;
    for (int y = 0; y < skin.height(); ++y) {
        int start = -1;
        for (int x = 0; x <= skin.width(); ++x) {
            const bool isKey = x < skin.width() && skin.pixel(x, y) == key;
            if (isKey && start < 0) {
                start = x;
            } else if (!isKey && start >= 0) {
                const int mid = (start + x) / 2;
                if (start > 0 && x < skin.width() && x - start > bestRun &&
                    opaqueTowards(mid, y, 0, -1) && opaqueTowards(mid, y, 0, 1)) {
                    bestRun = x - start;
                    best = QPoint(mid, y);
                }
                start = -1;
            }
        }
    }
    Out() << best.x() << ',' << best.y() << Qt::endl;
    return best.x() < 0 ? 1 : 0;
}

// locate SHOT SKIN BASELINE ALPHA: where the skin's opaque pixels, blended at ALPHA over the
// desktop of BASELINE (a screenshot without the calculator), best match SHOT. Prints x,y and the
// per mille of those pixels that differ there by more than a rounding (the zone texts do).
int Locate(const QStringList& args) {
    const QImage shot = Load(args[0]);
    const QImage skin = Load(args[1]);
    const QImage baseline = Load(args[2]);
    const int alpha = args[3].toInt();
    const QRgb key = skin.pixel(0, 0);
    std::vector<QPoint> opaque;
    for (int y = 0; y < skin.height(); ++y) {
        for (int x = 0; x < skin.width(); ++x) {
            if (skin.pixel(x, y) != key) {
                opaque.emplace_back(x, y);
            }
        }
    }
    // A few spread samples find the candidates; every pixel then decides. The samples lie off
    // the edge, where a window cut at coarser pixels than its picture's may leave some out.
    std::vector<QPoint> interior;
    for (const QPoint& p : opaque) {
        bool off = true;
        for (int dy = -1; dy <= 1 && off; ++dy) {
            for (int dx = -1; dx <= 1 && off; ++dx) {
                const QPoint n = p + QPoint(dx, dy);
                off = skin.rect().contains(n) && skin.pixel(n) != key;
            }
        }
        if (off) {
            interior.push_back(p);
        }
    }
    std::vector<QPoint> samples;
    for (std::size_t i = 0; i < interior.size();
         i += std::max<std::size_t>(1, interior.size() / 24)) {
        samples.push_back(interior[i]);
    }
    const auto difference = [&](QPoint at, QPoint p) {
        const QRgb s = skin.pixel(p);
        const QRgb b = baseline.pixel(at + p);
        const QRgb seen = shot.pixel(at + p);
        int worst = 0;
        const int channels[3][3] = {{qRed(s), qRed(b), qRed(seen)},
                                    {qGreen(s), qGreen(b), qGreen(seen)},
                                    {qBlue(s), qBlue(b), qBlue(seen)}};
        for (const auto& c : channels) {
            const int expected = (c[0] * alpha + c[1] * (255 - alpha) + 127) / 255;
            worst = std::max(worst, std::abs(expected - c[2]));
        }
        return worst;
    };
    QPoint best(-1, -1);
    int bestWorst = std::numeric_limits<int>::max();
    for (int y = 0; y + skin.height() <= shot.height(); ++y) {
        for (int x = 0; x + skin.width() <= shot.width(); ++x) {
            const QPoint at(x, y);
            bool close = true;
            for (const QPoint& p : samples) {
                if (difference(at, p) > 24) {
                    close = false;
                    break;
                }
            }
            if (!close) {
                continue;
            }
            int differing = 0;
            for (const QPoint& p : opaque) {
                differing += difference(at, p) > 4 ? 1 : 0;
            }
            const int perMille = static_cast<int>(1000LL * differing / opaque.size());
            if (perMille < bestWorst) {
                bestWorst = perMille;
                best = at;
            }
        }
    }
    Out() << best.x() << ',' << best.y() << ' ' << bestWorst << Qt::endl;
    return best.x() < 0 ? 1 : 0;
}

// changed BEFORE AFTER [x,y,w,h]: the bounding box x,y,w,h of the pixels that differ between
// two screenshots, within the rectangle when one is given; nothing when none does.
int Changed(const QStringList& args) {
    const QImage before = Load(args[0]);
    const QImage after = Load(args[1]);
    if (before.size() != after.size()) {
        return 2;
    }
    QRect area = after.rect();
    if (args.size() > 2) {
        const QStringList r = args[2].split(QLatin1Char(','));
        area &=
            QRect(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), r.value(3).toInt());
    }
    QRect box;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (before.pixel(x, y) != after.pixel(x, y)) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    if (!box.isNull()) {
        Out() << box.x() << ',' << box.y() << ',' << box.width() << ',' << box.height();
    }
    Out() << Qt::endl;
    return 0;
}

// compare SHOT SKIN RATIO x,y [x,y,w,h ...]: the skin's picture, drawn for a screen of RATIO,
// against the screenshot with its top-left corner at x,y, pixel for pixel inside the outline: a
// window pixel (RATIO by RATIO picture pixels) is inside when none of its picture pixels has
// the key colour. Prints how many pixels were compared, how many of them differ outside the
// rectangles given (places where the program draws text) and how many differ in each rectangle.
int Compare(const QStringList& args) {
    const QImage shot = Load(args[0]);
    const QImage skin = Load(args[1]);
    const int ratio = args[2].toInt();
    const QPoint at = ParsePoint(args[3]);
    std::vector<QRect> rects;
    for (const QString& text : args.mid(4)) {
        const QStringList r = text.split(QLatin1Char(','));
        rects.emplace_back(r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(),
                           r.value(3).toInt());
    }
    const QRgb key = skin.pixel(0, 0);
    long compared = 0;
    long differing = 0;
    std::vector<long> inRects(rects.size(), 0);
    for (int wy = 0; wy < skin.height() / ratio; ++wy) {
        for (int wx = 0; wx < skin.width() / ratio; ++wx) {
            bool inside = true;
            for (int dy = 0; dy < ratio && inside; ++dy) {
                for (int dx = 0; dx < ratio && inside; ++dx) {
                    inside = skin.pixel(wx * ratio + dx, wy * ratio + dy) != key;
                }
            }
            for (int dy = 0; dy < ratio && inside; ++dy) {
                for (int dx = 0; dx < ratio; ++dx) {
                    const QPoint p(wx * ratio + dx, wy * ratio + dy);
                    if (!shot.rect().contains(at + p)) {
                        continue;
                    }
                    const QRgb a = skin.pixel(p);
                    const QRgb b = shot.pixel(at + p);
                    const bool differs = std::abs(qRed(a) - qRed(b)) > 2 ||
                                         std::abs(qGreen(a) - qGreen(b)) > 2 ||
                                         std::abs(qBlue(a) - qBlue(b)) > 2;
                    ++compared;
                    bool inRect = false;
                    for (std::size_t i = 0; i < rects.size(); ++i) {
                        if (rects[i].contains(p)) {
                            inRect = true;
                            inRects[i] += differs ? 1 : 0;
                        }
                    }
                    differing += differs && !inRect ? 1 : 0;
                }
            }
        }
    }
    Out() << compared << ' ' << differing;
    for (const long n : inRects) {
        Out() << ' ' << n;
    }
    Out() << Qt::endl;
    return 0;
}

// crop FILE OUT x,y,w,h: saves part of a screenshot.
int Crop(const QStringList& args) {
    const QStringList r = args[2].split(QLatin1Char(','));
    const QImage image = Load(args[0]);
    const QImage part = image.copy(r[0].toInt(), r[1].toInt(), r[2].toInt(), r[3].toInt());
    return part.save(args[1]) ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    // Image work needs no window system; the X calls open their own connection.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        return 2;
    }
    const QString command = args.takeFirst();
    struct Command {
        const char* name;
        int arguments;
        int (*run)(const QStringList&);
    };
    const Command commands[] = {{"shape", 1, Shape},      {"root-colour", 1, RootColour},
                                {"pixels", 1, Pixels},    {"count", 2, Count},
                                {"hole", 1, Hole},        {"locate", 4, Locate},
                                {"crop", 3, Crop},        {"changed", 2, Changed},
                                {"wm-state", 3, WmState}, {"compare", 4, Compare}};
    for (const Command& c : commands) {
        if (command == QLatin1String(c.name) && args.size() >= c.arguments) {
            return c.run(args);
        }
    }
    return 2;
}

/*
 * Draws a window into a picture and reports the texts in it that are cut off or too faint. Collect
 * goes through the labels, buttons, list rows and tabs and notes the room each text is drawn in
 * and the size it needs. LegibilityFaults compares the two, then maps the room to the window and
 * on to picture pixels, where TextContrast measures the colours. Until that mapping a room stays
 * in the coordinates of its own widget.
 */
#include "legibility_check.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace ostrel {
namespace {

// Turns a stored channel of 0 to 255 into its share of light, from 0 to 1; 119 gives about 0.18,
// not 0.47.
double Channel(unsigned value) {
    const double c = value / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double Luminance(unsigned rgb) {
    return 0.2126 * Channel((rgb >> 16) & 0xFF) + 0.7152 * Channel((rgb >> 8) & 0xFF) +
           0.0722 * Channel(rgb & 0xFF);
}

// The contrast of the text drawn in `area` of the picture: the most common colour there is the
// background; the text's colour is the pixel farthest from it (the middle of a stroke, where
// no smoothing blends it with the background).
double TextContrast(const QImage& picture, const QRect& area) {
    // Pixels may only be asked for inside the picture. An area wholly outside leaves no pixels to
    // count, and the result is then 0, lower than the 1 of a plain area.
    const QRect inside = area.intersected(picture.rect());
    std::unordered_map<unsigned, int> counts;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            // The mask drops the alpha byte, leaving 0xRRGGBB as ContrastRatio takes it.
            ++counts[picture.pixel(x, y) & 0xFFFFFF];
        }
    }
    if (counts.empty()) {
        return 0;
    }
    const unsigned background =
        std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
            return a.second < b.second;
        })->first;
    double most = 1;
    for (const auto& [colour, count] : counts) {
        most = std::max(most, ContrastRatio(colour, background));
    }
    return most;
}

// A widget without an object name goes by its class, as in QPushButton "Open".
QString Named(const QWidget* widget, const QString& text) {
    const QString name =
        widget->objectName().isEmpty() ? widget->metaObject()->className() : widget->objectName();
    return name + QStringLiteral(" \"") + text + QLatin1Char('"');
}

// Whether the rectangle, in the widget's coordinates, shows whole inside every parent up to
// the window.
bool ShowsWhole(const QWidget* widget, const QRect& area) {
    // Moved up one parent at a time: pos() is the widget's place in its parent, so adding it gives
    // the rectangle in the parent's coordinates. The window's own pos() is its place on the
    // screen, so the loop stops before adding it. A null rectangle lies in nothing and gives
    // false.
    QRect rect = area;
    const QWidget* w = widget;
    while (!w->isWindow()) {
        if (!w->rect().contains(rect)) {
            return false;
        }
        rect.translate(w->pos());
        w = w->parentWidget();
    }
    return w->rect().contains(rect);
}

// One text found by Collect. The widget is only borrowed, so the window must stay as it is until
// the check ends. The text keeps its & marks and serves to name the widget in a report.
struct Text {
    const QWidget* widget;
    QString text;
    QRect room;    // where the text is drawn, in the widget's coordinates
    int needed;    // the width the text takes
    bool wrapped;  // a label that breaks its lines: the height counts instead
};

void Collect(QWidget* window, QList<Text>& texts) {
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        // isVisibleTo also holds for children of a window not yet shown. Dialogs and other windows
        // below this one are not in its picture, so they are passed over.
        if (!widget->isVisibleTo(window) || widget->window() != window) {
            continue;
        }
        const QFontMetrics metrics = widget->fontMetrics();
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            // The width of rich text cannot be measured from its source, whose tags would count as
            // letters.
            if (label->text().isEmpty() || label->textFormat() == Qt::RichText) {
                continue;
            }
            const QString text = label->text().remove(QLatin1Char('&'));
            QRect room = label->contentsRect().adjusted(label->margin(), label->margin(),
                                                        -label->margin(), -label->margin());
            if (label->indent() > 0) {
                room.setLeft(room.left() + label->indent());
            }
            const int needed = label->wordWrap() ? label->heightForWidth(label->width())
                                                 : metrics.horizontalAdvance(text);
            // A line that is not broken lies where its alignment puts it: a label wider than
            // its parent still shows a short centred text whole.
            if (!label->wordWrap() && needed <= room.width()) {
                // A text 40 wide, centred in a room of 200, gets a room that starts 80 in and is
                // 40 wide. Only that part must then show inside the parents.
                room = QStyle::alignedRect(label->layoutDirection(), label->alignment(),
                                           QSize(needed, std::min(room.height(), metrics.height())),
                                           room);
            }
            texts.append({label, label->text(), room, needed, label->wordWrap()});
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            if (button->text().isEmpty()) {
                continue;
            }
            QStyleOptionButton option;
            // The style works out the contents rectangle from this option, so the button's size
            // and state must be in it first.
            option.initFrom(button);
            option.text = button->text();
            const bool check = qobject_cast<QCheckBox*>(button) != nullptr ||
                               qobject_cast<QRadioButton*>(button) != nullptr;
            const QStyle::SubElement element = check ? (qobject_cast<QCheckBox*>(button) != nullptr
                                                            ? QStyle::SE_CheckBoxContents
                                                            : QStyle::SE_RadioButtonContents)
                                                     : QStyle::SE_PushButtonContents;
            const QRect room = button->style()->subElementRect(element, &option, button);
            QString shown = button->text();
            // The & marks the shortcut letter and is not drawn: "&Save" takes the width of "Save".
            shown.remove(QLatin1Char('&'));
            texts.append({button, button->text(), room,
                          metrics.horizontalAdvance(shown) + (check ? 2 : 0), false});
        } else if (auto* view = qobject_cast<QAbstractItemView*>(widget)) {
            // Rows are checked for contrast only: a list may cut a long row by design.
            const QAbstractItemModel* model = view->model();
            for (int row = 0; model != nullptr && row < model->rowCount(); ++row) {
                const QModelIndex index = model->index(row, 0);
                const QString text = index.data(Qt::DisplayRole).toString();
                const QRect whole = view->visualRect(index);
                const QRect rect = whole.intersected(view->viewport()->rect());
                // A row the viewport's edge cuts across shows no whole line of text to measure.
                if (text.trimmed().isEmpty() || rect.isEmpty() || rect.height() < whole.height()) {
                    continue;
                }
                // visualRect answers in the viewport's coordinates, but the room must be in the
                // view's, which also holds the frame and any header.
                const QRect onView(view->viewport()->mapTo(view, rect.topLeft()), rect.size());
                texts.append({view, text, onView, 0, false});
            }
        } else if (auto* bar = qobject_cast<QTabBar*>(widget)) {
            for (int i = 0; i < bar->count(); ++i) {
                const QRect tab = bar->tabRect(i);
                // Half of the style's tab spacing is asked for besides the caption: with a spacing
                // of 24, a caption of 60 needs 72.
                const int needed =
                    metrics.horizontalAdvance(bar->tabText(i)) +
                    bar->style()->pixelMetric(QStyle::PM_TabBarTabHSpace, nullptr, bar) / 2;
                // The edges are left out because TextContrast takes the farthest colour as the
                // text, and a dark border line could stand in for a faint caption. A tab of 100x30
                // leaves a room of 96x24.
                texts.append({bar, bar->tabText(i), tab.adjusted(2, 3, -2, -3), needed, false});
            }
        }
    }
}

}  // namespace

double ContrastRatio(unsigned rgbA, unsigned rgbB) {
    const double a = Luminance(rgbA);
    const double b = Luminance(rgbB);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Each text goes through both checks, so one that is cut and faint gives two entries. An empty
// list means neither check found anything.
QStringList LegibilityFaults(QWidget* window) {
    // grab() renders the widgets themselves, so other windows lying over this one do not matter.
    // The fixed format gives every pixel the same layout.
    const QImage picture = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = picture.devicePixelRatio();
    QList<Text> texts;
    Collect(window, texts);
    QStringList faults;
    for (const Text& t : texts) {
        // A wrapped label needs a height, with one pixel of tolerance; the others need a width.
        const bool fits = t.wrapped ? t.needed <= t.room.height() + 1 : t.needed <= t.room.width();
        const bool row = qobject_cast<const QAbstractItemView*>(t.widget) != nullptr;
        if (!row && (!fits || !ShowsWhole(t.widget, t.room.intersected(t.widget->rect())))) {
            // The numbers are filled in before the name is joined on, so a "%1" inside a caption
            // stays as it is. For a wrapped label the first number is a height.
            faults << Named(t.widget, t.text) + QStringLiteral(" is cut (needs %1, has %2x%3)")
                                                    .arg(t.needed)
                                                    .arg(t.room.width())
                                                    .arg(t.room.height());
        }
        const QRect onWindow(t.widget->mapTo(window, t.room.topLeft()), t.room.size());
        // At a ratio of 2, a text at (10, 20) of 50x12 is looked for at (20, 40) in 100x24 pixels.
        const QRect inPixels(QPoint(qRound(onWindow.x() * ratio), qRound(onWindow.y() * ratio)),
                             onWindow.size() * ratio);
        const double contrast = TextContrast(picture, inPixels);
        if (contrast < kLeastTextContrast) {
            faults << Named(t.widget, t.text) +
                          QStringLiteral(" has a contrast of %1:1").arg(contrast, 0, 'f', 2);
        }
    }
    return faults;
}

bool SaveWindowPicture(QWidget* window, const QString& path) {
    // The path's suffix decides the picture format; false means that nothing could be saved.
    return window->grab().save(path);
}

}  // namespace ostrel

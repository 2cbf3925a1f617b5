/*
 * Draws the game's field and repaints only what has changed. showScene compares the new scene with
 * the stored one, collects the old and new places of whatever differs, stores the scene and asks
 * for a repaint of that region. paintEvent later draws from the stored scene, so anything drawn
 * must lie within the rectangles that showScene marks, or traces of it stay behind.
 */
#include "game_field.h"

#include <QPaintEvent>
#include <QPainter>
#include <cmath>

#include "look.h"
#include "sharp_pixmap.h"

namespace vantu {
namespace {

constexpr int kShapeSize = 10;
constexpr double kDotSize = 8.0;
constexpr int kFrameWidth = 2;

QRect ShapeRect(const ObjectShape& shape) {
    return {shape.left, shape.top, kShapeSize, kShapeSize};
}

}  // namespace

GameField::GameField(QWidget* parent)
    : QWidget(parent),
      mobile_(ostrel::SharpPixmap(QStringLiteral(":/game/mobile.png"))),
      overRect_(174, 178, 222, 38) {
    setObjectName(QStringLiteral("Picture1"));
    setFixedSize(kFieldWidth, kFieldHeight);
    // Everything is painted here, opaque: nothing beneath needs drawing first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::NoFocus);
}

QRect GameField::mobileRect(const GameScene& scene) const {
    return {scene.mobileLeft, scene.mobileTop, 20, 20};
}

// The dot may lie between pixels, so its rectangle is rounded outwards and widened by one pixel
// for the smoothed edge: a left edge of 10.3 covers 10.3 to 18.3, which becomes 10 to 19 and then
// 9 to 20.
QRect GameField::dotRect(const GameScene& scene) const {
    return QRectF(scene.dotLeft, scene.dotTop, kDotSize, kDotSize)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

void GameField::showScene(const GameScene& scene) {
    // There is no earlier scene to compare with yet, so the whole field is repainted.
    if (!shown_) {
        scene_ = scene;
        shown_ = true;
        update();
        return;
    }
    QRegion dirty;
    // The old place is marked to wipe the picture there, the new one to draw it.
    if (scene.mobileLeft != scene_.mobileLeft || scene.mobileTop != scene_.mobileTop) {
        dirty += mobileRect(scene_);
        dirty += mobileRect(scene);
    }
    if (scene.dotLeft != scene_.dotLeft || scene.dotTop != scene_.dotTop) {
        dirty += dotRect(scene_);
        dirty += dotRect(scene);
    }
    for (int i = 0; i < kObjectSlots; ++i) {
        const ObjectShape& before = scene_.shapes[i];
        const ObjectShape& after = scene.shapes[i];
        // A change of visibility counts like a move, so a shape that vanishes on the spot is wiped
        // too.
        if (before.left != after.left || before.top != after.top ||
            before.visible != after.visible) {
            dirty += ShapeRect(before).adjusted(-1, -1, 1, 1);
            dirty += ShapeRect(after).adjusted(-1, -1, 1, 1);
        }
    }
    if (scene.overShown != scene_.overShown) {
        dirty += overRect_;
    }
    // Stored before the repaint is requested; update only schedules painting, and Qt joins the
    // regions of several calls made before it happens.
    scene_ = scene;
    if (!dirty.isEmpty()) {
        update(dirty);
    }
}

void GameField::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // Needed because the widget is declared opaque: Qt doesn't clear the background, so old pixels
    // would remain.
    painter.fillRect(rect(), look::kFieldBack);

    painter.setRenderHint(QPainter::Antialiasing);
    // Counts down so that slot 0, the target, is painted last and lies above the other shapes.
    for (int i = kMaxObjectIndex; i >= 0; --i) {
        const ObjectShape& shape = scene_.shapes[i];
        if (!shape.visible) {
            continue;
        }
        const bool target = i == 0;
        painter.setPen(QPen(target ? look::kTargetBorder : look::kDeadlyBorder, 1));
        painter.setBrush(target ? look::kTargetFill : look::kDeadlyFill);
        // Half a pixel inwards on each side keeps the one-pixel outline within the 10 by 10
        // square: its centre runs from 0.5 to 9.5, its ink from 0 to 10.
        painter.drawEllipse(QRectF(ShapeRect(shape)).adjusted(0.5, 0.5, -0.5, -0.5));
    }

    // Before the first scene there are no positions to draw from, so the picture and the dot are
    // left out. The dot comes second and lies on top.
    if (shown_) {
        painter.drawPixmap(mobileRect(scene_), mobile_);
        painter.setPen(QPen(look::kWindowBack, 1));
        painter.setBrush(look::kFieldBack);
        painter.drawEllipse(QRectF(scene_.dotLeft, scene_.dotTop, kDotSize, kDotSize)
                                .adjusted(0.5, 0.5, -0.5, -0.5));
    }

    if (scene_.overShown) {
        painter.setFont(look::SansSerif(24, true));
        painter.setPen(look::kLight);
        painter.drawText(overRect_, Qt::AlignCenter, QStringLiteral("GAME OVER"));
    }

    // Shape1, the frame along the field's edge, above everything that passes under it.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Without a pen the four strips are exactly kFrameWidth thick; an outline would widen them.
    painter.setPen(Qt::NoPen);
    painter.setBrush(look::kLight);
    const int w = width();
    const int h = height();
    painter.drawRect(0, 0, w, kFrameWidth);
    painter.drawRect(0, h - kFrameWidth, w, kFrameWidth);
    painter.drawRect(0, 0, kFrameWidth, h);
    painter.drawRect(w - kFrameWidth, 0, kFrameWidth, h);
}

}  // namespace vantu

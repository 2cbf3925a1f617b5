/*
 * Shows the calculator as a frameless window shaped by a skin picture, with eight labels laid over
 * it for texts and click zones. ApplySkin sets the picture, size, mask and zone positions, while
 * ResetZoneGeometry sets the zones' sizes and fonts. Texts come in through the Set and Show
 * methods, and clicks on the zones go out as signals of the window. The renderer works out the
 * opacity, which the window and its labels then share.
 */
#include "windows/main_window.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>

#include "accessibility/main_window_accessibility.h"
#include "windows/number_font.h"
#include "windows/window_drag.h"

namespace ostrel::desktop {
namespace {

// Zone sizes in pixels at 96 dots per inch; Qt scales them on denser screens.
constexpr QSize kStackZoneSize{180, 80};
constexpr QSize kEntryZoneSize{180, 20};
constexpr QSize kModeZoneSize{32, 20};
constexpr QSize kClickZoneSize{20, 20};
// In a zone 80 pixels high, five lines leave each at most 16 pixels of line spacing, the limit
// FitStackFont works to.
constexpr int kStackLines = 5;

QFont ZoneFont(const QString& family, double points, bool bold, QFont::StyleHint hint) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setStyleHint(hint);
    return font;
}

// QColor accepts components from 0 to 255 and becomes invalid outside that range, so each skin
// value passes through ClampColorComponent first.
QColor TextColor(const SkinColor& color) {
    return QColor(ClampColorComponent(color.R), ClampColorComponent(color.G),
                  ClampColorComponent(color.B));
}

// Works on a copy of the label's own palette, so that the other colour roles stay as they were.
void SetTextColor(QWidget* label, const SkinColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, TextColor(color));
    label->setPalette(palette);
}

}  // namespace

MainWindow::MainWindow(QWidget* parent, OpacityMode mode)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      renderer_(mode),
      stack_(new ZoneLabel(this)),
      entry_(new ZoneLabel(this)),
      angle_(new ZoneLabel(this)),
      decimal_(new ZoneLabel(this)),
      quit_(new ZoneLabel(this)),
      onTop_(new ZoneLabel(this)),
      largeStack_(new ZoneLabel(this)),
      functions_(new ZoneLabel(this)),
      drag_(new WindowDrag(this)) {
    setObjectName(QStringLiteral("frmOstrel"));
    setWindowTitle(QStringLiteral("Ostrel"));
    // Where a compositor draws the window, the pixels outside the outline must be see-through;
    // the outline alone only limits where the mouse reaches the window.
    setAttribute(Qt::WA_TranslucentBackground);
    // Qt then fills nothing in before paintEvent, and the window's background is what the renderer
    // paints.
    setAttribute(Qt::WA_NoSystemBackground);
    // A plain QWidget takes no keyboard focus by default; this policy accepts it by click as well
    // as by Tab.
    setFocusPolicy(Qt::StrongFocus);
    stack_->setObjectName(QStringLiteral("lblStackDisplay"));
    entry_->setObjectName(QStringLiteral("lblEntryDisplay"));
    angle_->setObjectName(QStringLiteral("lblDeg"));
    decimal_->setObjectName(QStringLiteral("lblDecimal"));
    quit_->setObjectName(QStringLiteral("lblQuit"));
    onTop_->setObjectName(QStringLiteral("lblOnTop"));
    largeStack_->setObjectName(QStringLiteral("lblLargeStack"));
    functions_->setObjectName(QStringLiteral("lblFunctions"));

    stack_->setAlignment(Qt::AlignRight | Qt::AlignTop);
    entry_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    angle_->setAlignment(Qt::AlignCenter);
    decimal_->setAlignment(Qt::AlignCenter);
    stack_->setToolTip(QStringLiteral(" Stack "));
    entry_->setToolTip(QStringLiteral(" Input line "));
    functions_->setToolTip(QStringLiteral(" Functions and Settings (F1) "));
    largeStack_->setToolTip(QStringLiteral(" Large stack (F2) "));
    quit_->setToolTip(QStringLiteral(" Hide "));
    onTop_->setToolTip(QStringLiteral(" Currently always on top "));
    for (ZoneLabel* zone : {quit_, onTop_, largeStack_, functions_, angle_, decimal_}) {
        zone->setCursor(Qt::PointingHandCursor);
    }
    // Sizes and fonts are set here, but the positions come from the skin and wait for ApplySkin.
    ResetZoneGeometry();

    connect(stack_, &ZoneLabel::pressed, this,
            [this](QMouseEvent* event) { StartWindowDrag(stack_, event); });
    connect(stack_, &ZoneLabel::doubleClicked, this, &MainWindow::stackZoneDoubleClicked);
    connect(functions_, &ZoneLabel::clicked, this, &MainWindow::functionsZoneClicked);
    connect(largeStack_, &ZoneLabel::clicked, this, &MainWindow::largeStackZoneClicked);
    connect(angle_, &ZoneLabel::clicked, this, &MainWindow::angleZoneClicked);
    connect(decimal_, &ZoneLabel::clicked, this, &MainWindow::decimalZoneClicked);
    connect(onTop_, &ZoneLabel::clicked, this, &MainWindow::onTopZoneClicked);
    connect(quit_, &ZoneLabel::clicked, this, &MainWindow::quitZoneClicked);
    DescribeMainWindow(*this);
}

void MainWindow::ResetZoneGeometry() {
    stack_->resize(kStackZoneSize);
    entry_->resize(kEntryZoneSize);
    angle_->resize(kModeZoneSize);
    decimal_->resize(kModeZoneSize);
    for (ZoneLabel* zone : {quit_, onTop_, largeStack_, functions_}) {
        zone->resize(kClickZoneSize);
    }
    stack_->setFont(NumberFont(9.75, false));
    // The full-size font has just been put back, undoing any reduction, so the next paint has to
    // measure it again.
    stackFontChecked_ = false;
    entry_->setFont(NumberFont(9.75, true));
    angle_->setFont(ZoneFont(QStringLiteral("Arial"), 8.25, true, QFont::SansSerif));
    decimal_->setFont(ZoneFont(QStringLiteral("Arial"), 8.25, true, QFont::SansSerif));
}

// The window is hidden while it changes, so that the new picture, outline and zones appear
// together. The old mask goes first, or it would still clip the new picture. A null picture leaves
// the size as it was, and an empty region leaves the window without a mask.
void MainWindow::ApplySkin(const QImage& picture, const SkinDescription& skin) {
    hide();
    clearMask();
    renderer_.SetPicture(picture);
    if (!picture.isNull()) {
        // The size is in device-independent pixels: a picture 600 pixels wide with a device pixel
        // ratio of 2 makes a window 300 wide.
        setFixedSize(picture.deviceIndependentSize().toSize());
    }
    if (!renderer_.Region().isEmpty()) {
        setMask(renderer_.Region());
    }
    PlaceSkinZones(skin);
    show();
}

// SetAlpha comes first because both opacities are read back from the renderer: one for the window
// as a whole, one for what is painted in it. The labels paint themselves, so each is handed the
// paint opacity too.
void MainWindow::ApplyOpacity(int alpha) {
    renderer_.SetAlpha(alpha);
    setWindowOpacity(renderer_.WindowOpacity());
    for (ZoneLabel* zone : findChildren<ZoneLabel*>(Qt::FindDirectChildrenOnly)) {
        zone->SetPaintOpacity(renderer_.PaintOpacity());
    }
    update();
}

void MainWindow::PlaceSkinZones(const SkinDescription& skin) {
    SetTextColor(stack_, skin.StackTextColor);
    SetTextColor(entry_, skin.EntryZoneTextColor);
    SetTextColor(angle_, skin.AngleTextColor);
    SetTextColor(decimal_, skin.DecimalTextColor);
    stack_->move(skin.Stack.X, skin.Stack.Y);
    entry_->move(skin.EntryZone.X, skin.EntryZone.Y);
    quit_->move(skin.QuitZone.X, skin.QuitZone.Y);
    angle_->move(skin.AngleZone.X, skin.AngleZone.Y);
    decimal_->move(skin.DecimalZone.X, skin.DecimalZone.Y);
    onTop_->move(skin.OnTopZone.X, skin.OnTopZone.Y);
    largeStack_->move(skin.LargeStackZone.X, skin.LargeStackZone.Y);
    functions_->move(skin.FunctionsZone.X, skin.FunctionsZone.Y);
}

void MainWindow::SetStackText(const QString& text) {
    // The engine ends each line with CR LF; a label breaks lines at LF alone.
    QString lines = text;
    // "1", CR LF, "2", CR LF becomes two lines with no break after the second. Just one final
    // break is cut, as it would add an empty line at the bottom; blank lines before it stay.
    lines.remove(QLatin1Char('\r'));
    if (lines.endsWith(QLatin1Char('\n'))) {
        lines.chop(1);
    }
    stack_->SetZoneText(lines);
}

void MainWindow::SetEntryText(const QString& text) {
    entry_->SetZoneText(text);
}

void MainWindow::ShowAngleText(const QString& text, const QString& tip) {
    angle_->SetZoneText(text);
    angle_->setToolTip(tip);
}

void MainWindow::ShowDecimalText(const QString& text, const QString& tip) {
    decimal_->SetZoneText(text);
    decimal_->setToolTip(tip);
}

void MainWindow::SetOnTopTip(const QString& tip) {
    onTop_->setToolTip(tip);
}

// The source is the widget the event's position is relative to: the window itself or the stack
// label.
void MainWindow::StartWindowDrag(QWidget* source, QMouseEvent* event) {
    drag_->Start(source, event);
}

void MainWindow::FitStackFont() {
    // Five stack lines must fit the zone's height; a substitute font with a taller line is made
    // a little smaller until they do. Measuring loads the font, which the first drawing needs
    // anyway, so it waits until then rather than delaying the window's appearance.
    stackFontChecked_ = true;
    QFont stackFont = stack_->font();
    // A line spacing of 18 needs 90 pixels and shrinks the font, while 16 needs exactly 80 and is
    // kept. From 9.75 points, steps of 0.25 reach the floor of 6 after at most 15 rounds, so the
    // loop ends even for a very tall font.
    while (QFontMetrics(stackFont).lineSpacing() * kStackLines > kStackZoneSize.height() &&
           stackFont.pointSizeF() > 6) {
        stackFont.setPointSizeF(stackFont.pointSizeF() - 0.25);
    }
    if (stackFont != stack_->font()) {
        stack_->setFont(stackFont);
    }
}

// Qt paints child widgets after their parent, so a font fitted here is in place before the stack
// label first draws its text.
void MainWindow::paintEvent(QPaintEvent*) {
    if (!stackFontChecked_) {
        FitStackFont();
    }
    QPainter painter(this);
    renderer_.Paint(painter);
    if (!painted_) {
        // Set before the signal goes out, so that a slot causing another paint does not make it
        // fire twice.
        painted_ = true;
        emit firstPainted();
    }
}

void MainWindow::mousePressEvent(QMouseEvent* event) {
    event->accept();
    StartWindowDrag(this, event);
}

}  // namespace ostrel::desktop

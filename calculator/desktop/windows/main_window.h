#pragma once

#include <QImage>
#include <QWidget>

#include "files/skin_description.h"
#include "skin/skin_renderer.h"
#include "windows/zone_label.h"

namespace ostrel::desktop {

class WindowDrag;

// frmOstrel: the borderless skinned calculator window. It shows the skin picture, the stack and
// input line zones, the angle and decimal zones and four click zones; what the zones do is
// wired by the program.
class MainWindow : public QWidget {
    Q_OBJECT
  public:
    explicit MainWindow(QWidget* parent = nullptr, OpacityMode mode = PlatformOpacityMode());

    // Hides, drops the outline, sizes the window to the picture, cuts it to the picture's
    // outline, places the zones and shows it again.
    void ApplySkin(const QImage& picture, const SkinDescription& skin);
    // The transparency setting's alpha byte: the window's opacity where the window system blends
    // windows, else the alpha the skin and the zones are painted with.
    void ApplyOpacity(int alpha);
    // Zone sizes and fonts as designed.
    void ResetZoneGeometry();

    void SetStackText(const QString& text);
    void SetEntryText(const QString& text);
    void ShowAngleText(const QString& text, const QString& tip);
    void ShowDecimalText(const QString& text, const QString& tip);
    void SetOnTopTip(const QString& tip);

    ZoneLabel* StackZone() const { return stack_; }
    ZoneLabel* EntryZone() const { return entry_; }
    ZoneLabel* AngleZone() const { return angle_; }
    ZoneLabel* DecimalZone() const { return decimal_; }
    ZoneLabel* QuitZone() const { return quit_; }
    ZoneLabel* OnTopZone() const { return onTop_; }
    ZoneLabel* LargeStackZone() const { return largeStack_; }
    ZoneLabel* FunctionsZone() const { return functions_; }
    const QImage& SkinPicture() const { return renderer_.Picture(); }
    const SkinRenderer& Renderer() const { return renderer_; }
    // The stack zone's font, once made to fit five lines.
    QFont StackFont() {
        if (!stackFontChecked_) {
            FitStackFont();
        }
        return stack_->font();
    }

    void StartWindowDrag(QWidget* source, QMouseEvent* event);

  signals:
    // The window has been drawn on screen for the first time.
    void firstPainted();
    void functionsZoneClicked();
    void largeStackZoneClicked();
    void stackZoneDoubleClicked();
    void angleZoneClicked();
    void decimalZoneClicked();
    void onTopZoneClicked();
    void quitZoneClicked();

  protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void PlaceSkinZones(const SkinDescription& skin);
    void FitStackFont();

    bool painted_ = false;
    bool stackFontChecked_ = false;
    SkinRenderer renderer_;
    ZoneLabel* stack_;
    ZoneLabel* entry_;
    ZoneLabel* angle_;
    ZoneLabel* decimal_;
    ZoneLabel* quit_;
    ZoneLabel* onTop_;
    ZoneLabel* largeStack_;
    ZoneLabel* functions_;
    WindowDrag* drag_;
};

}  // namespace ostrel::desktop

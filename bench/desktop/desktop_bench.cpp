#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <random>

#include "app/ostrel_application.h"
#include "app/ostrel_program.h"
#include "skin/window_region.h"
#include "windows/large_stack_window.h"
#include "windows/main_window.h"

namespace {

using namespace ostrel::desktop;

void BM_OutlineOfBuiltInSkin(benchmark::State& state) {
    const QImage skin(QStringLiteral(":/calculator/default_skin.bmp"));
    if (skin.isNull()) {
        state.SkipWithError("built-in skin missing");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(BuildWindowRegion(skin));
    }
    state.SetItemsProcessed(state.iterations() * skin.width() * skin.height());
}
BENCHMARK(BM_OutlineOfBuiltInSkin)->Unit(benchmark::kMicrosecond);

// A picture cut into many runs: every row alternates opaque and transparent stretches of 1 to
// 16 pixels, and no two rows are alike, so every run becomes a rectangle of its own.
QImage ManyRunsPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    std::mt19937 random(12345);
    std::uniform_int_distribution<int> length(1, 16);
    const QRgb background = qRgb(255, 254, 183);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
        bool opaque = false;
        int x = 0;
        while (x < width) {
            const int end = std::min(width, x + length(random));
            for (; x < end; ++x) {
                row[x] = opaque ? qRgb(40, 60, (x * 7) & 255) : background;
            }
            opaque = !opaque;
        }
    }
    image.setPixel(0, 0, background);
    return image;
}

void BM_OutlineOfManyRuns(benchmark::State& state) {
    const int width = static_cast<int>(state.range(0));
    const int height = width * 9 / 16;
    const QImage picture = ManyRunsPicture(width, height);
    std::size_t rectangles = 0;
    for (auto _ : state) {
        const QRegion region = BuildWindowRegion(picture);
        rectangles = static_cast<std::size_t>(region.rectCount());
        benchmark::DoNotOptimize(rectangles);
    }
    state.SetItemsProcessed(state.iterations() * width * height);
    state.counters["rectangles"] = static_cast<double>(rectangles);
}
BENCHMARK(BM_OutlineOfManyRuns)
    ->Arg(480)
    ->Arg(960)
    ->Arg(1920)
    ->Arg(3840)
    ->Unit(benchmark::kMillisecond);

// Counts the paint events of the widgets it watches.
class PaintCounter : public QObject {
  public:
    int paints = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        return QObject::eventFilter(watched, event);
    }
};

// One key ("o", change sign of the top item) typed in the main window with 300 items on the
// stack and the large stack window shown. range(0) == 0: until the window system's paints of
// what the key changed are done, as on a desktop; 1: the main window and the whole large stack
// list are drawn again as well, whatever changed.
void BM_KeyWithFullStack(benchmark::State& state) {
    const bool redrawAll = state.range(0) == 1;
    QTemporaryDir folder;
    OstrelProgram::Options options;
    options.ProgramFolder = folder.path();
    options.UserSettingsFolder = folder.path();
    options.UseTray = false;
    options.EndProgram = [] {};
    OstrelProgram program(options);
    auto* app = static_cast<OstrelApplication*>(qApp);
    app->SetKeyHook([&program](QWidget* receiver, QKeyEvent* event) {
        return program.RouteKeyPress(receiver, event);
    });
    program.Start();
    auto send = [&](int key, const QString& text) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
        QApplication::sendEvent(program.Windows().Main(), &press);
    };
    for (int i = 1; i <= 300; ++i) {
        for (const QChar digit : QString::number(i * 7.25)) {
            send(digit.unicode(), digit);
        }
        send(Qt::Key_Return, QStringLiteral("\r"));
    }
    program.Windows().ToggleLargeStackWindow();
    QApplication::processEvents();
    if (program.Port().Calculator().Stack().Count() != 300) {
        state.SkipWithError("stack not full");
        return;
    }
    LargeStackList* list = program.Windows().LargeStack()->List();
    PaintCounter listPaints;
    PaintCounter stackZonePaints;
    list->viewport()->installEventFilter(&listPaints);
    program.Windows().Main()->StackZone()->installEventFilter(&stackZonePaints);
    for (auto _ : state) {
        send(Qt::Key_O, QStringLiteral("o"));
        if (redrawAll) {
            program.Windows().Main()->repaint();
            list->viewport()->repaint();
        }
        QApplication::processEvents();
    }
    // Both views must have been drawn after every key, or the figure measures nothing.
    const auto keys = static_cast<double>(state.iterations());
    state.counters["list paints/key"] = listPaints.paints / keys;
    state.counters["stack zone paints/key"] = stackZonePaints.paints / keys;
    if (listPaints.paints < state.iterations() || stackZonePaints.paints < state.iterations()) {
        state.SkipWithError("a view was not drawn after a key");
    }
    app->SetKeyHook(nullptr);
}
BENCHMARK(BM_KeyWithFullStack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The whole main window drawn once, five stack lines shown: opaque, as on X11 where the window
// system blends, and painted at Transparency 125, as on Wayland.
void BM_DrawMainWindow(benchmark::State& state) {
    const bool painted = state.range(0) == 1;
    MainWindow window(nullptr, painted ? OpacityMode::PaintedAlpha : OpacityMode::WindowOpacity);
    window.ApplySkin(QImage(QStringLiteral(":/calculator/default_skin.bmp")), SkinDescription{});
    window.SetStackText(
        QStringLiteral("1.000000000000000\r\n-22.500000000000000\r\n"
                       "3.141592653589793\r\n&&FF00\r\n'1011\r\n"));
    window.SetEntryText(QStringLiteral("12345.678"));
    window.ApplyOpacity(painted ? 125 : 255);
    QImage target(window.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        target.fill(Qt::transparent);
        window.render(&target);
        benchmark::DoNotOptimize(target.constBits());
    }
    state.SetLabel(painted ? "painted alpha 125" : "opaque");
}
BENCHMARK(BM_DrawMainWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    OstrelApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

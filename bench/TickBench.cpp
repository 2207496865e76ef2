// One tick of the operator window: the simulation step drawn on the real Qt
// surface, then the copy of the surface to the screen. Runs on the
// offscreen platform unless QT_QPA_PLATFORM names another.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSize>

#include "Form1.h"
#include "QtGraphics.h"

namespace Morvika {

// Reaches the window's handlers; the window's own timer stays idle because
// no event loop runs while the benchmarks do.
class TickBench {
  public:
    static void tick(Form1& form) {
        form.timer_Tick();
        form.repaint();
    }
    static void steg(Form1& form) { form.timer_Tick(); }
    static void mala_om(Form1& form) {
        form.Tervalund_Paint();
        form.repaint();
    }
};

}  // namespace Morvika

namespace {

// A shown window whose first paint is done.
class VisatFonster {
  public:
    VisatFonster() {
        form.show();
        QApplication::processEvents();
    }
    Morvika::Form1 form;
};

void BM_Tick(benchmark::State& state) {
    VisatFonster f;
    for (auto _ : state) {
        Morvika::TickBench::tick(f.form);
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// The step on the surface alone, without the copy.
void BM_StegPaYtan(benchmark::State& state) {
    VisatFonster f;
    for (auto _ : state) {
        Morvika::TickBench::steg(f.form);
    }
}
BENCHMARK(BM_StegPaYtan)->Unit(benchmark::kMicrosecond);

// The full redraw of every symbol, with the copy.
void BM_Tervalund_Paint(benchmark::State& state) {
    VisatFonster f;
    for (auto _ : state) {
        Morvika::TickBench::mala_om(f.form);
    }
}
BENCHMARK(BM_Tervalund_Paint)->Unit(benchmark::kMicrosecond);

// Ten labels on a bare surface: the text path alone.
void BM_DrawString(benchmark::State& state) {
    QtGraphics yta(QSize(790, 571));
    const Font font = TextFont();
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            const float y = static_cast<float>(20 + 15 * i);
            yta.DrawString("Tryck : 1.0", font, SolidBrush(Color::LightGray()), 20.0f, y);
            yta.DrawString("Tryck : 1.1", font, SolidBrush(Color::Black()), 20.0f, y);
        }
        benchmark::DoNotOptimize(yta.image().constBits());
    }
}
BENCHMARK(BM_DrawString)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    int qt_argc = 1;
    QApplication app(qt_argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

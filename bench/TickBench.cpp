// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// One tick of the operator window: the plant clock's steps drawn on the real
// Qt surface, then the copy of the surface to the screen, at x1 and at x50.
// Runs on the offscreen platform unless QT_QPA_PLATFORM names another.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <QApplication>
#include <QEventLoop>
#include <QSize>
#include <QTimer>

#include "display/qt/QtGraphics.h"
#include "model/Command.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantEvent.h"
#include "runner/PlantRunner.h"
#include "ui/AlarmPanel.h"
#include "ui/EventRecorder.h"
#include "ui/Form1.h"
#include "ui/InstructorWindow.h"
#include "ui/LessonSession.h"
#include "ui/PlantClock.h"

namespace {

// A shown window whose first paint is done, its pump started. The window's
// own timer stays idle because no event loop runs while the benchmarks do;
// the benchmarks tick the plant clock as the timer does.
class ShownWindow {
  public:
    explicit ShownWindow(int speed = ui::PlantClock::kNormalSpeed) {
        form.show();
        QApplication::processEvents();
        clock->set_speed_index(speed);
        clock->runner().circuit().p1->open();
    }
    // One timer tick: the clock's steps, then the copy to the screen.
    void tick() {
        if (clock->tick()) {
            form.repaint();
        }
    }
    // No log file: the lines are composed for the events, written nowhere.
    ui::Form1 form{nullptr, &ui::instructor_library};
    ui::PlantClock* clock = form.findChild<ui::PlantClock*>();
};

void BM_Tick(benchmark::State& state) {
    ShownWindow w;
    for (auto _ : state) {
        w.tick();
    }
}
BENCHMARK(BM_Tick)->Unit(benchmark::kMicrosecond);

// At x50: fifty steps, the labels of the last, and the copy.
void BM_TickAtFifty(benchmark::State& state) {
    ShownWindow w(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    for (auto _ : state) {
        w.tick();
    }
    state.counters["steps"] = static_cast<double>(w.clock->step());
}
BENCHMARK(BM_TickAtFifty)->Unit(benchmark::kMicrosecond);

// At x1 and at x50 with the instructor window open on its trends: the steps with
// their history rows, the operator window's labels and copy, the trends
// drawn anew from the history, and whatever changed painted as the event
// loop paints it.
void BM_TickWithTrends(benchmark::State& state) {
    // From a plant that has run for a minute, with a minute of trends.
    ShownWindow w(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    for (int i = 0; i < 6; ++i) {
        w.clock->tick();
    }
    w.clock->set_speed_index(static_cast<int>(state.range(0)));
    AlarmHistory alarm_history(w.clock->runner());
    ui::InstructorWindow instructor(*w.clock, *w.form.findChild<ui::EventRecorder*>(),
                                    alarm_history, *w.form.findChild<ui::LessonSession*>(),
                                    &w.form);
    instructor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        w.tick();
        QApplication::processEvents();
    }
    state.counters["steps"] = static_cast<double>(w.clock->step());
}
BENCHMARK(BM_TickWithTrends)
    ->Arg(ui::PlantClock::kNormalSpeed)
    ->Arg(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1)
    ->Unit(benchmark::kMicrosecond);

// The step on the surface alone, without the copy.
void BM_StepOnTheSurface(benchmark::State& state) {
    ShownWindow w;
    for (auto _ : state) {
        w.clock->tick();
    }
}
BENCHMARK(BM_StepOnTheSurface)->Unit(benchmark::kMicrosecond);

// The whole picture drawn anew after the plant was put back into a state:
// every symbol and label, with the copy.
void BM_RedrawAll(benchmark::State& state) {
    ShownWindow w;
    const snapshot::PlantState here = w.clock->capture();
    for (auto _ : state) {
        w.clock->restore(here);
        w.form.repaint();
    }
}
BENCHMARK(BM_RedrawAll)->Unit(benchmark::kMicrosecond);

// The event list's memory after a day's class at x50, in megabytes of heap:
// 1200 hours of plant time with a backflush's three commands and an alarm's
// two changes every three minutes, about 200 000 events, told to the
// recorder as the plant clock tells them. The list keeps the newest
// EventRecorder::kListed and the markers the last hour, so the figure stays
// the same for a longer day.
void BM_DayOfEventsMemory(benchmark::State& state) {
    constexpr std::uint64_t kDaySteps = 1200ULL * 60 * 60 * kStepsPerSecond;
    constexpr std::uint64_t kCycleSteps = 3 * 60 * kStepsPerSecond;
    double megabytes = 0.0;
    std::size_t listed = 0;
    for (auto _ : state) {
        NullGraphics canvas;
        PlantRunner runner(canvas, {});
        ui::PlantClock clock(runner);
        const std::size_t before = ::mallinfo2().uordblks;
        {
            ui::EventRecorder recorder(clock);
            PlantEvent event;
            for (std::uint64_t step = 0; step < kDaySteps; step += kCycleSteps) {
                for (const char* line : {"Ventil V4 \xf6ppnad 12/13/26  14:03:22",
                                         "Ventil V5 \xf6ppnad 12/13/26  14:03:22",
                                         "Ventil V2 st\xe4ngd 12/13/26  14:03:22"}) {
                    event = {.kind = EventKind::backflush,
                             .step = step,
                             .target = "V4",
                             .command = Command{.step = step, .target = "V4"},
                             .log_line = line};
                    emit clock.event_happened(event);
                }
                for (EventKind kind : {EventKind::alarm_raised, EventKind::alarm_cleared}) {
                    event = {.kind = kind,
                             .step = step + 10,
                             .target = "F1-DIRTY",
                             .message = "Filter F1 dirty"};
                    emit clock.event_happened(event);
                }
            }
            megabytes = static_cast<double>(::mallinfo2().uordblks - before) / (1024.0 * 1024.0);
            listed = recorder.events().size() + recorder.markers().size();
        }
    }
    state.counters["MB"] = megabytes;
    state.counters["kept"] = static_cast<double>(listed);
}
BENCHMARK(BM_DayOfEventsMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// One event more in the instructor window's event list, with the list laid
// out and painted as the event loop does it, when the list holds
// state.range(0) events already: at x50 a backflush's commands and the
// alarms' changes come several times a second, and a day's class fills the
// list to EventRecorder::kListed, where each new event also drops the oldest.
void BM_EventInList(benchmark::State& state) {
    ShownWindow w;
    auto* recorder = w.form.findChild<ui::EventRecorder*>();
    PlantEvent event = {.kind = EventKind::backflush,
                        .target = "V4",
                        .command = Command{.target = "V4"},
                        .log_line = "Ventil V4 \xf6ppnad 12/13/26  14:03:22"};
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        emit w.clock->event_happened(event);
    }
    AlarmHistory alarm_history(w.clock->runner());
    ui::InstructorWindow instructor(*w.clock, *recorder, alarm_history,
                                    *w.form.findChild<ui::LessonSession*>(), &w.form);
    instructor.show();
    QApplication::processEvents();
    for (auto _ : state) {
        ++event.step;
        emit w.clock->event_happened(event);
        QApplication::processEvents();
    }
    state.counters["listed"] = static_cast<double>(recorder->events().size());
}
BENCHMARK(BM_EventInList)
    ->Arg(100)
    ->Arg(static_cast<std::int64_t>(ui::EventRecorder::kListed))
    ->Unit(benchmark::kMicrosecond);

// The trainee's alarm panel blinking: two unacknowledged alarms (the
// filter's and a passing V4's) and the event loop run for one blink's
// time. The CPU is the whole process's over that time, idle waiting
// included, so that what the window system's side costs counts too; run it
// under the platform to be measured (QT_QPA_PLATFORM=xcb for a screen).
void BM_AlarmPanelBlink(benchmark::State& state) {
    ShownWindow w(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    const AlarmSet& alarms = w.clock->runner().alarms();
    const auto raised = [&](const char* tag) {
        return alarms.statuses()[alarms.find(tag).value()].state != AlarmState::normal;
    };
    while (!raised("F1-DIRTY")) {
        w.tick();
    }
    if (!w.clock->give(*parse_command("0:fail:V4:leak:0.05")).ok()) {
        state.SkipWithError("the leak was refused");
        return;
    }
    while (!raised("V4-PASSING")) {
        w.tick();
    }
    // The plant stands still: only the panel's blinking runs.
    w.clock->set_running(false);
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec();
    for (auto _ : state) {
        QTimer::singleShot(ui::AlarmPanel::kBlinkMs, &loop, &QEventLoop::quit);
        loop.exec();
    }
}
BENCHMARK(BM_AlarmPanelBlink)
    ->Iterations(40)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);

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

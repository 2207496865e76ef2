// The plant's clock: run and freeze, speed, single steps, reset, restoring a
// snapshot, and the ring of backtrack points.
//
// The window's timer calls tick() every 200 ms. Running at x1, a tick is one
// step drawn on the surface, exactly as the window has always stepped. Other
// speeds change how many steps a tick takes (one every 4 or 2 ticks, or k
// per tick), never the step length, so the plant after n steps is the same
// whatever the speed. Every 30 s of plant time a backtrack point is kept in
// memory, the last 20 of them, and the history keeps the row of every step
// of the last hour of plant time for the trends.
//
// Lifetime: the clock refers to the circuit, which must outlive it; it does
// not own it.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>

#include "PlantHistory.h"
#include "Snapshot.h"

struct Kretsloppsfalt;

namespace Morvika {

// The plant time of `step` steps as minutes and seconds, "m:ss".
QString plant_time_text(std::uint64_t step);

class PlantClock : public QObject {
    Q_OBJECT

  public:
    // A speed: `steps` steps every `ticks` ticks, shown as `label`.
    struct Speed {
        int steps;
        int ticks;
        const char* label;
    };
    static constexpr std::array<Speed, 7> kSpeeds = {{
        {1, 4, "\u00d70.25"},
        {1, 2, "\u00d70.5"},
        {1, 1, "\u00d71"},
        {2, 1, "\u00d72"},
        {5, 1, "\u00d75"},
        {10, 1, "\u00d710"},
        {50, 1, "\u00d750"},
    }};
    static constexpr int kNormalSpeed = 2;
    // A backtrack point every this many steps (30 s), the last kBacktrackCount.
    static constexpr std::uint64_t kBacktrackInterval = 150;
    static constexpr std::size_t kBacktrackCount = 20;

    // Starts running at x1 at step 0; the circuit's state now is its start
    // state, which reset() returns to.
    explicit PlantClock(Kretsloppsfalt& circuit, QObject* parent = nullptr);

    // The timer's tick: the steps this tick is due, if running. True if the
    // plant stepped (and the surface changed).
    bool tick();
    // Freezes the plant and takes exactly one step, drawn.
    void step_once();

    bool running() const { return running_; }
    void set_running(bool running);
    void toggle_running() { set_running(!running_); }

    int speed_index() const { return speed_; }
    void set_speed_index(int index);
    void slower() { set_speed_index(speed_ - 1); }
    void faster() { set_speed_index(speed_ + 1); }
    QString speed_label() const;

    // Steps since the plant's start.
    std::uint64_t step() const { return step_; }

    snapshot::PlantState capture() const;
    // Puts the plant into `state` (its step included), as from a snapshot
    // file: a run of its own, so the history and the backtrack points of the
    // run before are dropped. Writes no log line.
    void restore(const snapshot::PlantState& state) { restore(state, false); }
    // Returns the plant to its start state at step 0. Writes no log line.
    void reset() { restore(start_, true); }

    // The backtrack points, oldest first.
    const std::deque<snapshot::PlantState>& backtrack_points() const { return backtrack_; }
    // Restores the point at `index` of backtrack_points() and freezes; the
    // history and the points after it are dropped.
    void backtrack_to(std::size_t index);

    // The row of every step of the last hour, and of the state restored last.
    const PlantHistory& history() const { return history_; }

  signals:
    // The plant took the steps of a tick, or a single step.
    void stepped();
    // The plant was put into another state: reset, a backtrack (an earlier
    // state of the same run), or a snapshot (`new_run`).
    void restored(bool new_run);
    // Running, speed or the backtrack points changed.
    void controls_changed();

  private:
    // `count` steps; the labels are drawn once, showing the last one.
    void advance(int count);
    // Puts the plant into `state`; keeps the history and the backtrack
    // points before it if `same_run`, otherwise drops them all.
    void restore(const snapshot::PlantState& state, bool same_run);

    Kretsloppsfalt& circuit_;
    const snapshot::PlantState start_;
    bool running_ = true;
    int speed_ = kNormalSpeed;
    int tick_phase_ = 0;  // ticks since the last step at speeds below x1
    std::uint64_t step_ = 0;
    std::deque<snapshot::PlantState> backtrack_;
    PlantHistory history_;
};

}  // namespace Morvika

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The run of the headless simulator: the circuit layout stepped without a
// window, its state printed as CSV.
#pragma once

#include <cstdio>

#include "log/LogSink.h"
#include "model/Snapshot.h"
#include "runner/PlantEvent.h"
#include "sim/SimOptions.h"

namespace sim {

// Builds the circuit layout on a surface that discards everything, puts the
// state `start` into it (none: the plant as built, at step 0) and runs
// options.steps steps of the window's timer interval (dt = 0.2 s), exactly
// the chain walk of the window without the labels. Steps are counted from
// the plant's start, so a run from a snapshot at step 1000 goes on with step
// 1001. Writes the header (step and the plant's columns, see PlantColumns.h),
// the row of the first step, a row after every step that is a multiple of
// options.every and a row after the last step if that was not printed
// already. A row shows the state at the end of its step; the commands of
// that step are given after the row is written, in the order written
// (commands beyond the last step are never given; commands before the first
// step are the caller's to refuse). Numbers are written with 17 significant
// digits in the C format %.17g, so each reads back as the same double;
// F1.autorens as 0 or 1.
//
// If `end` is not null it receives the state after the last step and its
// commands. The commands' log lines go to `log` (none if null), which the
// caller opens and asks afterwards whether it took them. Output is
// buffered in large blocks and flushed at the end. Ok if every write to
// `out` succeeded; otherwise "writing the output failed" and the system's
// reason for the first that failed. The default alarms and the commands
// must be ones the caller has checked (check_start): one the plant refuses
// ends the run at once, with nothing more written, the failure saying which.
//
// If `events` is not null, every event of the run goes to it as a line of
// the event list (see event_line), after the header event_header().
Status run(const Options& options, std::FILE* out, LogSink* log,
           const snapshot::PlantState* start = nullptr, snapshot::PlantState* end = nullptr,
           std::FILE* events = nullptr);

// The event list's header line: "step,kind,target,text" and a newline.
std::string event_header();
// One line of the event list, UTF-8 with a newline: the step, the kind's
// name, the target and the event's text in English (see EventText.h), each
// quoted as CSV quotes a field with a comma, a quote or a line end.
std::string event_line(const PlantEvent& event);

// Writes the event list to a stream: the header when made, then a line for
// each event the runner it listens to tells of. Whether the writes
// succeeded is the stream's to say (ferror) when it is closed.
class EventWriter : public PlantListener {
  public:
    explicit EventWriter(std::FILE* out);
    void plant_event(const PlantEvent& event) override;

  private:
    std::FILE* out_;
};

}  // namespace sim

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A run of the plant kept so that it can be written as a lesson: the
// malfunctions and repairs given become the lesson's timed events, the
// operator's commands its model solution.
//
// RunRecord hears the runner and keeps, for the plant's present run, where it
// started (the plant as built, or the state a snapshot put it into) and every
// command given since, in order: a backtrack or a return to a checkpoint goes
// back to the commands given when the runner kept that state (dropping those
// given at its step after it), a reset or a snapshot starts the record anew.
// The run's alarms are the runner's: only a lesson started changes them, and
// that starts a run. write_lesson() writes the record as a lesson file (with
// toml++'s own writer), its solution beside it and, when the run did not
// start cold, the start snapshot beside both; loading that lesson and
// scheduling its solution brings the plant to the same state at the same
// step, bit for bit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/Status.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/Snapshot.h"
#include "runner/PlantEvent.h"
#include "runner/PlantRunner.h"

namespace lesson {

class RunRecord : public PlantListener {
  public:
    // Attaches to `runner`, which must be at the plant's cold start (as
    // built, step 0) and outlive the record.
    explicit RunRecord(PlantRunner& runner);
    ~RunRecord() override;
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // The state the present run started from; nothing: a cold start.
    const std::optional<snapshot::PlantState>& start() const { return start_; }
    // The commands given in the present run, in order, each with the step
    // after which it was given: operator commands, malfunctions, repairs, and
    // the acknowledgements and shelvings that changed an alarm.
    const std::vector<Command>& commands() const { return commands_; }
    // The alarms of the present run: the runner's.
    const std::vector<AlarmDefinition>& alarms() const { return runner_.alarms().definitions(); }

    void plant_event(const PlantEvent& event) override;
    void plant_restored(std::uint64_t step, bool new_run) override;
    void plant_kept(std::uint64_t step) override;

  private:
    // How many commands had been given when the runner kept a state at
    // `step`, for each of its backtrack points and checkpoints.
    struct Kept {
        std::uint64_t step = 0;
        std::size_t commands = 0;
    };

    PlantRunner& runner_;
    std::optional<snapshot::PlantState> start_;
    std::vector<Command> commands_;
    std::vector<Kept> kept_;
};

// Whether `command` is one a lesson's events give (a malfunction or a
// repair), rather than one of the operator's.
bool is_lesson_command(const Command& command);

// Writes the lesson `path` (NAME.toml) titled `title`, starting from `start`
// (nothing: a cold start) with the alarms `alarms` and ending at `end_step`:
// the [[alarm]]s that make the default alarms into `alarms`; an event for
// each step with malfunctions or repairs among `commands`, which also gives
// the operator's commands of that step up to its last malfunction or repair,
// so that each step's commands act in the order given; the other commands as
// NAME.solution beside it; a check for each of the solution's actions given
// by the end (the cooling flow at the end if there are none); and, if `start`
// is given, the snapshot NAME.morvika beside both, which the lesson starts
// from. Refused, writing nothing, if `end_step` is not after the start (a
// lesson ends after it starts), or if `alarms` are not the default alarms,
// changed or not, followed by others (the only alarms a lesson can have). The
// files are replaced all or none (see replace_files); a failure changes none
// of them and names the file.
Status write_lesson(const std::string& path, const std::string& title,
                    const std::optional<snapshot::PlantState>& start,
                    const std::vector<AlarmDefinition>& alarms,
                    const std::vector<Command>& commands, std::uint64_t end_step);
// write_lesson()'s refusal of a run that has not run since its start (the
// plant time it began at, as text), typed so that the lesson tab words it in
// its language (context "Lesson"); the other refusals are told in words.
extern const ProblemCode kNothingToSave;

}  // namespace lesson

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The alarms' states as a lesson's conditions ask them: "TAG is WORD".
//
// TAG is a tag of the lesson's alarms (Lesson::alarms), WORD one of
//   normal          not in the alarm list (a shelved alarm is normal too)
//   active          raised and not acknowledged
//   acknowledged    raised and acknowledged
//   returned        cleared, not acknowledged yet
//   raised          active or acknowledged: the condition holds
//   unacknowledged  active or returned: waiting for the operator
//   shelved         shelved, whatever it would be otherwise
// read after the step from the runner's AlarmSet, so a condition on an
// alarm acts at the same step at any speed and headless.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "lesson/Condition.h"
#include "model/Alarm.h"

namespace lesson {

class AlarmStates : public StateSource {
  public:
    // Names the alarms of `definitions` for reading a lesson; holds() is
    // then always false. `definitions` must outlive the source.
    explicit AlarmStates(const std::vector<AlarmDefinition>& definitions)
        : definitions_(definitions) {}
    // Names and reads the alarms of `alarms`, which must outlive the source.
    // Ids are the same as those of a source over the same definitions in
    // the same order, which is how a lesson read with one is run with the
    // other.
    explicit AlarmStates(const AlarmSet& alarms)
        : definitions_(alarms.definitions()), alarms_(&alarms) {}

    Result<std::size_t> find_state(std::string_view name, std::string_view word) const override;
    bool holds(std::size_t id) const override;

  private:
    const std::vector<AlarmDefinition>& definitions_;
    const AlarmSet* alarms_ = nullptr;
};

}  // namespace lesson

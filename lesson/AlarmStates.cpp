// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "lesson/AlarmStates.h"

#include <array>
#include <string>

#include "base/QuoteText.h"

namespace lesson {

namespace {

// The enumerators stand in the same order as kWords: find_state stores a word's position there and
// holds casts it back to a Word, so a state added or moved in one must be added or moved in the
// other.
enum class Word { normal, active, acknowledged, returned, raised, unacknowledged, shelved };

constexpr std::array<std::string_view, 7> kWords = {
    "normal", "active", "acknowledged", "returned", "raised", "unacknowledged", "shelved"};

}  // namespace

// Packs both choices into one id, alarm * 7 + word: the third alarm (index 2) with "raised" (4)
// gives 18, which holds takes apart as 18 / 7 = 2 and 18 % 7 = 4.
Result<std::size_t> AlarmStates::find_state(std::string_view name, std::string_view word) const {
    std::size_t alarm = 0;
    // The first alarm with the tag wins if two definitions share it.
    while (alarm < definitions_.size() && definitions_[alarm].tag != name) {
        ++alarm;
    }
    if (alarm == definitions_.size()) {
        return Status::error("no alarm " + quote_text(name) + " among the lesson's alarms");
    }
    for (std::size_t w = 0; w < kWords.size(); ++w) {
        if (kWords[w] == word) {
            return alarm * kWords.size() + w;
        }
    }
    return Status::error("unknown state " + quote_text(word) +
                         ": an alarm is normal, active, acknowledged, returned, raised, "
                         "unacknowledged or shelved");
}

bool AlarmStates::holds(std::size_t id) const {
    // A source built from definitions alone can name states but has no statuses to read.
    if (alarms_ == nullptr) {
        return false;
    }
    // Relies on the statuses standing in the order of the definitions that find_state counted
    // through.
    const AlarmStatus& status = alarms_->statuses()[id / kWords.size()];
    const AlarmState state = status.state;
    switch (static_cast<Word>(id % kWords.size())) {
        case Word::normal:
            return state == AlarmState::normal;
        case Word::active:
            return state == AlarmState::active;
        case Word::acknowledged:
            return state == AlarmState::acknowledged;
        case Word::returned:
            return state == AlarmState::returned;
        case Word::raised:
            return state == AlarmState::active || state == AlarmState::acknowledged;
        case Word::unacknowledged:
            return state == AlarmState::active || state == AlarmState::returned;
        case Word::shelved:
            // Read from the shelving itself, not from the state, with 0 meaning not shelved.
            return status.shelved_until != 0;
    }
    return false;
}

}  // namespace lesson

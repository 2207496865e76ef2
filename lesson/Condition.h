// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Conditions of a lesson: comparisons of the plant's named values combined
// with "and", "or" and parentheses, written as text in the lesson file:
//
//   condition  := alternative { "or" alternative }
//   alternative := term { "and" term }
//   term       := "(" condition ")" | NAME OP NUMBER | NAME "is" WORD
//   OP         := "<" | "<=" | ">" | ">=" | "==" | "!="
//
// NAME is a value of the table of plant values (PlantValues.h), e.g.
// "VX1.flode", or "time", the plant time in seconds from the plant's start
// (a step is 0.2 s, so "time >= 90" holds from step 450 on); NUMBER a
// decimal number such as 0.5, -2 or 1e-3. "and" binds
// tighter than "or"; parentheses nest at most kMaxConditionDepth (32) deep.
// A term "NAME is WORD" asks a StateSource, the seam for states that are
// not plant values: a lesson's alarms (AlarmStates.h), NAME then an alarm's
// tag such as "F1-DIRTY"; without a source it is refused.
//
// A condition is evaluated on the plant's state between two steps, reading
// the values exactly as stored: the same state always gives the same answer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

struct Kretsloppsfalt;

namespace lesson {

// States a condition may ask about that are not plant values. Implemented
// by whatever keeps them (the alarms); a lesson and its run are given the
// same source, which must outlive both.
class StateSource {
  public:
    virtual ~StateSource() = default;
    // An id for "NAME is WORD", or a failure saying what is wrong, e.g.
    // "no alarm 'F1.dp' among the lesson's alarms".
    virtual Result<std::size_t> find_state(std::string_view name, std::string_view word) const = 0;
    // Whether the state `id` (from find_state) holds now.
    virtual bool holds(std::size_t id) const = 0;
};

// How deep parentheses may nest in a condition; deeper is refused.
inline constexpr std::size_t kMaxConditionDepth = 32;

enum class Compare { less, less_equal, greater, greater_equal, equal, not_equal };

// A parsed condition: a tree of terms. Copyable; refers to no plant.
class Condition {
  public:
    // Always holds; the condition of nothing.
    Condition() = default;

    // Whether the condition holds for `circuit`'s values now, the plant
    // standing at `step` (its plant time); `states` must be the source the
    // condition was parsed with (may be null if it asks no state).
    bool holds(const Kretsloppsfalt& circuit, std::uint64_t step, const StateSource* states) const;

    // The text it was parsed from.
    const std::string& text() const { return text_; }

  private:
    friend class ConditionParser;
    enum class Kind { always, compare, time, state, all, any };
    struct Node {
        Kind kind = Kind::always;
        // compare: the value's index in plant_values(); state: the state's id
        std::size_t index = 0;
        Compare op = Compare::equal;
        double number = 0.0;
        std::vector<std::size_t> parts;  // the nodes combined by all and any
    };
    bool holds(std::size_t node, const Kretsloppsfalt& circuit, std::uint64_t step,
               const StateSource* states) const;

    std::vector<Node> nodes_;  // the root is the last node; empty: always
    std::string text_;
};

// Reads a condition. The failure says what is wrong and where, by the
// column of the text counted from 1, e.g. "column 11: unknown value
// 'VX1.flow'"; it does not repeat the text.
Result<Condition> parse_condition(std::string_view text, const StateSource* states);

}  // namespace lesson

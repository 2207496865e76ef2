// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Alarm.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <unordered_map>

#include "base/QuoteText.h"
#include "model/Command.h"
#include "model/ComponentNames.h"
#include "model/Kretslopp.h"
#include "model/PlantValues.h"
#include "model/Steg.h"

namespace {

// Steps of plant time in `seconds`, rounded to the nearest step.
std::uint32_t steps_of(double seconds) {
    return static_cast<std::uint32_t>(std::llround(seconds / steglangd(kTickIntervalMs)));
}

const PlantValue* value_named(std::string_view name) {
    const auto index = find_value(name);
    return index ? &plant_values()[*index] : nullptr;
}

// The condition of a raised alarm has cleared: unacknowledged, it has
// returned; acknowledged, it is normal.
void clear(AlarmStatus& s) {
    if (s.state == AlarmState::active) {
        s.state = AlarmState::returned;
    } else {
        s.state = AlarmState::normal;
        s.since = 0;
    }
}

bool beyond(AlarmSide side, double value, double limit) {
    return side == AlarmSide::high ? value > limit : value < limit;
}

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The rows of one valve: not following its command, passing flow while closed.
void add_valve_alarms(std::vector<AlarmDefinition>& alarms, std::string_view valve) {
    const std::string v(valve);
    alarms.push_back({v + "-DEVIATION",
                      AlarmSource::valve_deviation,
                      v,
                      "",
                      false,
                      AlarmSide::high,
                      0.01,
                      0.0,
                      1.0,
                      {},
                      AlarmPriority::medium,
                      v + " does not follow its command",
                      "The valve's opening stays away from its last command: it may be stuck "
                      "or slow (a fault). The command may be yours or come from the filter's "
                      "automatic backflush, which opens and closes V2, V4 and V5 by itself.",
                      "Compare the valve's opening (vpos) with what it should be and command it "
                      "again. If it still does not move, tell the instructor, and lead the water "
                      "another way if there is one."});
    alarms.push_back({v + "-PASSING",
                      AlarmSource::value,
                      v + ".flode",
                      "",
                      true,
                      AlarmSide::high,
                      0.5,
                      0.2,
                      3.0,
                      {v + ".vpos", AlarmSide::low, 1e-6},
                      AlarmPriority::low,
                      v + " passes flow while closed",
                      "The valve is closed but water still flows through it: it leaks (a "
                      "fault) or does not close fully.",
                      "Check that the valve's opening (vpos) is 0. If water still passes, tell "
                      "the instructor; if the flow must stop, close another valve on the same "
                      "line."});
}

}  // namespace

std::string_view alarm_priority_name(AlarmPriority priority) {
    switch (priority) {
        case AlarmPriority::high:
            return "high";
        case AlarmPriority::medium:
            return "medium";
        case AlarmPriority::low:
            return "low";
    }
    return "?";
}

std::string_view alarm_state_name(AlarmState state) {
    switch (state) {
        case AlarmState::normal:
            return "normal";
        case AlarmState::active:
            return "active";
        case AlarmState::acknowledged:
            return "acknowledged";
        case AlarmState::returned:
            return "returned";
    }
    return "?";
}

std::optional<AlarmState> alarm_state(std::string_view name) {
    for (AlarmState s :
         {AlarmState::normal, AlarmState::active, AlarmState::acknowledged, AlarmState::returned}) {
        if (alarm_state_name(s) == name) {
            return s;
        }
    }
    return std::nullopt;
}

std::vector<AlarmDefinition> default_alarms() {
    using S = AlarmSide;
    using P = AlarmPriority;
    const AlarmGate pump_commanded{"P1.set_speed", S::high, 0.5};
    // The limits follow from a normal run with the pump started: VX1.flode
    // 12.1 to 13.1 (below 9 only in the first 15 s and for single steps at
    // the backflush's switching), N3.tryck up to 30 at the backflush's
    // start, N3 - N4 about 1.6 (above 2.8 for at most 3 s), P1.flode above 2
    // from the fifth second on, F1.vpos from 0.19 (the backflush starts
    // below 0.2) to 1.
    std::vector<AlarmDefinition> alarms = {
        {"VX1-LOWFLOW", AlarmSource::value, "VX1.flode", "", false, S::low, 9.0, 1.0, 20.0,
         pump_commanded, P::high, "Cooling flow through VX1 low",
         "Too little cooling water reaches the heat exchanger VX1: a valve on the main "
         "line (V1, V2 or V3) is closed or closing, the pump runs slowly, or the filter "
         "F1 is dirty.",
         "Check that V1 and V3 are open, and V2 unless the filter is backflushing (V4 then "
         "carries the flow). If the filter's cleanliness is low, let its backflush run or "
         "backflush it by hand."},
        {"P1-NOFLOW", AlarmSource::value, "P1.flode", "", false, S::low, 2.0, 1.0, 10.0,
         pump_commanded, P::high, "P1 commanded to run but gives no flow",
         "The pump has been started but moves almost no water: it has tripped (stopped by "
         "a fault), or the line through it is closed (V1, or V2 and V4 both).",
         "Look at the pump's speed: if it is 0, the pump has stopped; tell the instructor. "
         "Otherwise open the closed valve of the main line."},
        {"N3-HIGH",
         AlarmSource::value,
         "N3.tryck",
         "",
         false,
         S::high,
         40.0,
         5.0,
         2.0,
         {},
         P::high,
         "Pressure after P1 (N3) high",
         "The water after the pump has nowhere to go: a valve after the pump is closed "
         "(V3, or V2 while V4 is closed too).",
         "Open the valve that closes the line, or stop the pump until the line is open "
         "again."},
        {"VX1-DP", AlarmSource::value, "N3.tryck", "N4.tryck", false, S::high, 2.8, 0.4, 10.0,
         pump_commanded, P::medium, "Pressure drop across VX1 high",
         "The pressure falls across the heat exchanger VX1 more than it should: the line "
         "after VX1 is being closed or switched over (as at the start of a backflush), or "
         "more water than usual is pushed through it.",
         "Wait a few seconds: a switch-over passes by itself. If the alarm stays, check the "
         "valves after VX1 (V2, V4 and V3) and open one that was closed by mistake."},
        {"F1-NOFLUSH",
         AlarmSource::value,
         "F1.vpos",
         "",
         false,
         S::low,
         0.18,
         0.05,
         5.0,
         {"F1.autorens", S::low, 0.5},
         P::medium,
         "F1 dirty and no backflush under way",
         "The filter is very dirty (cleanliness below 0.18) and its automatic backflush "
         "has not started: the automatic backflush may be out of order.",
         "Backflush the filter by hand: open V4 and V5, then close V2. Once its cleanliness "
         "is back near 1, open V2 and close V4 and V5."},
        {"F1-DIRTY",
         AlarmSource::value,
         "F1.vpos",
         "",
         false,
         S::low,
         0.5,
         0.05,
         0.0,
         {},
         P::low,
         "F1 dirty: backflush due",
         "The filter's cleanliness is below 0.5: the water running through the filter "
         "slowly dirties it. This is normal; the warning \"Rensa\" blinks at the same time.",
         "Nothing yet: below 0.2 the filter backflushes itself (V4 and V5 open and V2 "
         "closes for about half a minute). Acknowledge the alarm and watch that the "
         "backflush starts."},
    };
    for (std::string_view valve : kValveNames) {
        add_valve_alarms(alarms, valve);
    }
    return alarms;
}

bool valid_alarm_tag(std::string_view tag) {
    if (tag.empty() || tag.size() > 32 || tag == "all") {
        return false;
    }
    return std::all_of(tag.begin(), tag.end(), [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '_' || c == '.';
    });
}

bool names_known_alarm(const Command& command, const std::vector<AlarmDefinition>& alarms) {
    if (command.action != Action::ack && command.action != Action::shelve) {
        return true;
    }
    if (command.action == Action::ack && command.target == "all") {
        return true;
    }
    return std::any_of(alarms.begin(), alarms.end(),
                       [&](const AlarmDefinition& a) { return a.tag == command.target; });
}

Status check_alarm(const AlarmDefinition& d) {
    const std::string where = "alarm " + quote_text(d.tag) + ": ";
    if (!valid_alarm_tag(d.tag)) {
        return Status::error(where +
                             "a tag is 1 to 32 letters, digits, '-', '_' or '.', and not 'all'");
    }
    if (d.source == AlarmSource::valve_deviation) {
        if (!is_one_of(kValveNames, d.value)) {
            return Status::error(where + "unknown valve " + quote_text(d.value) +
                                 ", expected V1 to V5");
        }
    } else if (value_named(d.value) == nullptr) {
        return Status::error(where + "unknown value " + quote_text(d.value));
    }
    if (!d.minus.empty() && value_named(d.minus) == nullptr) {
        return Status::error(where + "unknown value " + quote_text(d.minus));
    }
    if (!d.gate.value.empty() && value_named(d.gate.value) == nullptr) {
        return Status::error(where + "unknown gate value " + quote_text(d.gate.value));
    }
    if (!std::isfinite(d.limit) || !std::isfinite(d.gate.limit)) {
        return Status::error(where + "a limit is not a finite number");
    }
    if (!(d.deadband >= 0.0 && std::isfinite(d.deadband))) {
        return Status::error(where + "the deadband must be 0 or more");
    }
    if (!(d.on_delay >= 0.0 && d.on_delay <= 3600.0)) {
        return Status::error(where + "the on-delay must be 0 to 3600 seconds");
    }
    return Status();
}

Status AlarmSet::set_definitions(std::vector<AlarmDefinition> definitions,
                                 const Kretsloppsfalt& circuit) {
    std::vector<Bound> bound;
    std::unordered_map<std::string, std::size_t> index;
    for (std::size_t i = 0; i < definitions.size(); ++i) {
        const AlarmDefinition& d = definitions[i];
        if (Status status = check_alarm(d); !status.ok()) {
            return status;
        }
        if (!index.emplace(d.tag, i).second) {
            return Status::error("alarm " + quote_text(d.tag) + " is defined twice");
        }
        Bound b;
        const auto at = [&](std::string_view name, const void*& address, bool& flag,
                            Settled& when_settled) {
            const PlantValue* value = value_named(name);
            address = value->address(circuit);
            flag = value->flag;
            when_settled = value->settled;
        };
        if (d.source == AlarmSource::valve_deviation) {
            bool flag = false;
            const void* address = nullptr;
            Settled gt_settled = nullptr;
            at(d.value + ".vpos", b.value, b.value_flag, b.value_settled);
            at(d.value + ".set_vpos", address, flag, b.set_vpos_settled);
            b.set_vpos = static_cast<const double*>(address);
            at(d.value + ".gt", address, flag, gt_settled);
            b.gt = static_cast<const double*>(address);
        } else {
            at(d.value, b.value, b.value_flag, b.value_settled);
        }
        if (!d.minus.empty()) {
            at(d.minus, b.minus, b.minus_flag, b.minus_settled);
        }
        if (!d.gate.value.empty()) {
            at(d.gate.value, b.gate, b.gate_flag, b.gate_settled);
        }
        b.delay_steps = steps_of(d.on_delay) + 1;
        bound.push_back(b);
    }
    circuit_ = &circuit;
    definitions_ = std::move(definitions);
    index_ = std::move(index);
    bound_ = std::move(bound);
    statuses_.assign(definitions_.size(), AlarmStatus{});
    watches_.assign(definitions_.size(), Watch{});
    exact_.assign(definitions_.size(), 0);
    modes_.assign(definitions_.size(), Mode::watched);
    staged_.resize(definitions_.size());
    busy_.assign((definitions_.size() + 63) / 64, 0);
    shelved_.assign(busy_.size(), 0);
    hits_.assign(busy_.size(), 0);
    shared_.assign(busy_.size(), 0);
    counting_.assign(busy_.size(), 0);
    counted_.assign(definitions_.size(), 0);
    parked_.assign(definitions_.size(), 0);
    unsettled_.assign(busy_.size(), 0);
    settle_due_ = true;
    settle_all_ = true;
    settle_from_ = ~std::uint64_t{0};
    counting_count_ = 0;
    busy_count_ = 0;
    shelved_count_ = 0;
    stale_ = true;
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        note_status(i);
    }
    note_due_from();
    stale_ = true;
    list_stale();
    return Status();
}

std::optional<std::size_t> AlarmSet::find(std::string_view tag) const {
    const auto found = index_.find(std::string(tag));
    if (found == index_.end()) {
        return std::nullopt;
    }
    return found->second;
}

void AlarmSet::raise_if_held(std::size_t i, std::uint32_t delay, std::uint64_t step,
                             std::vector<AlarmChange>& changes) {
    AlarmStatus& s = statuses_[i];
    if (++s.held >= delay) {
        s.state = AlarmState::active;
        s.held = 0;
        s.since = step;
        changes.push_back({AlarmChangeKind::raised, i});
    }
}

// A watched alarm changes in evaluate_one() only when both tests of its
// watch hold:
//   normal or returned: once its condition holds, which needs the value
//     beyond the limit (a magnitude |x| > L is x < -L or x > L, exactly, as
//     negating and std::fabs are exact; |x| < L is let through as any
//     number) and a gate on a double open; a gate on a bool is left to
//     evaluate_one(), the watch then holding more often than needed but
//     never less;
//   raised, a plain value without a gate: once the value is back inside the
//     limit by the deadband (the same `back` as evaluate_one() works out).
// The others (raised with a gate, a magnitude or as a valve's deviation,
// or reading a bool as the value or the minus) are busy and evaluated in
// full every step. An alarm's watch follows from whether it is raised
// alone, so that the on-delay's count starting and ending changes only its
// mode.
//
// The watch of an alarm not raised is exact, both tests holding just when
// its condition does, unless its gate is a bool or it is a magnitude below
// its limit (let through as any number). While such an alarm counts its
// on-delay, the count goes on by itself as long as both tests hold; any
// other alarm counting is busy.
void AlarmSet::note_status(std::size_t i) {
    const AlarmDefinition& d = definitions_[i];
    const Bound& b = bound_[i];
    const AlarmStatus& s = statuses_[i];
    const Test always{};
    const bool raised = s.state == AlarmState::active || s.state == AlarmState::acknowledged;
    const bool deviation = d.source == AlarmSource::valve_deviation;
    const bool watched = !b.value_flag && !b.minus_flag &&
                         !(raised && (deviation || d.magnitude || b.gate != nullptr));
    Watch watch{{always, always}};
    if (watched) {
        Test value{deviation ? b.set_vpos : static_cast<const double*>(b.value),
                   static_cast<const double*>(deviation ? b.value : b.minus),
                   kInfinity,
                   -kInfinity,
                   deviation ? b.set_vpos_settled : b.value_settled,
                   deviation ? b.value_settled : b.minus_settled};
        if (!raised) {
            Test gate = always;
            if (b.gate != nullptr && !b.gate_flag) {
                const bool high = d.gate.side == AlarmSide::high;
                gate = {static_cast<const double*>(b.gate),
                        nullptr,
                        high ? -kInfinity : d.gate.limit,
                        high ? d.gate.limit : kInfinity,
                        b.gate_settled,
                        nullptr};
            }
            if (deviation || d.magnitude) {
                if (deviation || d.side == AlarmSide::high) {
                    value.lo = -d.limit;
                    value.hi = d.limit;
                }
            } else if (d.side == AlarmSide::high) {
                value.lo = -kInfinity;
                value.hi = d.limit;
            } else {
                value.lo = d.limit;
                value.hi = kInfinity;
            }
            watch.tests = {value, gate};
        } else if (d.side == AlarmSide::high) {
            value.lo = d.limit - d.deadband;
            value.hi = kInfinity;
            watch.tests = {value, always};
        } else {
            value.lo = -kInfinity;
            value.hi = d.limit + d.deadband;
            watch.tests = {value, always};
        }
    }
    exact_[i] = watched && !raised && !(b.gate != nullptr && b.gate_flag) &&
                !(!deviation && d.magnitude && d.side == AlarmSide::low);
    // A watch whose tests have changed places stays so. A new one is
    // parked only once settle() finds it may be.
    Watch& kept = watches_[i];
    if (kept != watch && kept != Watch{{watch.tests[1], watch.tests[0]}}) {
        kept = watch;
        stale_ = true;
        parked_[i] = 0;
        if (parkable(watch.tests[0])) {
            mark(unsettled_, i);
            settle_due_ = true;
            due_from_ = 0;
        }
    }
    note_mode(i);
}

AlarmSet::Mode AlarmSet::mode_of(std::size_t i) const {
    const AlarmStatus& s = statuses_[i];
    if (s.shelved_until != 0) {
        return Mode::shelved;
    }
    // An alarm without a watch has an always-true test first.
    if (watches_[i].tests[0].a == nullptr) {
        return Mode::busy;
    }
    if (s.held != 0 && exact_[i] == 0) {
        return Mode::busy;
    }
    return Mode::watched;
}

void AlarmSet::note_counting(std::size_t i) {
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    const bool counting = modes_[i] == Mode::watched && statuses_[i].held != 0;
    if (counting != ((counting_[i / 64] & bit) != 0)) {
        counting_[i / 64] ^= bit;
        counting_count_ = counting ? counting_count_ + 1 : counting_count_ - 1;
    }
}

void AlarmSet::end_lapsed_counts_now() const {
    for (std::size_t word = 0; word < counting_.size(); ++word) {
        for (std::uint64_t bits = counting_[word]; bits != 0; bits &= bits - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            const std::size_t i = word * 64 + bit;
            if (counted_[i] != step_) {
                statuses_[i].held = 0;
                counting_[word] &= ~(std::uint64_t{1} << bit);
                --counting_count_;
            }
        }
    }
}

void AlarmSet::note_mode(std::size_t i) {
    const Mode mode = mode_of(i);
    const Mode was = modes_[i];
    if (mode == was) {
        note_counting(i);
        if (mode == Mode::shelved) {
            note_due_from();  // shelved again, to another step
        }
        return;
    }
    const std::uint64_t bit = std::uint64_t{1} << (i % 64);
    // Only watched alarms have probes.
    if (was == Mode::watched || mode == Mode::watched) {
        stale_ = true;
    }
    switch (was) {
        case Mode::watched:
            break;
        case Mode::busy:
            busy_[i / 64] &= ~bit;
            --busy_count_;
            break;
        case Mode::shelved:
            shelved_[i / 64] &= ~bit;
            --shelved_count_;
            break;
    }
    switch (mode) {
        case Mode::watched:
            break;
        case Mode::busy:
            busy_[i / 64] |= bit;
            ++busy_count_;
            break;
        case Mode::shelved:
            shelved_[i / 64] |= bit;
            ++shelved_count_;
            break;
    }
    modes_[i] = mode;
    note_counting(i);
    note_due_from();
}

void AlarmSet::note_due_from() {
    shelved_due_ = ~std::uint64_t{0};
    if (shelved_count_ != 0) {
        for (std::size_t i = 0; i < modes_.size(); ++i) {
            if (modes_[i] == Mode::shelved) {
                shelved_due_ = std::min(shelved_due_, statuses_[i].shelved_until);
            }
        }
    }
    due_from_ = busy_count_ != 0 || settle_due_ ? 0 : std::min(shelved_due_, settle_from_);
}

void AlarmSet::park_swapped(std::size_t i, std::uint64_t step) {
    const Test& t = watches_[i].tests[0];
    if (!parkable(t)) {
        return;
    }
    if (settled(t)) {
        parked_[i] = 1;
    } else {
        mark(unsettled_, i);
        settle_from_ = std::min(settle_from_, step + kSettleSteps);
    }
}

[[gnu::always_inline]] inline void AlarmSet::settle_one(std::size_t i, std::uint64_t step) {
    const Test& t = watches_[i].tests[0];
    const bool was_parked = parked_[i] != 0;
    const bool on_settled = parkable(t);
    const bool still = on_settled && settled(t);
    const bool holding = holds(t);
    const bool park = still && !holding;
    if (park != was_parked) {
        parked_[i] = park ? 1 : 0;
        stale_ = true;
    }
    if (on_settled && !still) {
        mark(unsettled_, i);
        settle_from_ = std::min(settle_from_, step + kSettleSteps);
    }
    if (was_parked && holding && modes_[i] == Mode::watched) {
        // Not looked at this step: its probe would have held.
        mark(hits_, i);
    }
}

void AlarmSet::settle(std::uint64_t step) {
    settle_due_ = false;
    settle_from_ = ~std::uint64_t{0};
    if (settle_all_) {
        settle_all_ = false;
        std::fill(unsettled_.begin(), unsettled_.end(), 0);
        for (std::size_t i = 0; i < watches_.size(); ++i) {
            settle_one(i, step);
        }
        return;
    }
    for (std::size_t word = 0; word < unsettled_.size(); ++word) {
        const std::uint64_t bits = unsettled_[word];
        unsettled_[word] = 0;
        for (std::uint64_t left = bits; left != 0; left &= left - 1) {
            settle_one(word * 64 + static_cast<std::size_t>(std::countr_zero(left)), step);
        }
    }
}

[[gnu::always_inline]] inline bool AlarmSet::counts_on(std::size_t i) const {
    if (exact_[i] == 0) {
        return false;
    }
    const Bound& b = bound_[i];
    std::uint32_t delay = b.delay_steps;
    if (b.gt != nullptr) {
        if (!b.stroke_known || b.stroke_gt_bits != std::bit_cast<std::uint64_t>(*b.gt)) {
            return false;
        }
        delay += b.stroke_steps;
    }
    return statuses_[i].held + 1 < delay;
}

[[gnu::always_inline]] inline bool AlarmSet::count_goes_on(std::size_t i, std::uint64_t step) {
    if (!holds(watches_[i].tests[1])) {
        return false;
    }
    AlarmStatus& s = statuses_[i];
    if (s.held != 0 && counted_[i] + 1 != step) {
        s.held = 0;  // a count that lapsed
    }
    if (!counts_on(i)) {
        return false;
    }
    if (s.held++ == 0) {
        mark(counting_, i);
        ++counting_count_;
    }
    counted_[i] = step;
    return true;
}

void AlarmSet::probe_held(const Probe* probe, std::uint64_t step) {
    const ProbeAlarms& alarms = probe_alarms_[static_cast<std::size_t>(probe - probes_.data())];
    // A probe of one alarm holds only when its first test does.
    if ((alarms.bits & (alarms.bits - 1)) == 0 &&
        count_goes_on(alarms.word * 64 + static_cast<std::size_t>(std::countr_zero(alarms.bits)),
                      step)) {
        return;
    }
    hits_[alarms.word] |= alarms.bits;
    due_from_ = 0;
}

void AlarmSet::list_probes() {
    // The probes in alarm order, a plain value's tests in one word of alarms
    // sharing one; then placed by kind. No allocation once the vectors have
    // grown to the set's size.
    std::size_t staged = 0;
    std::array<std::size_t, kProbeKinds + 1> next{};
    for (std::size_t word = 0; word < shared_.size(); ++word) {
        shared_[word] = 0;
        const std::size_t word_start = staged;
        const std::size_t word_end = std::min(watches_.size(), (word + 1) * 64);
        for (std::size_t i = word * 64; i < word_end; ++i) {
            const Test& t = watches_[i].tests[0];
            // An alarm without a watch is busy: evaluated every step.
            if (modes_[i] != Mode::watched || parked_[i] != 0 || t.a == nullptr) {
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << (i % 64);
            Staged* same = nullptr;
            if (t.b == nullptr) {
                for (std::size_t k = word_start; k < staged; ++k) {
                    if (staged_[k].probe.a == t.a && staged_[k].probe.b == nullptr) {
                        same = &staged_[k];
                        break;
                    }
                }
            }
            if (same == nullptr) {
                staged_[staged++] = {Probe{t.a, t.b, t.lo, t.hi}, ProbeAlarms{word, bit},
                                     Kind::outside};
                continue;
            }
            same->probe.lo = std::max(same->probe.lo, t.lo);
            same->probe.hi = std::min(same->probe.hi, t.hi);
            shared_[word] |= same->alarms.bits | bit;
            same->alarms.bits |= bit;
        }
    }
    for (std::size_t k = 0; k < staged; ++k) {
        Staged& probe = staged_[k];
        const Probe& p = probe.probe;
        probe.kind = p.b != nullptr       ? Kind::outside
                     : p.lo == -kInfinity ? Kind::above
                     : p.hi == kInfinity  ? Kind::below
                                          : Kind::outside;
        if (probe.kind == Kind::outside && p.b == nullptr) {
            probe.probe.b = &kZero;
        }
        ++next[static_cast<std::size_t>(probe.kind) + 1];
    }
    for (std::size_t k = 1; k <= kProbeKinds; ++k) {
        next[k] += next[k - 1];
    }
    probes_.resize(staged);
    probe_alarms_.resize(staged);
    for (std::size_t k = 0; k < kProbeKinds; ++k) {
        kind_ends_[k] = probes_.data() + next[k + 1];
    }
    for (std::size_t k = 0; k < staged; ++k) {
        const std::size_t at = next[static_cast<std::size_t>(staged_[k].kind)]++;
        probes_[at] = staged_[k].probe;
        probe_alarms_[at] = staged_[k].alarms;
    }
    stale_ = false;
}

// Most alarms, most steps, are quiet: evaluate_one() would leave them as
// they are, and evaluate() finds no first test holding, none busy and no
// shelving ending. Here the others: every busy alarm, every shelved one
// once a shelving ends, and every one whose watch holds but whose count
// does not only go on. A counting alarm whose first test did not hold is
// not looked at: its watch is exact, so its condition did not hold, and
// its count, which did not go on, is taken as ended (end_lapsed_counts()).
// An alarm left out would not have changed, or only its count; one let in
// is evaluated in full.
void AlarmSet::evaluate_due(std::uint64_t step, std::vector<AlarmChange>& changes) {
    if (settle_due_ || step >= settle_from_) {
        settle(step);
    }
    const std::uint64_t shelved = step >= shelved_due_ ? ~std::uint64_t{0} : 0;
    for (std::size_t word = 0; word < busy_.size(); ++word) {
        std::uint64_t due = busy_[word] | (shelved_[word] & shelved);
        std::uint64_t hits = hits_[word];
        hits_[word] = 0;
        if (hits == 0 && due == 0) {
            continue;
        }
        // A shared probe holds when any of its tests does.
        for (std::uint64_t bits = hits & shared_[word]; bits != 0; bits &= bits - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            if (!holds(watches_[word * 64 + bit].tests[0])) {
                hits &= ~(std::uint64_t{1} << bit);
            }
        }
        for (std::uint64_t bits = hits; bits != 0; bits &= bits - 1) {
            const auto bit = static_cast<std::size_t>(std::countr_zero(bits));
            const std::size_t i = word * 64 + bit;
            // The first test held.
            Watch& w = watches_[i];
            AlarmStatus& s = statuses_[i];
            if (count_goes_on(i, step)) {
                continue;
            }
            if (holds(w.tests[1])) {
                due |= std::uint64_t{1} << bit;
            } else {
                // The test that failed is looked at first from now on, and
                // may be parked. The alarm's condition does not hold.
                if (s.held != 0) {
                    s.held = 0;
                    note_counting(i);
                }
                std::swap(w.tests[0], w.tests[1]);
                stale_ = true;
                park_swapped(i, step);
            }
        }
        // In index order, as the changes are listed.
        for (; due != 0; due &= due - 1) {
            const std::size_t i = word * 64 + static_cast<std::size_t>(std::countr_zero(due));
            const AlarmStatus before = statuses_[i];
            evaluate_one(i, step, changes);
            // Only a change of state or shelving changes the watch; the
            // on-delay's count only the alarm's mode.
            const AlarmStatus& after = statuses_[i];
            counted_[i] = step;
            if (after.state != before.state || after.shelved_until != before.shelved_until) {
                note_status(i);
            } else {
                note_mode(i);
            }
        }
    }
    note_due_from();
    list_stale();
}

void AlarmSet::evaluate_one(std::size_t i, std::uint64_t step, std::vector<AlarmChange>& changes) {
    AlarmStatus& s = statuses_[i];
    if (s.shelved_until != 0) {
        if (step < s.shelved_until) {
            return;
        }
        s.shelved_until = 0;
        changes.push_back({AlarmChangeKind::unshelved, i});
    }
    const AlarmDefinition& d = definitions_[i];
    Bound& b = bound_[i];
    const bool raised = s.state == AlarmState::active || s.state == AlarmState::acknowledged;
    bool gate = true;
    if (b.gate != nullptr) {
        gate = beyond(d.gate.side, read_value(b.gate, b.gate_flag), d.gate.limit);
    }
    if (d.source == AlarmSource::valve_deviation) {
        const double deviation = std::fabs(*b.set_vpos - read_value(b.value, false));
        const bool away = gate && deviation > d.limit;
        if (raised) {
            if (!away) {
                clear(s);
                changes.push_back({AlarmChangeKind::cleared, i});
            }
        } else if (away) {
            // A healthy valve crosses its whole range in 1 / gt seconds: the
            // division is done again only when the constant has changed.
            const std::uint64_t gt_bits = std::bit_cast<std::uint64_t>(*b.gt);
            if (!b.stroke_known || b.stroke_gt_bits != gt_bits) {
                const double stroke = std::ceil(1.0 / (*b.gt * steglangd(kTickIntervalMs)));
                b.stroke_steps = static_cast<std::uint32_t>(stroke);
                b.stroke_gt_bits = gt_bits;
                b.stroke_known = true;
            }
            raise_if_held(i, b.delay_steps + b.stroke_steps, step, changes);
        } else {
            s.held = 0;
        }
        return;
    }
    double value = read_value(b.value, b.value_flag);
    if (b.minus != nullptr) {
        value -= read_value(b.minus, b.minus_flag);
    }
    if (d.magnitude) {
        value = std::fabs(value);
    }
    if (raised) {
        // Clears once back inside the limit by the deadband, or the gate closed.
        const double back = d.side == AlarmSide::high ? d.limit - d.deadband : d.limit + d.deadband;
        const bool inside = d.side == AlarmSide::high ? value < back : value > back;
        if (!gate || inside) {
            clear(s);
            changes.push_back({AlarmChangeKind::cleared, i});
        }
    } else if (gate && beyond(d.side, value, d.limit)) {
        raise_if_held(i, b.delay_steps, step, changes);
    } else {
        s.held = 0;
    }
}

void AlarmSet::acknowledge(std::string_view tag, std::vector<AlarmChange>& changes) {
    for (std::size_t i = 0; i < definitions_.size(); ++i) {
        if (tag != "all" && definitions_[i].tag != tag) {
            continue;
        }
        AlarmStatus& s = statuses_[i];
        if (s.state == AlarmState::active) {
            s.state = AlarmState::acknowledged;
        } else if (s.state == AlarmState::returned) {
            s.state = AlarmState::normal;
            s.since = 0;
        } else {
            continue;
        }
        note_status(i);
        changes.push_back({AlarmChangeKind::acknowledged, i});
    }
    list_stale();
}

void AlarmSet::shelve(std::string_view tag, std::uint64_t step, std::uint64_t steps,
                      std::vector<AlarmChange>& changes) {
    const auto i = find(tag);
    if (!i) {
        return;
    }
    AlarmStatus& s = statuses_[*i];
    if (steps == 0) {
        if (s.shelved_until != 0) {
            s.shelved_until = 0;
            note_status(*i);
            changes.push_back({AlarmChangeKind::unshelved, *i});
            list_stale();
        }
        return;
    }
    s.state = AlarmState::normal;
    s.held = 0;
    s.since = 0;
    s.shelved_until = step + steps;
    note_status(*i);
    changes.push_back({AlarmChangeKind::shelved, *i});
    list_stale();
}

std::vector<AlarmRecord> AlarmSet::records() const {
    end_lapsed_counts();
    std::vector<AlarmRecord> records;
    for (std::size_t i = 0; i < statuses_.size(); ++i) {
        if (!statuses_[i].at_rest()) {
            records.push_back({definitions_[i].tag, statuses_[i]});
        }
    }
    return records;
}

void AlarmSet::restore(const std::vector<AlarmRecord>& records, std::uint64_t step) {
    statuses_.assign(definitions_.size(), AlarmStatus{});
    // Each count as it went on at `step`.
    step_ = step;
    counted_.assign(definitions_.size(), step);
    for (const AlarmRecord& record : records) {
        if (const auto i = find(record.tag)) {
            statuses_[*i] = record.status;
        }
    }
    // The plant's values were put in with the statuses: nothing is parked
    // until the next look.
    parked_.assign(definitions_.size(), 0);
    stale_ = true;
    for (std::size_t i = 0; i < statuses_.size(); ++i) {
        note_status(i);
    }
    acted();
    list_stale();
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Alarms: the plant tells when it leaves its normal state.
//
// An alarm is a row of data (AlarmDefinition): its tag, what it watches, a
// limit with a deadband, an on-delay in plant seconds, a priority and a
// message. It watches either a value of the table of plant values (see
// PlantValues.h), optionally less another value and optionally as a
// magnitude, or a condition the plant code states (a valve not following
// its command beyond its travel time). A gate, also a value of the table,
// says when the alarm applies at all (e.g. only while the pump is commanded
// to run). default_alarms() is the set for this plant; lessons may add rows
// or change them.
//
// AlarmSet evaluates a set after every step, deterministically: the
// condition and the counters depend only on the plant's values and the step
// count, so a run replays its alarms exactly at every speed and headless.
//
// States (AlarmState):
//   normal        not in the list
//   active        the condition holds; not acknowledged
//   acknowledged  the condition holds; acknowledged
//   returned      the condition has cleared; not acknowledged yet (it
//                 leaves the list, becoming normal, once acknowledged)
// A shelved alarm is normal and not evaluated until its shelving ends, when
// it starts anew (with its on-delay) from normal.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "base/Status.h"

struct Command;
struct Kretsloppsfalt;

enum class AlarmPriority { high, medium, low };
enum class AlarmSide { high, low };  // alarm above a high limit, below a low one
enum class AlarmSource {
    value,            // a value of the table (less `minus`, as a magnitude)
    valve_deviation,  // a valve's opening away from its command
};
enum class AlarmState { normal, active, acknowledged, returned };

// The names in files and commands: "high", "medium", "low"; "normal",
// "active", "acknowledged", "returned".
std::string_view alarm_priority_name(AlarmPriority priority);
std::string_view alarm_state_name(AlarmState state);
std::optional<AlarmState> alarm_state(std::string_view name);

// The condition applies only while `value` is on `side` of `limit`
// (strictly); an empty `value` applies always.
struct AlarmGate {
    std::string value;
    AlarmSide side = AlarmSide::high;
    double limit = 0.0;
};

struct AlarmDefinition {
    std::string tag;  // names its element, e.g. "F1-DIRTY"; letters, digits, '-', '_', '.'
    AlarmSource source = AlarmSource::value;
    // For `value`: the name of a value of the table, e.g. "VX1.flode"; for
    // `valve_deviation`: the valve, "V1" to "V5".
    std::string value;
    std::string minus;       // a value subtracted from `value`, or empty
    bool magnitude = false;  // compare |value - minus|
    AlarmSide side = AlarmSide::high;
    // For `valve_deviation`: the deviation |command - opening| that counts
    // as away from the command.
    double limit = 0.0;
    // A raised alarm clears only once the value is this far back inside the
    // limit, so that a value wavering about the limit does not chatter.
    double deadband = 0.0;
    // Plant seconds the condition must hold before the alarm is raised. For
    // `valve_deviation` it counts from the end of the valve's full travel
    // time at its constant (1 / gt seconds), which a healthy valve needs.
    double on_delay = 0.0;
    AlarmGate gate;
    AlarmPriority priority = AlarmPriority::medium;
    std::string message;  // English; what the values show
    // For the trainee, in English: what usually causes it, and what the
    // operator should do about it. Either may be empty.
    std::string cause;
    std::string action;
};

// The default alarms of this plant, chosen from its normal behaviour: a
// plant running normally with the pump started raises none but F1-DIRTY.
std::vector<AlarmDefinition> default_alarms();

// Whether a tag is well formed: 1 to 32 letters, digits, '-', '_' or '.'.
bool valid_alarm_tag(std::string_view tag);

// Whether `command` names an alarm of `alarms`, as an ack or a shelve of a
// tag must to be given. Every other command names none and passes, and so
// does ack:all, which acts on whatever alarms there are.
bool names_known_alarm(const Command& command, const std::vector<AlarmDefinition>& alarms);

// Whether `definition` can be evaluated: a good tag, known values, limits
// that are finite numbers, a deadband and an on-delay of 0 or more. The
// failure names the tag and the problem.
Status check_alarm(const AlarmDefinition& definition);

// What evaluation, acknowledgement and shelving keep of one alarm.
struct AlarmStatus {
    AlarmState state = AlarmState::normal;
    // Steps the condition has held so far while not raised (the on-delay's
    // count).
    std::uint32_t held = 0;
    std::uint64_t since = 0;          // the step after which it was last raised; 0 when normal
    std::uint64_t shelved_until = 0;  // the step its shelving ends at; 0 if not shelved

    bool at_rest() const { return state == AlarmState::normal && held == 0 && shelved_until == 0; }
    friend bool operator==(const AlarmStatus&, const AlarmStatus&) = default;
};

// An alarm's status by tag, as a snapshot keeps it.
struct AlarmRecord {
    std::string tag;
    AlarmStatus status;
    friend bool operator==(const AlarmRecord&, const AlarmRecord&) = default;
};

enum class AlarmChangeKind { raised, cleared, acknowledged, shelved, unshelved };

struct AlarmChange {
    AlarmChangeKind kind;
    std::size_t index;  // in definitions()
};

// The alarms of one plant. Lifetime: bound to a circuit by
// set_definitions(), whose components must outlive the set or the next
// binding. Not copyable: it holds addresses into the circuit.
class AlarmSet {
  public:
    AlarmSet() = default;
    AlarmSet(const AlarmSet&) = delete;
    AlarmSet& operator=(const AlarmSet&) = delete;

    // Replaces the definitions, each checked (the first refused is named,
    // and nothing changes); every alarm starts normal.
    Status set_definitions(std::vector<AlarmDefinition> definitions, const Kretsloppsfalt& circuit);

    bool empty() const { return definitions_.empty(); }
    const std::vector<AlarmDefinition>& definitions() const { return definitions_; }
    const std::vector<AlarmStatus>& statuses() const {
        end_lapsed_counts();
        return statuses_;
    }
    std::optional<std::size_t> find(std::string_view tag) const;

    // Evaluates every alarm after step `step`; appends its changes, and
    // returns false when it can have appended none. Inline: it runs after
    // every step, and most steps it only finds that no alarm can change, a
    // comparison for each whose values may have moved (see Watch below).
    [[gnu::always_inline]] bool evaluate(std::uint64_t step, std::vector<AlarmChange>& changes) {
        step_ = step;
        const auto& at = kind_ends_;
        scan<Kind::above>(probes_.data(), at[0], step);
        scan<Kind::below>(at[0], at[1], step);
        scan<Kind::outside>(at[1], at[2], step);
        if (step >= due_from_) [[unlikely]] {
            evaluate_due(step, changes);
            return true;
        }
        return false;
    }
    // Tells the set that the plant was changed other than by a step: a
    // command, the filter's backflush, a stored state put in. Whoever does
    // so calls it before the next evaluate(), which then looks at every
    // watch anew; a watch on settled values (see PlantValue::settled) is
    // otherwise left out until then.
    void acted() {
        settle_due_ = true;
        settle_all_ = true;
        due_from_ = 0;
    }
    // Acknowledges the alarm `tag`, or every one for "all": an active alarm
    // becomes acknowledged, a returned one normal. Others do not change.
    void acknowledge(std::string_view tag, std::vector<AlarmChange>& changes);
    // Shelves `tag` for `steps` steps from `step` (or ends a shelving early
    // with 0 steps): it becomes normal and is not evaluated until step +
    // steps.
    void shelve(std::string_view tag, std::uint64_t step, std::uint64_t steps,
                std::vector<AlarmChange>& changes);

    // The statuses not at rest, in definition order.
    std::vector<AlarmRecord> records() const;
    // Every alarm normal, then `records` put in by tag, as they were after
    // step `step`; a tag the set does not have is left out.
    void restore(const std::vector<AlarmRecord>& records, std::uint64_t step);

  private:
    // One definition resolved for evaluation: addresses into the circuit.
    // Whether a value is settled (PlantValue::settled; null: never).
    using Settled = bool (*)(const Kretsloppsfalt& circuit);
    struct Bound {
        const void* value = nullptr;
        const void* minus = nullptr;
        const void* gate = nullptr;
        const double* set_vpos = nullptr;  // valve_deviation: the command
        const double* gt = nullptr;        // valve_deviation: the travel constant
        Settled value_settled = nullptr;
        Settled minus_settled = nullptr;
        Settled gate_settled = nullptr;
        Settled set_vpos_settled = nullptr;
        bool value_flag = false;
        bool minus_flag = false;
        bool gate_flag = false;
        std::uint32_t delay_steps = 1;  // steps the condition must hold
        // valve_deviation: the steps of a full stroke, worked out for the
        // travel constant whose bits are `stroke_gt_bits` and kept while the
        // constant keeps those bits (a command may change it at any step).
        bool stroke_known = false;
        std::uint64_t stroke_gt_bits = 0;
        std::uint32_t stroke_steps = 0;
    };
    // One comparison of a watch: whether `*a`, less `*b` if `b` is not null,
    // lies outside [lo, hi], i.e. is below lo or above hi (never for NaN).
    // With `a` null it always holds. Whether `a` and `b` are settled.
    struct Test {
        const double* a = nullptr;
        const double* b = nullptr;
        double lo = 0.0;
        double hi = 0.0;
        Settled a_settled = nullptr;
        Settled b_settled = nullptr;
        friend bool operator==(const Test&, const Test&) = default;
    };
    // What must hold for alarm i to change in evaluate_one() while it is
    // watched: both tests (see note_status() in Alarm.cpp for what they are).
    // The first is looked at every step; when it holds and the second does
    // not, the two change places, so that a test that holds for long
    // stretches (the flow of an open valve, say) is not the one looked at.
    // For an alarm not raised whose watch is exact (see note_status()), both
    // tests holding is its condition: it counts its on-delay while watched,
    // the count going on at each step both hold and ending at the first
    // where the first does not. That end is not looked for: a count that
    // did not go on at the last step is taken as ended (set to 0) wherever
    // a count is read.
    //
    // A first test on settled values that does not hold cannot hold before
    // the plant is acted on: its alarm is parked, its probe left out of the
    // looks, until settle() finds otherwise.
    struct Watch {
        std::array<Test, 2> tests;
        friend bool operator==(const Watch&, const Watch&) = default;
    };
    // The first tests of the watches in the forms evaluate() looks at, each
    // a probe of one kind. The tests of a plain value share one probe, which
    // holds when any of them does: below the largest low bound or above the
    // smallest high one. A plain value's probe with one side infinite (a
    // plain limit or gate) is one comparison, `above` or `below`; any other
    // is `outside`, a plain value's as the value less 0 (which leaves every
    // double as it is). A probe of one test holds exactly when its test
    // does.
    enum class Kind {
        above,    // *a > hi
        below,    // *a < lo
        outside,  // *a - *b < lo or > hi
    };
    static constexpr std::size_t kProbeKinds = 3;
    struct Probe {
        const double* a;
        const double* b;  // for `outside`
        double lo;
        double hi;
    };
    // Whether probe `p` holds, as its kind says.
    template <Kind kKind>
    [[gnu::always_inline]] static bool probe_holds(const Probe& p) {
        if constexpr (kKind == Kind::above) {
            return *p.a > p.hi;
        } else if constexpr (kKind == Kind::below) {
            return *p.a < p.lo;
        } else {
            const double x = *p.a - *p.b;
            return x < p.lo || x > p.hi;
        }
    }
    // Tells probe_held() of the probes from `first` to `end` that hold after
    // step `step`. A pointer, a value, a comparison and a branch not taken a
    // probe, but when an alarm's count goes on or it may change.
    template <Kind kKind>
    [[gnu::always_inline]] void scan(const Probe* first, const Probe* end, std::uint64_t step) {
        for (const Probe* p = first; p != end; ++p) {
            if (probe_holds<kKind>(*p)) [[unlikely]] {
                probe_held(p, step);
            }
        }
    }
    // Whether test `t` holds.
    static bool holds(const Test& t) {
        if (t.a == nullptr) {
            return true;
        }
        double x = *t.a;
        if (t.b != nullptr) {
            x -= *t.b;
        }
        return x < t.lo || x > t.hi;
    }
    // What an `outside` probe of a plain value subtracts.
    static constexpr double kZero = 0.0;
    // The probe at `probe`, in probes_, held after step `step`: the count of
    // its alarm goes on (count_goes_on()), or its alarms are marked in hits_
    // and this step is due (evaluate_due() works out due_from_ again).
    void probe_held(const Probe* probe, std::uint64_t step);
    // Whether watched alarm i, whose first test held after step `step`, only
    // counts its on-delay on: its second test holds too and counts_on(); if
    // so, its count has gone on. A count that lapsed is ended first.
    bool count_goes_on(std::size_t i, std::uint64_t step);
    // Alarms by bit: alarm i is bit i % 64 of word i / 64.
    using AlarmBits = std::vector<std::uint64_t>;
    static void mark(AlarmBits& bits, std::size_t i) {
        bits[i / 64] |= std::uint64_t{1} << (i % 64);
    }
    // Lists the first tests of the watched alarms' watches as probes, but
    // those parked.
    void list_probes();
    // Lists them if stale_: called by every member that may change a watch,
    // before it returns.
    void list_stale() {
        if (stale_) {
            list_probes();
        }
    }
    // The rest of evaluate(), for the steps where an alarm may change: the
    // second tests of the watches whose first held, the counts that only go
    // on, then the full evaluation of those due, in index order.
    void evaluate_due(std::uint64_t step, std::vector<AlarmChange>& changes);
    // How evaluate() finds the steps at which evaluate_one() may change an
    // alarm.
    enum class Mode : std::uint8_t {
        watched,  // its probes hold (the first test of its watch); an exact
                  // watch's alarm may be counting its on-delay meanwhile
        busy,     // every step: no watch, or one not exact while counting
        shelved,  // from the step its shelving ends at
    };
    // Works out alarm i's watch and its mode from its status; called
    // wherever a status changes.
    void note_status(std::size_t i);
    // Only its mode, for a status whose state and shelving are as its watch
    // was worked out for.
    void note_mode(std::size_t i);
    Mode mode_of(std::size_t i) const;
    // Whether watched alarm i's count only goes on after a step where both
    // tests of its watch hold: the watch is exact, a valve's stroke is as
    // worked out, and the count stays short of the delay.
    bool counts_on(std::size_t i) const;
    // Marks watched alarm i as counting or not, as its count says.
    void note_counting(std::size_t i);
    // Sets to 0 the counts of the counting alarms whose count did not go on
    // at step_ (see Watch): their condition did not hold then. Const, as the
    // counts it ends had ended.
    void end_lapsed_counts() const {
        if (counting_count_ != 0) {
            end_lapsed_counts_now();
        }
    }
    void end_lapsed_counts_now() const;
    // due_from_ from the modes.
    void note_due_from();
    // Whether test `t` is on settled values only (`parkable`), and whether
    // they are settled now.
    static bool parkable(const Test& t) {
        return t.a != nullptr && t.a_settled != nullptr &&
               (t.b == nullptr || t.b_settled != nullptr);
    }
    bool settled(const Test& t) const {
        return t.a_settled(*circuit_) && (t.b == nullptr || t.b_settled(*circuit_));
    }
    // Parks each alarm whose first test is on values settled now and does
    // not hold, and lets out those that no longer are: every alarm after an
    // act on the plant; else those in unsettled_, after a change of watch
    // and every kSettleSteps while a parkable watch waits for its values to
    // settle (a valve on its way). A watched alarm let out whose test holds
    // is marked in hits_ for this step.
    void settle(std::uint64_t step);
    void settle_one(std::size_t i, std::uint64_t step);
    static constexpr std::uint64_t kSettleSteps = 10;
    // Parks alarm i, whose first test has just failed at `step` as its
    // second, if that test is on values settled now; if it is on values that
    // are to settle, settle() looks at it again within kSettleSteps.
    void park_swapped(std::size_t i, std::uint64_t step);
    // The full evaluation of alarm `i` after step `step`.
    void evaluate_one(std::size_t i, std::uint64_t step, std::vector<AlarmChange>& changes);
    void raise_if_held(std::size_t i, std::uint32_t delay, std::uint64_t step,
                       std::vector<AlarmChange>& changes);

    const Kretsloppsfalt* circuit_ = nullptr;
    std::vector<AlarmDefinition> definitions_;
    std::unordered_map<std::string, std::size_t> index_;  // by tag, in definitions_
    std::vector<Bound> bound_;
    mutable std::vector<AlarmStatus> statuses_;
    std::vector<Watch> watches_;  // by index, as definitions_
    // Whether alarm i's watch is exact: both tests hold exactly when its
    // condition does.
    std::vector<std::uint8_t> exact_;
    // Each alarm's mode, kept with statuses_; the alarms of each mode but
    // `watched` as bits, and the watched ones whose count is not 0 (which
    // end_lapsed_counts() may end).
    std::vector<Mode> modes_;
    AlarmBits busy_;
    AlarmBits shelved_;
    mutable AlarmBits counting_;
    std::size_t busy_count_ = 0;              // the bits set in busy_
    std::size_t shelved_count_ = 0;           // the bits set in shelved_
    mutable std::size_t counting_count_ = 0;  // the bits set in counting_
    // The step last evaluated, and the step each alarm's count last went on.
    std::uint64_t step_ = 0;
    std::vector<std::uint64_t> counted_;
    std::uint64_t shelved_due_ = 0;  // the first step a shelving ends at
    // The first step evaluate() must call evaluate_due() at, whatever the
    // probes say: 0 while an alarm is busy or settle() is due, else the
    // first end of a shelving or settle_from_ (the largest step if none); 0
    // also from a probe that held this step to the end of evaluate_due().
    std::uint64_t due_from_ = ~std::uint64_t{0};
    AlarmBits hits_;  // this step's alarms whose first test held
    // Whether alarm i is parked (see Watch).
    std::vector<std::uint8_t> parked_;
    // settle() is due at the next evaluate_due(): the plant was acted on
    // (`settle_all_`), or a watch changed.
    bool settle_due_ = true;
    bool settle_all_ = true;
    // The alarms settle() looks at when not all: a new watch, or one whose
    // values were not settled at its last look.
    AlarmBits unsettled_;
    // The step of the next settle() while a parkable watch waits; the
    // largest step if none does.
    std::uint64_t settle_from_ = ~std::uint64_t{0};
    // The probes, by kind (see kind_ends_), and the alarms of each, as bits
    // of one word of AlarmBits.
    struct ProbeAlarms {
        std::size_t word;
        std::uint64_t bits;
    };
    std::vector<Probe> probes_;
    std::vector<ProbeAlarms> probe_alarms_;
    // Where the probes of each kind end in probes_; listed with them.
    std::array<const Probe*, kProbeKinds> kind_ends_{};
    // The watched alarms whose probe is shared with another's: a hit of
    // theirs needs a look at their own test.
    AlarmBits shared_;
    // list_probes()'s probes in alarm order, before they are placed by
    // kind; room for one an alarm.
    struct Staged {
        Probe probe;
        ProbeAlarms alarms;
        Kind kind;
    };
    std::vector<Staged> staged_;
    // A watch changed since the probes were listed: they are listed anew
    // before evaluate() is called again (see list_stale()).
    bool stale_ = true;
};

// Shelving longer than this is refused: a shift of plant time.
inline constexpr double kMaxShelveSeconds = 8.0 * 3600.0;

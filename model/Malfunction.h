// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Malfunctions: what the instructor makes go wrong in the plant.
//
// A malfunction is a kind of fault on a target: a valve, the pump, the
// filter, the heat exchanger, or a value shown on the schematic (an
// instrument fault). Each lives in its component as a small piece of state
// that the component's step or label reads; with none active, every step
// and every label is exactly what it is without malfunctions, bit for bit.
//
//   target      kind          value
//   V1 to V5    stuck         -        the opening stays where it is
//               leak          X        never passes less than at opening X, 0 < X <= 1
//               slow          K        travels K times slower, K >= 1
//   P1          trip          -        runs down as if stopped, and cannot run
//               worn          K        delivers K of its flow, 0 < K < 1
//   F1          fouling       K        fouls K times as fast, K > 0
//               nobackflush   -        the automatic backflush does not start
//   VX1         fouling       K        passes K of its clean flow, 0 < K < 1
//   a shown     frozen        -        its label keeps the reading it had
//   value       bias          X        its label shows the value plus X
//
// A shown value is a value of the table with a label on the schematic, e.g.
// "N3.tryck", "P1.flode", "F1.vpos"; the plant, the CSV and the history
// keep the true value.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"

struct Kretsloppsfalt;

enum class FaultKind { stuck, leak, slow, trip, worn, fouling, nobackflush, frozen, bias };

// The kind's name in commands and files, e.g. "stuck", "nobackflush".
std::string_view fault_kind_name(FaultKind kind);
// The kind called `name`; nothing if there is none.
std::optional<FaultKind> fault_kind(std::string_view name);
// Whether the kind takes a value (leak, slow, worn, fouling, bias).
bool fault_has_value(FaultKind kind);
// The kinds that fit `target`, in the order of the table above; empty for
// a target that takes none.
std::vector<FaultKind> fault_kinds_for(std::string_view target);
// Every target that takes a malfunction: V1 to V5, P1, F1, VX1, then the
// shown values in the order of a CSV row.
std::vector<std::string> fault_targets();

// One active malfunction. For `frozen`, the value is the reading kept.
struct Fault {
    std::string target;
    FaultKind kind = FaultKind::stuck;
    double value = 0.0;

    friend bool operator==(const Fault&, const Fault&) = default;
};

// Whether `kind` fits `target` and `value` is within its range (ignored for
// a kind without a value). The failure says what fits, e.g. "P1 takes trip
// or worn, not stuck"; it is typed, one of fault_problem_codes() (context
// "Malfunction", the kinds' names phrases of it, the value a number).
Status check_fault(std::string_view target, FaultKind kind, double value);

namespace fault_problems {
extern const ProblemCode kUnknownTarget;    // the target
extern const ProblemCode kWrongKind;        // the target, the kinds it takes, the kind
extern const ProblemCode kOneKind;          // the kinds a target takes: "%1",
extern const ProblemCode kTwoKinds;         // "%1 or %2",
extern const ProblemCode kThreeKinds;       // "%1, %2 or %3"
extern const ProblemCode kLeakRange;        // the value
extern const ProblemCode kSlowRange;        // the value
extern const ProblemCode kWornRange;        // the value
extern const ProblemCode kFoulingVx1Range;  // the value
extern const ProblemCode kFoulingF1Range;   // the value
extern const ProblemCode kBiasNotFinite;    // the value
}  // namespace fault_problems
// Every code of check_fault()'s failures, in the order above.
std::span<const ProblemCode* const> fault_problem_codes();

// Starts the fault (replacing one of the same kind on the same target);
// `frozen` keeps the value's reading as it stands. Refused as check_fault
// refuses.
Status start_fault(Kretsloppsfalt& circuit, std::string_view target, FaultKind kind, double value);

// Ends the fault `kind` of `target`, or every fault of `target` if `kind` is
// empty, or every fault of the plant if `target` is "all". Returns the
// faults that were active and have ended, in the order active_faults()
// lists them. A pump whose trip ends stays stopped until started.
std::vector<Fault> repair_faults(Kretsloppsfalt& circuit, std::string_view target,
                                 std::optional<FaultKind> kind);

// Every active fault, in a fixed order: by target as fault_targets() lists
// them, then by kind.
std::vector<Fault> active_faults(const Kretsloppsfalt& circuit);

// Ends every fault without the side effects of a repair, then starts
// exactly `faults` with their values (a frozen reading as given): for
// restoring a captured state.
void set_faults(Kretsloppsfalt& circuit, const std::vector<Fault>& faults);

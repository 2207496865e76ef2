// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Malfunction.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

#include "base/NumberText.h"
#include "base/QuoteText.h"
#include "model/ComponentNames.h"
#include "model/Kretslopp.h"
#include "model/PlantValues.h"

namespace {

// Checks, starts, ends and lists malfunctions by setting and reading state on the circuit's own
// components. No separate list of faults is kept: active_faults() works it out from the components
// each time. start_fault() and set_faults() check a fault before switch_fault() applies it, and
// repair_faults() ends only what active_faults() found, so switch_fault() itself tests nothing.
// Where a kind has no flag of its own, its healthy value means no fault, and check_fault() refuses
// that value.
struct KindName {
    FaultKind kind;
    std::string_view name;
    bool has_value;
};

// The three lookups by kind or name search this table. A kind without a row would be named "?" and
// count as taking no value.
constexpr std::array<KindName, 9> kKinds = {{
    {FaultKind::stuck, "stuck", false},
    {FaultKind::leak, "leak", true},
    {FaultKind::slow, "slow", true},
    {FaultKind::trip, "trip", false},
    {FaultKind::worn, "worn", true},
    {FaultKind::fouling, "fouling", true},
    {FaultKind::nobackflush, "nobackflush", false},
    {FaultKind::frozen, "frozen", false},
    {FaultKind::bias, "bias", true},
}};

bool is_valve(std::string_view target) {
    return is_one_of(kValveNames, target);
}

// A value with a label on the schematic: a column of a row that is not a
// flag.
const PlantValue* shown_value(std::string_view target) {
    // An unknown name and a value without a label both give null, so callers need only one test.
    const auto column = find_column(target);
    if (!column) {
        return nullptr;
    }
    const PlantValue* value = row_values()[*column];
    return value->label >= 0 ? value : nullptr;
}

// The position in kValveNames serves as the index into valves(), so both must keep the same order:
// "V3" is at 2 and gives v3. Any other name gives null.
VENTIL* valve(const Kretsloppsfalt& k, std::string_view name) {
    const auto at = std::find(kValveNames.begin(), kValveNames.end(), name);
    return at == kValveNames.end() ? nullptr
                                   : k.valves()[static_cast<std::size_t>(at - kValveNames.begin())];
}

// The component whose label shows `value`.
VVS* component_of(Kretsloppsfalt& k, const PlantValue& value) {
    // The part before the point names the component: "N3.tryck" gives "N3". Without a point,
    // find() gives npos and the whole name is used.
    const std::string_view name = value.name.substr(0, value.name.find('.'));
    for (VVS* c = k.first; c != nullptr; c = c->nextkomp()) {
        if (c->get_namn() == name) {
            return c;
        }
    }
    return nullptr;
}

// The kinds as a list, "trip or worn", with each kind a phrase a window
// translates; a target takes one to three kinds.
ProblemArgument kinds_text(const std::vector<FaultKind>& kinds) {
    std::vector<ProblemArgument> names;
    for (const FaultKind kind : kinds) {
        names.push_back(problem::phrase(std::string(fault_kind_name(kind))));
    }
    const ProblemCode& list = names.size() == 1   ? fault_problems::kOneKind
                              : names.size() == 2 ? fault_problems::kTwoKinds
                                                  : fault_problems::kThreeKinds;
    // check_fault() calls this only with a non-empty list, which this relies on: no kinds at all
    // would have chosen the three-kind wording above.
    assert(!names.empty() && names.size() <= 3);
    return problem::failure(Status::problem(list, std::move(names)));
}

// Starts (`on`) a checked fault with exactly its value (a frozen reading
// included), or ends it: each part the fault changes gets the fault's value,
// or back the value of a healthy component. An ended fault's component then
// steps as without it (a stuck valve travels on to its last command by
// itself); a label's other fault, if it has one, stays.
void switch_fault(Kretsloppsfalt& k, const Fault& fault, bool on) {
    // The fault's value while on, `healthy` once ended.
    const auto value = [&](double healthy) { return on ? fault.value : healthy; };
    // The target must already be known to suit the kind, because the pointers looked up below are
    // used without a null test.
    switch (fault.kind) {
        case FaultKind::stuck:
            valve(k, fault.target)->set_stuck(on);
            break;
        case FaultKind::leak:
            valve(k, fault.target)->set_leak(value(0.0));
            break;
        case FaultKind::slow:
            // Slowness has a flag besides its factor, since a factor of exactly 1 is accepted and
            // would otherwise look healthy.
            valve(k, fault.target)->set_slow(on, value(1.0));
            break;
        case FaultKind::trip:
            k.p1->set_tripped(on);
            break;
        case FaultKind::worn:
            k.p1->set_wear(value(1.0));
            break;
        case FaultKind::fouling:
            // The same kind works on two components: for F1 the factor multiplies the fouling rate
            // and may exceed 1, while for VX1 it stays between 0 and 1.
            if (fault.target == kFilterName) {
                k.f1->set_fouling(on, value(1.0));
            } else {
                k.vx1->set_fouling_factor(value(1.0));
            }
            break;
        case FaultKind::nobackflush:
            k.f1->set_backflush_blocked(on);
            break;
        case FaultKind::frozen:
        case FaultKind::bias: {
            const PlantValue* shown = shown_value(fault.target);
            VVS* component = component_of(k, *shown);
            // The label's whole record is read, changed in one half and written back, so freezing
            // a biased label keeps its bias.
            LabelFault label = component->label_fault(shown->label);
            if (fault.kind == FaultKind::frozen) {
                label.frozen = on;
                label.reading = value(0.0);
            } else {
                label.biased = on;
                label.bias = value(0.0);
            }
            component->set_label_fault(shown->label, label);
            break;
        }
    }
}

}  // namespace

std::string_view fault_kind_name(FaultKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) {
            return k.name;
        }
    }
    return "?";
}

// The match is exact, case included; an unknown name gives an empty result.
std::optional<FaultKind> fault_kind(std::string_view name) {
    for (const KindName& k : kKinds) {
        if (k.name == name) {
            return k.kind;
        }
    }
    return std::nullopt;
}

bool fault_has_value(FaultKind kind) {
    for (const KindName& k : kKinds) {
        if (k.kind == kind) {
            return k.has_value;
        }
    }
    return false;
}

// An empty list means that the target is unknown, and check_fault() relies on this to tell a bad
// target from a bad kind.
std::vector<FaultKind> fault_kinds_for(std::string_view target) {
    if (is_valve(target)) {
        return {FaultKind::stuck, FaultKind::leak, FaultKind::slow};
    }
    if (target == kPumpName) {
        return {FaultKind::trip, FaultKind::worn};
    }
    if (target == kFilterName) {
        return {FaultKind::fouling, FaultKind::nobackflush};
    }
    if (target == kHeatExchangerName) {
        return {FaultKind::fouling};
    }
    if (shown_value(target) != nullptr) {
        return {FaultKind::frozen, FaultKind::bias};
    }
    return {};
}

// The order is V1 to V5, P1, F1, VX1, then the labelled values as the row has them.
std::vector<std::string> fault_targets() {
    std::vector<std::string> targets(kValveNames.begin(), kValveNames.end());
    for (const std::string_view name : {kPumpName, kFilterName, kHeatExchangerName}) {
        targets.emplace_back(name);
    }
    for (const PlantValue* value : row_values()) {
        if (value->label >= 0) {
            targets.emplace_back(value->name);
        }
    }
    return targets;
}

namespace fault_problems {
const ProblemCode kUnknownTarget{
    "Malfunction",
    "unknown target %1, expected V1 to V5, P1, F1, VX1 or a shown value such as N3.tryck"};
// A trip on V1 reads "V1 takes stuck, leak or slow, not trip", the middle part being a nested list
// from kinds_text().
const ProblemCode kWrongKind{"Malfunction", "%1 takes %2, not %3"};
const ProblemCode kOneKind{"Malfunction", "%1"};
const ProblemCode kTwoKinds{"Malfunction", "%1 or %2"};
const ProblemCode kThreeKinds{"Malfunction", "%1, %2 or %3"};
const ProblemCode kLeakRange{"Malfunction", "leak %1 is out of range: 0 < X <= 1"};
const ProblemCode kSlowRange{"Malfunction", "slow %1 is out of range: K >= 1"};
const ProblemCode kWornRange{"Malfunction", "worn %1 is out of range: 0 < K < 1"};
const ProblemCode kFoulingVx1Range{"Malfunction", "fouling %1 of VX1 is out of range: 0 < K < 1"};
const ProblemCode kFoulingF1Range{"Malfunction", "fouling %1 of F1 is out of range: K > 0"};
const ProblemCode kBiasNotFinite{"Malfunction", "bias %1 is not a finite number"};
}  // namespace fault_problems

std::span<const ProblemCode* const> fault_problem_codes() {
    using namespace fault_problems;
    // Static, because the returned span only points at the array and must outlive the call.
    static const ProblemCode* const kCodes[] = {
        &kUnknownTarget,   &kWrongKind,      &kOneKind,       &kTwoKinds,
        &kThreeKinds,      &kLeakRange,      &kSlowRange,     &kWornRange,
        &kFoulingVx1Range, &kFoulingF1Range, &kBiasNotFinite,
    };
    return kCodes;
}

// Tests the target, then the kind, then the value, and reports the first failure. For stuck, trip,
// nobackflush and frozen the value is not looked at.
Status check_fault(std::string_view target, FaultKind kind, double value) {
    using namespace fault_problems;
    const std::vector<FaultKind> kinds = fault_kinds_for(target);
    if (kinds.empty()) {
        return Status::problem(kUnknownTarget, {problem::text(quote_text(target))});
    }
    if (std::find(kinds.begin(), kinds.end(), kind) == kinds.end()) {
        return Status::problem(kWrongKind, {problem::text(std::string(target)), kinds_text(kinds),
                                            problem::phrase(std::string(fault_kind_name(kind)))});
    }
    const std::vector<ProblemArgument> shown = {problem::number(value)};
    const bool vx1 = target == kHeatExchangerName;
    switch (kind) {
        case FaultKind::leak:
            // The range is written as a negated test so that NaN, which fails every comparison, is
            // refused too. Zero is refused because active_faults() reads it as no leak.
            if (!(value > 0.0 && value <= 1.0)) {
                return Status::problem(kLeakRange, shown);
            }
            break;
        case FaultKind::slow:
            // Infinity passes the first comparison, so it needs its own test.
            if (!(value >= 1.0 && std::isfinite(value))) {
                return Status::problem(kSlowRange, shown);
            }
            break;
        case FaultKind::worn:
            // 1.0 is the wear of a healthy pump, so it cannot stand for a fault.
            if (!(value > 0.0 && value < 1.0)) {
                return Status::problem(kWornRange, shown);
            }
            break;
        case FaultKind::fouling:
            if (vx1 && !(value > 0.0 && value < 1.0)) {
                return Status::problem(kFoulingVx1Range, shown);
            }
            // A factor of 1 is allowed here, unlike for VX1, because F1 keeps a flag for fast
            // fouling.
            if (!vx1 && !(value > 0.0 && std::isfinite(value))) {
                return Status::problem(kFoulingF1Range, shown);
            }
            break;
        case FaultKind::bias:
            if (!std::isfinite(value)) {
                return Status::problem(kBiasNotFinite, shown);
            }
            break;
        default:
            break;
    }
    return Status();
}

// A failed check returns before anything is changed. Starting a kind that already runs on the
// target sets it anew with the new value.
Status start_fault(Kretsloppsfalt& circuit, std::string_view target, FaultKind kind, double value) {
    if (Status status = check_fault(target, kind, value); !status.ok()) {
        return status;
    }
    Fault fault{std::string(target), kind, value};
    // Whatever value the caller gave for a frozen label is replaced here.
    if (kind == FaultKind::frozen) {
        // The reading as it stands: what the label shows until the repair.
        fault.value = shown_value(target)->get(circuit);
    }
    switch_fault(circuit, fault, true);
    return Status();
}

std::vector<Fault> repair_faults(Kretsloppsfalt& circuit, std::string_view target,
                                 std::optional<FaultKind> kind) {
    std::vector<Fault> ended;
    // The list is a copy made before the loop, so ending faults does not disturb the walk over it.
    for (const Fault& fault : active_faults(circuit)) {
        // Without a kind every fault of the target ends; "all" with a kind ends that kind
        // everywhere. A target with no matching fault gives an empty result, not a failure.
        if ((target == "all" || fault.target == target) && (!kind || fault.kind == *kind)) {
            switch_fault(circuit, fault, false);
            if (fault.kind == FaultKind::trip) {
                // Nobody commanded it: it stays stopped until started, and
                // the log says nothing.
                circuit.p1->forget_command();
            }
            ended.push_back(fault);
        }
    }
    return ended;
}

// Lists faults in a fixed order: valves, pump, filter, heat exchanger, then labels. One component
// may give several entries, such as a valve both stuck and leaking.
std::vector<Fault> active_faults(const Kretsloppsfalt& circuit) {
    std::vector<Fault> faults;
    for (std::string_view name : kValveNames) {
        const VENTIL* v = valve(circuit, name);
        if (v->is_stuck()) {
            faults.push_back({std::string(name), FaultKind::stuck, 0.0});
        }
        // The exact comparison works because switch_fault() writes exactly 0.0 when a leak ends.
        if (v->get_leak() != 0.0) {
            faults.push_back({std::string(name), FaultKind::leak, v->get_leak()});
        }
        if (v->is_slow()) {
            faults.push_back({std::string(name), FaultKind::slow, v->get_slowness()});
        }
    }
    if (circuit.p1->is_tripped()) {
        faults.push_back({std::string(kPumpName), FaultKind::trip, 0.0});
    }
    if (circuit.p1->get_wear() != 1.0) {
        faults.push_back({std::string(kPumpName), FaultKind::worn, circuit.p1->get_wear()});
    }
    if (circuit.f1->is_fouling_fast()) {
        faults.push_back(
            {std::string(kFilterName), FaultKind::fouling, circuit.f1->get_fouling_factor()});
    }
    if (circuit.f1->is_backflush_blocked()) {
        faults.push_back({std::string(kFilterName), FaultKind::nobackflush, 0.0});
    }
    if (circuit.vx1->get_fouling_factor() != 1.0) {
        faults.push_back({std::string(kHeatExchangerName), FaultKind::fouling,
                          circuit.vx1->get_fouling_factor()});
    }
    // component_of() takes a circuit it may change; here the component is only read.
    auto& writable = const_cast<Kretsloppsfalt&>(circuit);
    for (const PlantValue* value : row_values()) {
        if (value->label < 0) {
            continue;
        }
        const LabelFault label = component_of(writable, *value)->label_fault(value->label);
        if (label.frozen) {
            faults.push_back({std::string(value->name), FaultKind::frozen, label.reading});
        }
        if (label.biased) {
            faults.push_back({std::string(value->name), FaultKind::bias, label.bias});
        }
    }
    return faults;
}

void set_faults(Kretsloppsfalt& circuit, const std::vector<Fault>& faults) {
    // Everything active ends first, so a fault absent from the new list does not linger.
    for (const Fault& fault : active_faults(circuit)) {
        switch_fault(circuit, fault, false);
    }
    for (const Fault& fault : faults) {
        // An entry that fails the check is skipped without a report, and the rest still start.
        if (check_fault(fault.target, fault.kind, fault.value).ok()) {
            // start_fault() is bypassed so that a frozen label gets the reading stored in the
            // list, not the plant's present one.
            switch_fault(circuit, fault, true);
        }
    }
}

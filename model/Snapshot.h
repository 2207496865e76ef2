// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Snapshots of the plant: its complete state captured, restored, and kept
// in a small text file.
//
// The state is every value of every component that evolves from step to
// step (pressures, the node solver's integral and gain terms, openings and
// their commands, speeds, flows, travel-time constants, the filter's
// cleanliness and flags) and the plant time as a step count. Restoring a
// captured state and stepping on gives bit for bit what the captured run
// gave. The value labels' remembered texts are not plant state and are not
// kept.
//
// The file is text, one named field a line:
//
//   morvika-snapshot 1
//   step 1000
//   N1.tryck 2
//   N1.gammalt_summaflode 0
//   ...
//   F1.bytt 0
//   fault V2 stuck
//   fault N3.tryck frozen 41.25
//   armed 900:fail:P1:trip
//   alarm F1-DIRTY active 0 812 0
//
// The first line names the format and its version, the lowest that holds
// the state: 3 for a state with alarms away from rest, 2 for one with
// active malfunctions or armed commands, otherwise 1, which older versions
// of the program read too; all three are read. A version 2 or 3 file may add, after
// the fields, one line per active malfunction ("fault", the target, the
// kind and its value, for frozen the reading kept; see Malfunction.h) and
// one per command armed for a later step ("armed" and the command's text
// form; see Command.h); a version 3 file also one per alarm not at rest
// ("alarm", the tag, its state, the steps its on-delay has counted, the
// step it was last raised after, and the step its shelving ends at or 0;
// see Alarm.h). Every further line is a
// field name, one blank and the value; the fields are the rows of the
// table of plant values (plant_values()), each exactly once, in any order.
// Numbers are written as the shortest decimal text that reads back as the
// same double; flags as 0 or 1; the step as a whole number. Lines end in LF
// (CR LF is accepted); blank lines and lines whose first mark after any
// blanks or tabs is '#' are ignored. A file is at most 64 KiB. Text from the
// file that a message shows is quoted with quote_text (QuoteText.h).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Status.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/Malfunction.h"
#include "model/PlantValues.h"
#include "model/Steg.h"

struct Kretsloppsfalt;

namespace snapshot {

// The newest version this program writes and reads; it reads versions 1 and 2 too.
inline constexpr int kVersion = 3;

// Steps in a year of plant time (365.25 days of 0.2 s steps).
inline constexpr std::uint64_t kStepsPerYear = kStepsPerSecond * 86400ull * 36525ull / 100ull;

// The last step a snapshot may hold, and the last a run may reach: a
// thousand years of plant time, far beyond any run (at the fastest speed,
// x50, twenty years of wall time), yet far below every limit of the
// arithmetic on steps. The plant time in milliseconds, step * 200, stays
// below 2^53, so it, the seconds and the minutes are exact as doubles, and
// the trend's time axis (minutes, about 5.3e8 at most) still tells ticks a
// hundredth of a minute apart; a step plus any step count within the bound
// stays far from wrapping a 64-bit number.
inline constexpr std::uint64_t kMaxStep = 1000 * kStepsPerYear;
static_assert(kMaxStep * kTickIntervalMs < (std::uint64_t{1} << 53));

// A captured state of the plant. The values are in the order of the table
// of plant values (see PlantValues.h); flags are held as 0.0 or 1.0.
struct PlantState {
    std::uint64_t step = 0;  // steps since the plant's start, 0.2 s each
    std::array<double, kValueCount> values{};
    std::vector<Fault> faults;        // the active malfunctions
    std::vector<Command> armed;       // commands due after later steps, in order
    std::vector<AlarmRecord> alarms;  // the alarms not at rest, by tag
};

// The state of `circuit` as it stands between two steps, labelled `step`,
// with its active malfunctions; nothing armed.
PlantState capture(const Kretsloppsfalt& circuit, std::uint64_t step);

// Puts `state` into the components of `circuit`, its malfunctions
// included (the armed commands are the runner's). Call between two steps
// only; the labels are left as they are.
void restore(Kretsloppsfalt& circuit, const PlantState& state);

// The file text of `state`.
std::string to_text(const PlantState& state);

// Reads a file text. Either the state, or the problem with the text in one
// line (without the file's name), such as "line 12: V1.vpos 7 is out of
// range [0, 1]". A step beyond kMaxStep is refused. Every failure is typed,
// one of the codes below.
Result<PlantState> from_text(std::string_view text);

// The reader's failures (context "Snapshot"). Text from the file is quoted
// (a text argument); a field's name, a tag or a target is a text argument
// as the file has it, a malfunction's kind a phrase of the context
// "Malfunction"; line numbers and steps are whole numbers, a range's bounds
// and a fixed node's pressure numbers.
namespace problems {
extern const ProblemCode kEmpty;              // the file is empty
extern const ProblemCode kCrOnly;             // the lines end in CR only …
extern const ProblemCode kCutShort;           // the last line has no line end …
extern const ProblemCode kNotSnapshot;        // not a Morvika snapshot …: header 1, header 3
extern const ProblemCode kUnknownVersion;     // version, newest
extern const ProblemCode kNoValue;            // line, the line
extern const ProblemCode kBadAlarmLine;       // line, the line's rest
extern const ProblemCode kBadAlarmTag;        // line, the tag
extern const ProblemCode kUnknownAlarmState;  // line, the state
extern const ProblemCode kBadAlarmCounts;     // line, the counts
extern const ProblemCode kAlarmTwice;         // line, the tag
extern const ProblemCode kBadFaultLine;       // line, the line's rest
extern const ProblemCode kUnknownFault;       // line, the kind
extern const ProblemCode kFaultNeedsValue;    // line, the kind
extern const ProblemCode kFaultTakesNoValue;  // line, the kind
extern const ProblemCode kFaultValue;         // line, the value
extern const ProblemCode kBadFault;           // line, check_fault()'s failure
extern const ProblemCode kFaultTwice;         // line, the kind, the target
extern const ProblemCode kBadArmed;           // line, the command, parse_command()'s failure
extern const ProblemCode kUnknownField;       // line, the name
extern const ProblemCode kFieldTwice;         // line, the name
extern const ProblemCode kStepNotWhole;       // line, the step
extern const ProblemCode kStepTooLate;        // line, the step, kMaxStep
extern const ProblemCode kFlagNotZeroOrOne;   // line, the field, the value
extern const ProblemCode kNotNumber;          // line, the field, the value
extern const ProblemCode kNotFinite;          // line, the field, the value
extern const ProblemCode kBelow;              // line, the field, the value, the least
extern const ProblemCode kOutOfRange;         // line, the field, the value, least, most
extern const ProblemCode kFieldMissing;       // the name
extern const ProblemCode kFixedNode;          // the field, its value, the plant's pressure
extern const ProblemCode kArmedTooEarly;      // line, its step, the snapshot's step
extern const ProblemCode kAlarmSteps;         // the tag, the snapshot's step
}  // namespace problems

// Every code of from_text()'s failures, in the order above.
std::span<const ProblemCode* const> problem_codes();

// Writes `state` to the file `path` with replace_file (FileWrite.h): to a
// temporary file beside it first, which is synced and then renamed over
// `path`, so that `path` holds either its old content or the whole
// snapshot, never a part. A symbolic link is followed and stays, an
// existing file keeps its permissions, and anything but a regular file is
// refused. The failure says the problem in one line (without the name).
Status save_file(const std::string& path, const PlantState& state);

// Reads the snapshot file `path`: the state, or the problem in one line
// (without the name), such as "Is a directory" or "field 'F1.bytt' is
// missing", typed as read_small_file() (FileRead.h) and from_text() type
// theirs. Anything but a regular file (a named pipe, a device) is refused
// at once, without waiting on it.
Result<PlantState> load_file(const std::string& path);

}  // namespace snapshot

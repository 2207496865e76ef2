// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one place where the plant's events are put into words.
//
// Each event is told by a pattern in English with numbered places, "%1",
// "%2", …, and the arguments that fill them. Kept apart, the pattern is
// what a window translates (the patterns are listed by event_patterns(), and
// the windows list them for their translations under the context
// "PlantEvent"), while the arguments are formatted by kind: a number in the
// reader's language, an alarm's message and a malfunction's kind in theirs
// where a translation exists, a name or a log line as it is.
//
// The wordings, of an event alone (event_words):
//   command              "V1 opened", "V1 closed", "P1 started", "P1 stopped",
//                        "V1 travel time set to 0.3"
//   backflush            "Backflush: V4 opened", "Backflush: V2 closed"
//   malfunction          "Malfunction: V2 leak 0.3" (a kind without value:
//                        "Malfunction: V4 stuck")
//   repair               "Repaired: V2 leak", "Repaired: V2" (every kind of
//                        it), "Repaired: every malfunction"
//   alarm_raised         "Alarm F1-DIRTY raised: MESSAGE"
//   alarm_cleared        "Alarm F1-DIRTY cleared: MESSAGE"
//   alarm_acknowledged   "Alarm F1-DIRTY acknowledged: MESSAGE"
//   alarm_shelved        "Alarm F1-DIRTY shelved for 600 s: MESSAGE"
//   alarm_unshelved      "Alarm F1-DIRTY unshelved: MESSAGE"
// and of a command as one entry of a list (entry_words): the same, except
// that an acknowledgement of every alarm is "All alarms acknowledged (3)",
// the count being the alarms it acknowledged.
//
// No wording holds a wall-clock time: the words of a run are the same
// whenever it runs. event_text() fills the pattern in English, the form
// files written for people take (the simulator's event list).
#pragma once

#include <span>
#include <string>
#include <vector>

#include "runner/PlantEvent.h"

// What fills one place of a pattern.
struct EventArgument {
    enum class Kind {
        name,           // a component's name, an alarm's tag: as it is
        alarm_message,  // an alarm's message, UTF-8: translated where it has a translation
        fault_kind,     // a malfunction's kind, its name (see Malfunction.h)
        number,         // `number`, in the reader's language
        count,          // `number`, a whole count
    };
    Kind kind = Kind::name;
    std::string text;     // all but number and count
    double number = 0.0;  // number and count
};

struct EventWords {
    const char* pattern = "";  // one of event_patterns()
    std::vector<EventArgument> arguments;
};

// The words of `event` alone.
EventWords event_words(const PlantEvent& event);
// The words of the entry that `event` opens (see PlantEvent::opens_entry)
// where each command is one entry: those of its command as a whole.
EventWords entry_words(const PlantEvent& event);

// `words` in English: numbers written as the shortest text that reads back
// exact, a count in whole digits.
std::string english_text(const EventWords& words);
// english_text(event_words(event)).
std::string event_text(const PlantEvent& event);

// Every pattern event_words() and entry_words() use.
std::span<const char* const> event_patterns();

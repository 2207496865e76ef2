// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/ModelTexts.h"

#include <QCoreApplication>
#include <QLocale>

#include "wording/Wording.h"

namespace ui {

namespace {

// Every message of default_alarms(), in its order.
constexpr const char* kAlarmMessages[] = {
    QT_TRANSLATE_NOOP("Alarm", "Cooling flow through VX1 low"),
    QT_TRANSLATE_NOOP("Alarm", "P1 commanded to run but gives no flow"),
    QT_TRANSLATE_NOOP("Alarm", "Pressure after P1 (N3) high"),
    QT_TRANSLATE_NOOP("Alarm", "Pressure drop across VX1 high"),
    QT_TRANSLATE_NOOP("Alarm", "F1 dirty and no backflush under way"),
    QT_TRANSLATE_NOOP("Alarm", "F1 dirty: backflush due"),
    QT_TRANSLATE_NOOP("Alarm", "V1 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V1 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V2 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V2 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V3 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V3 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V4 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V4 passes flow while closed"),
    QT_TRANSLATE_NOOP("Alarm", "V5 does not follow its command"),
    QT_TRANSLATE_NOOP("Alarm", "V5 passes flow while closed"),
};

// Every cause and action of default_alarms(), the valves' once for all five:
// listed here only for the catalogue, as alarm_text() looks them up.
[[maybe_unused]] constexpr const char* kAlarmResponses[] = {
    QT_TRANSLATE_NOOP("Alarm",
                      "The valve's opening stays away from its last command: it may be stuck or "
                      "slow (a fault). The command may be yours or come from the filter's "
                      "automatic backflush, which opens and closes V2, V4 and V5 by itself."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Compare the valve's opening (vpos) with what it should be and command it "
                      "again. If it still does not move, tell the instructor, and lead the water "
                      "another way if there is one."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The valve is closed but water still flows through it: it leaks (a fault) or "
                      "does not close fully."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Check that the valve's opening (vpos) is 0. If water still passes, tell the "
                      "instructor; if the flow must stop, close another valve on the same line."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Too little cooling water reaches the heat exchanger VX1: a valve on the main line (V1, V2 "
        "or V3) is closed or closing, the pump runs slowly, or the filter F1 is dirty."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Check that V1 and V3 are open, and V2 unless the filter is backflushing (V4 "
                      "then carries the flow). If the filter's cleanliness is low, let its "
                      "backflush run or backflush it by hand."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "The pump has been started but moves almost no water: it has tripped (stopped by a fault), "
        "or the line through it is closed (V1, or V2 and V4 both)."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Look at the pump's speed: if it is 0, the pump has stopped; tell the "
                      "instructor. Otherwise open the closed valve of the main line."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The water after the pump has nowhere to go: a valve after the pump is "
                      "closed (V3, or V2 while V4 is closed too)."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Open the valve that closes the line, or stop the pump until the line is open again."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The pressure falls across the heat exchanger VX1 more than it should: the "
                      "line after VX1 is being closed or switched over (as at the start of a "
                      "backflush), or more water than usual is pushed through it."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Wait a few seconds: a switch-over passes by itself. If the alarm stays, check the valves "
        "after VX1 (V2, V4 and V3) and open one that was closed by mistake."),
    QT_TRANSLATE_NOOP("Alarm",
                      "The filter is very dirty (cleanliness below 0.18) and its automatic "
                      "backflush has not started: the automatic backflush may be out of order."),
    QT_TRANSLATE_NOOP("Alarm",
                      "Backflush the filter by hand: open V4 and V5, then close V2. Once its "
                      "cleanliness is back near 1, open V2 and close V4 and V5."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "The filter's cleanliness is below 0.5: the water running through the filter slowly "
        "dirties it. This is normal; the warning \"Rensa\" blinks at the same time."),
    QT_TRANSLATE_NOOP(
        "Alarm",
        "Nothing yet: below 0.2 the filter backflushes itself (V4 and V5 open and V2 closes for "
        "about half a minute). Acknowledge the alarm and watch that the backflush starts."),
};

// Every name fault_kind_name() gives, in the order of FaultKind.
constexpr const char* kFaultKindNames[] = {
    QT_TRANSLATE_NOOP("Malfunction", "stuck"),       QT_TRANSLATE_NOOP("Malfunction", "leak"),
    QT_TRANSLATE_NOOP("Malfunction", "slow"),        QT_TRANSLATE_NOOP("Malfunction", "trip"),
    QT_TRANSLATE_NOOP("Malfunction", "worn"),        QT_TRANSLATE_NOOP("Malfunction", "fouling"),
    QT_TRANSLATE_NOOP("Malfunction", "nobackflush"), QT_TRANSLATE_NOOP("Malfunction", "frozen"),
    QT_TRANSLATE_NOOP("Malfunction", "bias"),
};

// Every pattern event_patterns() gives, in its order.
constexpr const char* kEventPatterns[] = {
    QT_TRANSLATE_NOOP("PlantEvent", "%1 opened"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 closed"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 started"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 stopped"),
    QT_TRANSLATE_NOOP("PlantEvent", "%1 travel time set to %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Backflush: %1 opened"),
    QT_TRANSLATE_NOOP("PlantEvent", "Backflush: %1 closed"),
    QT_TRANSLATE_NOOP("PlantEvent", "Malfunction: %1 %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Malfunction: %1 %2 %3"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: every malfunction"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: %1"),
    QT_TRANSLATE_NOOP("PlantEvent", "Repaired: %1 %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 raised: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 cleared: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 acknowledged: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 shelved for %2 s: %3"),
    QT_TRANSLATE_NOOP("PlantEvent", "Alarm %1 unshelved: %2"),
    QT_TRANSLATE_NOOP("PlantEvent", "All alarms acknowledged (%1)"),
};

// Every failure's pattern of the model's lists, in their order; a pattern
// without words ("%1", "%1: %2") reads the same in every language and is
// not listed for the catalogue.
constexpr ProblemCode kProblemPatterns[] = {
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "the file is empty")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "the lines end in CR only (old Mac style); a "
                                   "snapshot's lines end in LF or CR LF")},
    {"Snapshot",
     QT_TRANSLATE_NOOP("Snapshot", "the last line has no line end: the file is cut short")},
    {"Snapshot",
     QT_TRANSLATE_NOOP("Snapshot", "not a Morvika snapshot: the first line is not %1 or %2")},
    {"Snapshot",
     QT_TRANSLATE_NOOP("Snapshot",
                       "unknown snapshot version %1; this program reads versions 1 to %2")},
    {"Snapshot",
     QT_TRANSLATE_NOOP("Snapshot", "line %1: expected a field name, a blank and a value, not %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: expected 'alarm TAG STATE HELD SINCE "
                                   "SHELVED_UNTIL', not %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: bad alarm tag %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: unknown alarm state %2, expected normal, "
                                   "active, acknowledged or returned")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: bad alarm counts %2, expected the state "
                                   "and three whole numbers")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: the alarm %2 is given twice")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: expected 'fault TARGET KIND' or 'fault "
                                   "TARGET KIND VALUE', not %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: unknown malfunction %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 needs a value")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 takes no value")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: the value %2 is not a finite number")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: the malfunction %2 of %3 is given twice")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: bad armed command %2: %3")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: unknown field %2")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: field %2 is given twice")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: step %2 is not a whole number")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: step %2 is beyond the last step a plant "
                                   "can reach (%3, a thousand years of plant time)")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 must be 0 or 1, not %3")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 %3 is not a number")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 %3 is not a finite number")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 %3 is below %4")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "line %1: %2 %3 is out of range [%4, %5]")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot", "field %1 is missing")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "%1 %2 is not the pressure of this fixed node, "
                                   "which the plant holds at %3")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "line %1: the armed command at step %2 is not "
                                   "after the snapshot's step %3")},
    {"Snapshot", QT_TRANSLATE_NOOP("Snapshot",
                                   "the alarm %1 has a state its steps cannot give at "
                                   "the snapshot's step %2")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction",
                                      "unknown target %1, expected V1 to V5, P1, F1, "
                                      "VX1 or a shown value such as N3.tryck")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "%1 takes %2, not %3")},
    {"Malfunction", "%1"},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "%1 or %2")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "%1, %2 or %3")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "leak %1 is out of range: 0 < X <= 1")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "slow %1 is out of range: K >= 1")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "worn %1 is out of range: 0 < K < 1")},
    {"Malfunction",
     QT_TRANSLATE_NOOP("Malfunction", "fouling %1 of VX1 is out of range: 0 < K < 1")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "fouling %1 of F1 is out of range: K > 0")},
    {"Malfunction", QT_TRANSLATE_NOOP("Malfunction", "bias %1 is not a finite number")},
    {"Command", QT_TRANSLATE_NOOP("Command", "unknown component %1, expected V1 to V5 or P1")},
    {"Command", QT_TRANSLATE_NOOP("Command", "bad value %1, expected a number in [0.1, 1.0]")},
    {"Command", QT_TRANSLATE_NOOP("Command", "repair:all takes no kind")},
    {"Command", QT_TRANSLATE_NOOP("Command",
                                  "unknown target %1, expected V1 to V5, P1, F1, VX1, a shown "
                                  "value such as N3.tryck, or all")},
    {"Command",
     QT_TRANSLATE_NOOP("Command", "expected S:fail:TARGET:KIND or S:fail:TARGET:KIND:VALUE")},
    {"Command", QT_TRANSLATE_NOOP("Command", "expected S:repair:TARGET or S:repair:TARGET:KIND")},
    {"Command", QT_TRANSLATE_NOOP("Command",
                                  "unknown malfunction %1, expected stuck, leak, slow, trip, worn, "
                                  "fouling, nobackflush, frozen or bias")},
    {"Command", QT_TRANSLATE_NOOP("Command", "%1 needs a value: S:fail:TARGET:%2:VALUE")},
    {"Command", QT_TRANSLATE_NOOP("Command", "%1 takes no value: S:fail:TARGET:%2")},
    {"Command", QT_TRANSLATE_NOOP("Command", "bad value %1, expected a number")},
    {"Command",
     QT_TRANSLATE_NOOP("Command", "bad alarm tag %1, expected a tag such as F1-DIRTY, or all")},
    {"Command", QT_TRANSLATE_NOOP("Command", "bad alarm tag %1, expected a tag such as F1-DIRTY")},
    {"Command",
     QT_TRANSLATE_NOOP("Command", "bad shelving time, expected seconds from 0 to 28800")},
    {"Command", QT_TRANSLATE_NOOP("Command", "expected S:ack:TAG or S:ack:all")},
    {"Command", QT_TRANSLATE_NOOP("Command", "expected S:shelve:TAG:SECONDS")},
    {"Command", QT_TRANSLATE_NOOP("Command", "bad value %1, expected seconds from 0 to 28800")},
    {"Command",
     QT_TRANSLATE_NOOP("Command", "expected S:open:NAME, S:close:NAME or S:gt:NAME:VALUE")},
    {"Command",
     QT_TRANSLATE_NOOP("Command", "bad time %1, expected m:ss or m:ss.s, e.g. 1:30 or 1:30.4")},
    {"Command", QT_TRANSLATE_NOOP("Command", "bad step %1, expected a whole number, 0 or more")},
    {"Command",
     QT_TRANSLATE_NOOP("Command",
                       "unknown action %1, expected open, close, gt, fail, repair, ack or shelve")},
    {"Command", QT_TRANSLATE_NOOP("Command", "expected S:gt:NAME:VALUE")},
    {"Command", QT_TRANSLATE_NOOP("Command", "expected S:%1:NAME")},
    {"FileProblem",
     QT_TRANSLATE_NOOP("FileProblem", "not a regular file (a device, pipe or socket)")},
    {"FileProblem", QT_TRANSLATE_NOOP("FileProblem", "too large for %1 (over %2 KiB)")},
    {"FileProblem",
     QT_TRANSLATE_NOOP("FileProblem",
                       "not a regular file (a device, pipe or socket); not replaced")},
    {"FileProblem", QT_TRANSLATE_NOOP("FileProblem", "cannot write %1: %2")},
    {"SystemProblem", "%1"},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson", "cannot read the lesson %1: %2")},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson", "cannot read the solution %1: %2")},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson", "cannot load the snapshot %1: %2")},
    {"Lesson", "%1: %2"},
    {"Lesson", "%1:%2"},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson",
                                 "a carriage return inside a line: lines must end in LF "
                                 "or CR LF")},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson", "bad command %1: %2")},
    {"Lesson",
     QT_TRANSLATE_NOOP("Lesson", "the command %1 comes before the lesson's start (step %2)")},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson",
                                 "the command %1 names no alarm of the lesson: %2 is not "
                                 "one of its tags")},
    {"Lesson", QT_TRANSLATE_NOOP("Lesson",
                                 "nothing to save as a lesson: the plant has not run "
                                 "since the run began at %1")},
};

// The phrases the file problems' callers give, for the catalogue.
[[maybe_unused]] constexpr const char* kFilePhrases[] = {
    QT_TRANSLATE_NOOP("FileProblem", "a snapshot"),
    QT_TRANSLATE_NOOP("FileProblem", "a lesson"),
    QT_TRANSLATE_NOOP("FileProblem", "a solution"),
};

// Turns one argument of an event into the text that takes its placeholder's place; words_text()
// hands this function to wording::filled(). The kind decides which member is read, `text` for the
// first three kinds and `number` for the last two, and how: names stay as they are, messages and
// malfunction kinds are looked up in the catalogue, numbers follow the locale. For "Malfunction:
// %1 %2 %3", a name V1, a fault kind leak and a number 0.2 give "V1", the translated word for
// "leak", and "0.2" or "0,2".
QString argument_text(const EventArgument& argument) {
    // There is no default case, so a compiler that checks switches over enums can point here when
    // Kind gains an enumerator.
    switch (argument.kind) {
        case EventArgument::Kind::name:
            // A name is not looked up in the catalogue: a component such as V1 is called the same
            // in every language, and translating it would break the link to the names used in
            // commands.
            return QString::fromStdString(argument.text);
        case EventArgument::Kind::alarm_message:
            // Goes through alarm_text() so that a message is looked up under the same context in
            // an event's line as anywhere else that function is used.
            return alarm_text(argument.text);
        case EventArgument::Kind::fault_kind:
            // The English word is the key: "leak" here has to match the entry in kFaultKindNames
            // to the letter, under the same "Malfunction" context.
            return QCoreApplication::translate("Malfunction", argument.text.c_str());
        case EventArgument::Kind::number:
            // The shortest form is the fewest digits that read back as the same number, so 0.1
            // gives "0.1" and not a long tail of digits. The default locale chooses the decimal
            // sign, where the malfunction panel's lists use a point and at most six digits.
            return QLocale().toString(argument.number, 'g', QLocale::FloatingPointShortest);
        case EventArgument::Kind::count:
            // A count arrives in the same floating-point member as a number. Cast to a whole
            // number it gets no decimals and no exponent, though the locale may group its digits:
            // 1200 reads "1,200" in American English. The count must not be negative, since
            // converting such a value to an unsigned type is undefined.
            return QLocale().toString(static_cast<qulonglong>(argument.number));
    }
    // Reached only if the kind holds a value outside the enumerators above; the argument then
    // leaves its place in the text empty.
    return {};
}

}  // namespace

// Looks a text up under the "Alarm" context, which kAlarmMessages and kAlarmResponses are marked
// with, so that messages, causes and actions share this one way in. The English text is itself the
// key: if a letter changes in the model but not in the tables here, the translation is no longer
// found. translate() then gives the English back, which is also how an alarm message that a lesson
// brings itself is shown as it was written.
QString alarm_text(const std::string& text) {
    // The lookup is made at each call and nothing is kept, so the result follows the translators
    // installed at that moment. A window that holds on to the returned text has to ask again after
    // a change of language.
    return QCoreApplication::translate("Alarm", text.c_str());
}

// The sentence is built in the wording code; what is chosen here is the application's Wording, the
// same one problem_text() passes. Checks and problems therefore go through the same translation
// set-up.
QString check_figure_text(const lesson::CheckFigure& figure) {
    return wording::check_figure_text(figure, wording::Wording::application());
}

// Gives the word for showing, not for commands: the command patterns above expect the English
// kinds, such as "stuck" or "leak". Code that builds a command should pass the FaultKind itself,
// as the malfunction panel does, and use this text for its lists.
QString fault_kind_text(FaultKind kind) {
    // translate() needs text that ends in a null character, and the local string provides it and
    // stays alive until the lookup is done.
    const std::string name(fault_kind_name(kind));
    return QCoreApplication::translate("Malfunction", name.c_str());
}

// The pattern is translated first and filled afterwards, because the catalogue's key is the
// pattern with its placeholders: "%1 opened" is found, "V1 opened" would not be. It also lets a
// translation put %2 before %1. With F1-DIRTY, 60 and the message "F1 dirty: backflush due", the
// pattern "Alarm %1 shelved for %2 s: %3" becomes "Alarm F1-DIRTY shelved for 60 s: F1 dirty:
// backflush due"; the message has by then been translated by itself in argument_text().
QString words_text(const EventWords& words) {
    // A lesson's own alarm message may hold "%2": filled() leaves it.
    return wording::filled(QCoreApplication::translate("PlantEvent", words.pattern),
                           words.arguments, argument_text);
}

// Meant for a status that failed: LessonSession::start() and the malfunction panel both test
// theirs before they call it, and the panel shows an empty text for a success. The table
// kProblemPatterns is not read here; it marks the patterns for the catalogue and is handed out by
// listed_problem_patterns().
QString problem_text(const Status& failure) {
    return wording::problem_text(failure, wording::Wording::application());
}

// The span points into a constant table that lives as long as the program, so a caller may keep
// it. Its length comes from the table, and a new entry needs no count changed. The context goes
// with each pattern because the pattern alone does not tell entries apart: "%1" stands under both
// "Malfunction" and "SystemProblem".
std::span<const ProblemCode> listed_problem_patterns() {
    // In a marked entry the context is written twice, once for the ProblemCode and once inside
    // QT_TRANSLATE_NOOP, which leaves just the pattern in the program. The two must agree, or the
    // words are collected under one context and listed under another. Patterns without words are
    // in the span too, so a caller that compares it with the catalogue has to expect no entry for
    // those.
    return kProblemPatterns;
}

// The one list here that has no table in this file: it is passed on from the wording code, which
// owns the entries and decides how long they live.
std::span<const ListedSystemWords> listed_system_words() {
    return wording::listed_system_words();
}

// An event is put into words in two steps: entry_words() gives the English pattern with its
// arguments, and words_text() translates and fills it. As this happens at each call, an event
// shown again after a change of language reads in the new one.
QString entry_text(const PlantEvent& event) {
    // The words made here last until the end of this statement, and the QString returned holds its
    // own text, so nothing is left pointing at them.
    return words_text(entry_words(event));
}

// These are the keys of the "PlantEvent" context, in English and with their placeholders unfilled;
// most take one to three arguments, while "Repaired: every malfunction" takes none. A pattern the
// model gains has to be added to the table, in the model's order. Until it is, the catalogue has
// no entry for it and words_text() shows it in English.
std::span<const char* const> listed_event_patterns() {
    return kEventPatterns;
}

// Holds the messages alone; the causes and actions in kAlarmResponses share the context but are
// not handed out. The order matters to a caller that goes through the model's alarms side by side
// with it: six messages for the plant come first, then two for each valve from V1 to V5. Counted
// from zero, "V3 passes flow while closed" is therefore at 6 + 2 * 2 + 1 = 11.
std::span<const char* const> listed_alarm_messages() {
    return kAlarmMessages;
}

// Gives the English keys, not the translated words fault_kind_text() returns. They follow the
// order of FaultKind, from "stuck" at index 0 to "bias" at index 8, so a kind put into the middle
// of the enum needs its name at the same place in the table.
std::span<const char* const> listed_fault_kind_names() {
    return kFaultKindNames;
}

}  // namespace ui

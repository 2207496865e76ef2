// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runner/EventText.h"

#include <array>
#include <string>
#include <string_view>

#include "base/NumberText.h"
#include "model/ComponentNames.h"

namespace {

// The patterns, each once; event_patterns() lists them for translation.
constexpr const char* kOpened = "%1 opened";
constexpr const char* kClosed = "%1 closed";
constexpr const char* kStarted = "%1 started";
constexpr const char* kStopped = "%1 stopped";
constexpr const char* kTravelTime = "%1 travel time set to %2";
constexpr const char* kBackflushOpened = "Backflush: %1 opened";
constexpr const char* kBackflushClosed = "Backflush: %1 closed";
constexpr const char* kMalfunction = "Malfunction: %1 %2";
constexpr const char* kMalfunctionValue = "Malfunction: %1 %2 %3";
constexpr const char* kRepairedAll = "Repaired: every malfunction";
constexpr const char* kRepaired = "Repaired: %1";
constexpr const char* kRepairedKind = "Repaired: %1 %2";
constexpr const char* kRaised = "Alarm %1 raised: %2";
constexpr const char* kCleared = "Alarm %1 cleared: %2";
constexpr const char* kAcknowledged = "Alarm %1 acknowledged: %2";
// The number of seconds sits between tag and message here, so the message is %3 and not %2 as in
// the other single-alarm patterns. The argument list built for this pattern has to keep that
// order.
constexpr const char* kShelved = "Alarm %1 shelved for %2 s: %3";
constexpr const char* kUnshelved = "Alarm %1 unshelved: %2";
constexpr const char* kAllAcknowledged = "All alarms acknowledged (%1)";

// A new pattern has to be entered here as well as defined above: event_patterns() hands out this
// array, and a pattern missing from it would be used but not listed for translation.
constexpr std::array kPatterns = {
    kOpened,          kClosed,      kStarted,          kStopped,     kTravelTime, kBackflushOpened,
    kBackflushClosed, kMalfunction, kMalfunctionValue, kRepairedAll, kRepaired,   kRepairedKind,
    kRaised,          kCleared,     kAcknowledged,     kShelved,     kUnshelved,  kAllAcknowledged,
};

EventArgument name(std::string text) {
    return {EventArgument::Kind::name, std::move(text)};
}

EventArgument message(const PlantEvent& event) {
    return {EventArgument::Kind::alarm_message, event.message};
}

// A command given to a valve or the pump, by the operator or the filter.
EventWords command_words(const PlantEvent& event) {
    if (!event.command) {
        return {kOpened, {name(event.target)}};  // never told so: every command event has one
    }
    // From here on the words come from the command's own target and action; the event contributes
    // only its kind.
    const Command& command = *event.command;
    // The pump starts and stops where a valve opens and closes.
    const bool pump = command.target == kPumpName;
    // Tested before the pump in the choices below, so a backflush command keeps its prefix
    // whatever its target.
    const bool backflush = event.kind == EventKind::backflush;
    switch (command.action) {
        case Action::open:
            return {backflush ? kBackflushOpened
                    : pump    ? kStarted
                              : kOpened,
                    {name(command.target)}};
        case Action::close:
            return {backflush ? kBackflushClosed
                    : pump    ? kStopped
                              : kClosed,
                    {name(command.target)}};
        case Action::set_gt:
            // The value goes in as a number with an empty text, leaving its formatting to whoever
            // fills the pattern.
            return {kTravelTime,
                    {name(command.target), {EventArgument::Kind::number, {}, command.value}}};
        default:
            return {kOpened, {name(command.target)}};  // no other command is told as a command
    }
}

// Fits only patterns whose %1 is the tag and %2 the message. Shelving, with its extra number,
// builds its own arguments.
EventWords alarm_words(const PlantEvent& event, const char* pattern) {
    return {pattern, {name(event.target), message(event)}};
}

}  // namespace

EventWords event_words(const PlantEvent& event) {
    switch (event.kind) {
        case EventKind::command:
        case EventKind::backflush:
            return command_words(event);
        case EventKind::malfunction: {
            // Without a fault to name, %2 is filled with an empty text, so the English ends in the
            // space after the target.
            if (!event.command || !event.command->fault) {
                return {kMalfunction, {name(event.target), name("")}};
            }
            const Command& command = *event.command;
            EventWords words{
                kMalfunction,
                {name(event.target),
                 {EventArgument::Kind::fault_kind, std::string(fault_kind_name(*command.fault))}}};
            // Pattern and argument change together: the third argument belongs to the %3 that only
            // kMalfunctionValue has.
            if (fault_has_value(*command.fault)) {
                words.pattern = kMalfunctionValue;
                words.arguments.push_back({EventArgument::Kind::number, {}, command.value});
            }
            return words;
        }
        case EventKind::repair:
            // Compared before the fault is looked at, so a repair aimed at everything gets this
            // wording even if its command names a kind.
            if (event.target == "all") {
                return {kRepairedAll, {}};
            }
            if (event.command && event.command->fault) {
                return {kRepairedKind,
                        {name(event.target),
                         {EventArgument::Kind::fault_kind,
                          std::string(fault_kind_name(*event.command->fault))}}};
            }
            return {kRepaired, {name(event.target)}};
        case EventKind::alarm_raised:
            return alarm_words(event, kRaised);
        case EventKind::alarm_cleared:
            return alarm_words(event, kCleared);
        case EventKind::alarm_acknowledged:
            return alarm_words(event, kAcknowledged);
        case EventKind::alarm_shelved: {
            // An event that carries no command reads as shelved for 0 s.
            const double seconds = event.command ? event.command->value : 0.0;
            return {
                kShelved,
                {name(event.target), {EventArgument::Kind::number, {}, seconds}, message(event)}};
        }
        case EventKind::alarm_unshelved:
            return alarm_words(event, kUnshelved);
    }
    // Every listed kind returns inside the switch; this return serves a value outside the
    // enumeration.
    return {kOpened, {name(event.target)}};
}

EventWords entry_words(const PlantEvent& event) {
    // Here the command's target is "all" while the event's own target is one alarm's tag. With
    // three alarms acknowledged, parts is 3 and the entry reads "All alarms acknowledged (3)". The
    // part number is not checked, so the caller picks the event that opens the entry.
    if (event.command && event.command->action == Action::ack && event.command->target == "all") {
        return {kAllAcknowledged,
                {{EventArgument::Kind::count, {}, static_cast<double>(event.parts)}}};
    }
    return event_words(event);
}

std::string english_text(const EventWords& words) {
    std::string text;
    // Looking one character ahead stays within the string: when p is at the last character, p[1]
    // is the terminating zero, which is no digit.
    for (const char* p = words.pattern; *p != '\0'; ++p) {
        // Places are %1 to %9: no pattern has more.
        if (p[0] == '%' && p[1] >= '1' && p[1] <= '9') {
            // Places count from 1 and arguments from 0: for "%2", '2' - '1' gives index 1, the
            // second argument.
            const auto index = static_cast<std::size_t>(p[1] - '1');
            // A place without an argument is left out of the text, its "%n" included.
            if (index < words.arguments.size()) {
                const EventArgument& argument = words.arguments[index];
                switch (argument.kind) {
                    case EventArgument::Kind::number:
                        text += number_text(argument.number);
                        break;
                    case EventArgument::Kind::count:
                        // The count was stored as a double; the cast makes it print as "3" and not
                        // "3.000000".
                        text += std::to_string(static_cast<unsigned long long>(argument.number));
                        break;
                    // Names, alarm messages and fault kinds go in as they stand, since English is
                    // the language they are kept in.
                    default:
                        text += argument.text;
                        break;
                }
            }
            // Steps onto the digit; the loop's own increment then passes it.
            ++p;
            continue;
        }
        // A percent sign not followed by 1 to 9 is copied like any other character.
        text += *p;
    }
    return text;
}

std::string event_text(const PlantEvent& event) {
    // Built on event_words() and not entry_words(), so each event of an acknowledgement of all
    // alarms names its own alarm.
    return english_text(event_words(event));
}

std::span<const char* const> event_patterns() {
    // The span refers to a constant with static storage, so callers may keep it for the whole run
    // of the program.
    return kPatterns;
}

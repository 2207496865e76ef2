// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The toolkit-free model's English texts that the windows show, put into
// the user's language where they are shown: the default alarms' messages
// (Alarm.h) in the trainee's panel and the event list, and the malfunction
// kinds' names (Malfunction.h) in the instructor's malfunction panel.
//
// The events' wordings (EventText.h) are translated here too, context
// "PlantEvent", with their arguments formatted in the user's language, and
// so are typed failures (Status.h): the snapshot reader's (context
// "Snapshot"), a malfunction's check ("Malfunction"), a command's reading
// ("Command"), reading and writing a
// file ("FileProblem"), the system's words for the common error numbers
// ("SystemProblem"), and the frames of a lesson's or a solution's failures
// ("Lesson"), whose rules are told in English within them. The failures
// and a check's figures are worded by wording/Wording.h, in the
// application's language here, in each trainee's in the class server.
//
// The model keeps its texts in English, as commands, files and morvika-sim
// use them. The ui lists each of them for Qt's lupdate (context "Alarm" and
// "Malfunction"), and a test checks that the lists hold every text the
// model has, so that a text added to the model without a line here fails.
#pragma once

#include <QString>
#include <span>
#include <string>

#include "base/Status.h"
#include "model/Malfunction.h"
#include "runner/EventText.h"
#include "wording/Wording.h"

namespace lesson {
struct CheckFigure;
}

namespace ui {

// An alarm's text (its message, cause or action) in the user's language if
// it is one of the default alarms' texts and translated, else as it is (an
// alarm a lesson defines keeps its own words).
QString alarm_text(const std::string& text);
// The kind's name as the instructor reads it, e.g. "stuck".
QString fault_kind_text(FaultKind kind);

// `words` in the user's language: the pattern translated, numbers in its
// form (a decimal comma in Swedish), messages and malfunction kinds
// translated where they have a translation, names and log lines as they are.
QString words_text(const EventWords& words);
// What a lesson's check measured, in the user's language, numbers as the
// language writes them: lesson::figure_text() in English.
QString check_figure_text(const lesson::CheckFigure& figure);

// The entry `event` opens in a list of events, in the user's language.
QString entry_text(const PlantEvent& event);

// The failure `failure` in the user's language: a typed one from its code's
// translation and its arguments (numbers as the language writes them, a
// phrase and the system's words translated where a translation exists, a
// failure within worded in turn); one told in words only as those words.
QString problem_text(const Status& failure);

// The English texts listed for translation.
std::span<const char* const> listed_alarm_messages();
std::span<const char* const> listed_fault_kind_names();
std::span<const char* const> listed_event_patterns();
// Every failure's context and pattern listed for translation: those of
// snapshot::problem_codes(), fault_problem_codes(), command_problem_codes(),
// read_problem_codes(), write_problem_codes(), kSystemProblem,
// lesson::problem_codes() and lesson::kNothingToSave.
std::span<const ProblemCode> listed_problem_patterns();
// The error numbers whose system words are listed, and those words.
using ListedSystemWords = wording::ListedSystemWords;
std::span<const ListedSystemWords> listed_system_words();

}  // namespace ui

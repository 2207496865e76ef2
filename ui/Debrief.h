// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The debrief of a lesson as a PDF on A4, written with Qt's own PDF writer:
// the lesson's title and description, the trainee, the date, the speeds
// used, the score and pass or fail; each check said in a sentence (what it
// measures, over which plant time), with its figure and deduction; the
// trends of the values the band checks watch, from the runner's history,
// with time and value ticks, their bands shaded and their limits labelled,
// and the commands, malfunctions and alarms marked, told apart in a
// legend; the alarm figures; and the timeline of the run's events in their
// own words, at plant time.
//
// Everything is written in the language of the catalogue installed
// (Translations.h), numbers in the default locale's form: a decimal comma
// in Swedish. No window or dialog is involved, so that the debrief can be
// written without a display.
#pragma once

#include <QColor>
#include <QString>

namespace lesson {
struct LessonCheck;
}

namespace ui {

class EventRecorder;
class LessonSession;
class PlantClock;

// The colour a band is shaded in on the debrief's trends.
inline const QColor kBandShade{198, 232, 198};

// Writes the debrief of `session`'s lesson to `path`, whole or not at all:
// made in memory, it replaces the file as replace_file() does (FileWrite.h),
// and anything at `path` that is not a regular file is refused without
// being opened. Empty on success, otherwise a message naming the file and
// the reason.
QString write_debrief(const QString& path, const LessonSession& session, const PlantClock& clock,
                      const EventRecorder& events);

// The name proposed for the debrief of `session`'s lesson:
// "LESSON-TRAINEE-DATE.pdf", the lesson file's base name, the trainee's name
// with every character a file name should not hold (a slash, a control
// character, a space, ...) made '_', and the lesson's start as yyyy-MM-dd.
// Without a trainee's name: "LESSON-DATE.pdf". Only when has_lesson().
QString debrief_file_name(const LessonSession& session);
// That name in the user's documents folder (QStandardPaths), or in the home
// folder if there is none.
QString proposed_debrief_path(const LessonSession& session);

}  // namespace ui

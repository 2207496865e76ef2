// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The debrief of a lesson as a PDF on A4, written with Qt's own PDF writer:
// the lesson's title, the trainee, the date, the score and pass or fail;
// each check with its figure and deduction; the trends of the values the
// band checks watch, from the runner's history, with their bands shaded and
// the events, malfunctions and alarms marked; the alarm figures; and the
// timeline of the run's events.
#pragma once

#include <QColor>
#include <QString>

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

}  // namespace ui

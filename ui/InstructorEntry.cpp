// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The one exported entry of the instructor library (see InstructorModule.h):
// the program finds it by name after loading the library.

#include "ui/InstructorEntry.h"

#include "ui/InstructorWindow.h"

extern "C" QWidget* morvika_make_instructor_window(ui::PlantClock& clock, ui::EventRecorder& events,
                                                   const AlarmHistory& alarm_history,
                                                   ui::LessonSession& lessons, QWidget* parent) {
    return new ui::InstructorWindow(clock, events, alarm_history, lessons, parent);
}

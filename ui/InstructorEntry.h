// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The factory the instructor library exports under kInstructorFactoryName
// (InstructorModule.h), declared for the programs that link the instructor
// code in and give it to the operator window themselves.
#pragma once

#include <type_traits>

#include "ui/InstructorModule.h"

// Makes the instructor window, not shown, as a child window of `parent`; see
// InstructorFactory for what the arguments must outlive.
extern "C" QWidget* morvika_make_instructor_window(ui::PlantClock& clock, ui::EventRecorder& events,
                                                   const AlarmHistory& alarm_history,
                                                   ui::LessonSession& lessons, QWidget* parent);

// The declaration above has the type the program looks for.
static_assert(std::is_same_v<decltype(&morvika_make_instructor_window), ui::InstructorFactory>);

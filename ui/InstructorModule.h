// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor window's code lives in a library of its own, loaded at run
// time when F2 first opens the window, so that a program that shows only the
// plant window never maps it, nor Qt Charts, which only it links.
//
// The library exports one C function, named kInstructorFactoryName, of type
// InstructorFactory: it makes the instructor window over the plant clock,
// the event recorder, the alarm history and the lesson session, all four
// owned by the caller and outliving the window, as a child window of
// `parent` (which deletes it); the window is not shown. The library uses
// the program's own copy of these classes and of everything below them: the
// program exports its symbols and the library leaves them undefined, so
// only a program built that way can load it.
//
// The library is looked for, in this order:
//   1. installed: the file kInstructorLibraryName in the folder
//      MORVIKA_INSTRUCTOR_RELATIVE_DIR (../lib/morvika/modules for the usual layout)
//      relative to the folder of the running program;
//   2. in the build tree it was built in, at the path the build gave
//      (MORVIKA_BUILD_INSTRUCTOR_LIBRARY), so that a program run from its
//      build folder finds it.
// Once loaded it stays loaded until the program ends. The operator window
// is given where it finds the factory (InstructorSource): the program gives
// instructor_library(); a program that links the instructor code in (the
// window tests) gives its own factory, and nothing is loaded.
#pragma once

#include <QString>

#include "base/Status.h"

class AlarmHistory;
class QWidget;

namespace ui {

class EventRecorder;
class LessonSession;
class PlantClock;

using InstructorFactory = QWidget* (*)(PlantClock& clock, EventRecorder& events,
                                       const AlarmHistory& alarm_history, LessonSession& lessons,
                                       QWidget* parent);

// What a load gives: the factory found in the library. (A struct rather than
// the bare pointer: with T a function pointer, Result<T>'s constructor
// argument `value` would shadow its member function value(), which -Wshadow
// reports.)
struct InstructorLibrary {
    InstructorFactory make_window = nullptr;
};

// The exported name of the factory in the library.
inline constexpr char kInstructorFactoryName[] = "morvika_make_instructor_window";
// The file name of the library.
inline constexpr char kInstructorLibraryName[] = "libmorvika_instructor.so";

// The path the library is loaded from: the installed one if that file
// exists, else the build tree's, else the installed one (whose load then
// fails, saying the file is missing).
QString instructor_library_path();

// Loads the library at `path` with every symbol resolved at once and finds
// its factory; the failure carries QLibrary's reason (no such file,
// undefined symbol, no factory in it). Loading the same file again returns
// the same factory.
Result<InstructorLibrary> load_instructor_library(const QString& path);

// The factory of the library at instructor_library_path(), loaded at the
// first call; a failed load is tried again at the next call.
Result<InstructorLibrary> instructor_library();

// Where a window finds the instructor factory, asked when the instructor
// window is first opened: instructor_library in the program.
using InstructorSource = Result<InstructorLibrary> (*)();

}  // namespace ui

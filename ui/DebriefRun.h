// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A lesson's debrief written without a window: the lesson run from its
// start to its end with a solution's commands, as morvika-sim --lesson runs
// it, but through the objects the windows use (a plant runner, its clock,
// the event recorder, the alarms' history and the lesson session), so that
// the PDF is the one the lesson panel would write after the same run.
//
// Needs a QGuiApplication for the fonts (the offscreen platform will do);
// shows nothing and asks nothing, so that a server can write one debrief
// per trainee.
#pragma once

#include <QString>

namespace ui {

struct DebriefJob {
    QString pdf;       // the debrief to write
    QString lesson;    // the lesson file
    QString solution;  // the trainee's commands, a solution file; empty: none
    QString trainee;   // the trainee's name, may be empty
};

// Runs the job's lesson to its end (or an hour of plant time after its
// start, for a lesson that ends on a condition that never holds) at x1,
// running on through the freezes the lesson asks for, and writes its
// debrief. Empty on success; otherwise the reason, naming the file.
QString write_debrief_of_run(const DebriefJob& job);

}  // namespace ui

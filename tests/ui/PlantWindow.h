// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Shared pieces of the instructor and trend tests: the plant window with
// its log in a temporary directory, pressing keys into it, choosing a menu
// command, running the plant to a step, and morvika-sim's own answers.
#pragma once

#include <QByteArray>
#include <QMenu>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/ui/UiHelpers.h"
#include "ui/Form1.h"
#include "ui/PlantClock.h"

namespace ui {
class InstructorWindow;
}

struct PlantWindow {
    // F2 asks `instructor` for the instructor window's factory.
    explicit PlantWindow(ui::InstructorSource instructor = &linked_instructor)
        : form(log.sink(), instructor) {}

    WindowLog log;
    ui::Form1 form;
    QTimer* timer = form.findChild<QTimer*>(QStringLiteral("timer"));
    ui::PlantClock* clock = form.findChild<ui::PlantClock*>();
};

// Shows `widget` and makes it the window that takes the keys.
bool show_active(QWidget& widget);

// What a press showed: the menu's object name (empty if none opened), its
// top-left in the window's client coordinates and its item texts.
struct MenuShown {
    QString menu;
    QPoint at;
    QStringList items;
};

// Presses `button` at `point`. While the menu that the press opened is
// shown, `in_menu` runs with it; a menu still open afterwards is dismissed
// with Escape.
MenuShown press_for_menu(ui::Form1& form, Qt::MouseButton button, QPoint point,
                         const std::function<void(QMenu&)>& in_menu = {});

// Clicks the item of `menu` with the text `text`; false if it has none.
bool click_item(QMenu& menu, const QString& text);

// Opens the menu of the component at `point` with a left press and chooses
// the item `item`, whose command (and any dialog it shows) runs before this
// returns; a test failure if the menu or the item is not there.
void choose(ui::Form1& form, QPoint point, const QString& item);

// Shows the window, freezes the plant at its start and starts the pump from
// its menu: the plant as morvika-sim's `--at 0:open:P1` begins.
// Activates the plant window and opens the instructor window with F2, as a
// teacher does; the window once it is shown, or null.
ui::InstructorWindow* open_instructor_window(PlantWindow& w);

bool start_pump_frozen(PlantWindow& w);

// Runs the plant at its speed until it has taken `steps` steps, then
// freezes it; false if it did not get there in time.
bool run_until(PlantWindow& w, std::uint64_t steps);

// The standard output of morvika-sim with `arguments`; if it cannot be
// run or exits with a status other than 0, a text saying so, which no
// caller's expected output equals.
std::string sim_run(const std::vector<std::string>& arguments);
QByteArray sim_output(const std::vector<std::string>& arguments);

// The snapshot morvika-sim saves after `steps` steps with `commands` (the
// values of --at), read from a file in `dir`; or, as sim_run, a text
// saying why there is none.
std::string sim_state(std::uint64_t steps, const std::vector<std::string>& commands,
                      const std::filesystem::path& dir);

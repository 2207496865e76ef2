// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/ui/PlantWindow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "tests/SimSpawn.h"
#include "ui/InstructorWindow.h"

// True needs both waits to succeed: the window system must report the window active, and within
// 2000 ms QApplication must name this very widget as its active window.
bool show_active(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    return QTest::qWaitForWindowActive(&widget) &&
           QTest::qWaitFor([&] { return QApplication::activeWindow() == &widget; }, 2000);
}

MenuShown press_for_menu(ui::Form1& form, Qt::MouseButton button, QPoint point,
                         const std::function<void(QMenu&)>& in_menu) {
    MenuShown shown;
    bool ran = false;
    // Queued before the click, because a press that opens a menu in a nested event loop does not
    // return until that menu closes; the zero timer then fires inside that loop and finds the
    // popup.
    QTimer::singleShot(0, &form, [&] {
        // Set before the null check, so a press that opens no menu still ends the wait below and
        // gives an empty menu name.
        ran = true;
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr) {
            return;
        }
        shown.menu = menu->objectName();
        shown.at = menu->pos() - form.mapToGlobal(QPoint(0, 0));
        for (const QAction* item : menu->actions()) {
            shown.items << item->text();
        }
        if (in_menu) {
            in_menu(*menu);
        }
        // `in_menu` may already have closed the menu by choosing an item.
        if (menu->isVisible()) {
            QTest::keyClick(menu, Qt::Key_Escape);
        }
    });
    QTest::mouseClick(&form, button, Qt::NoModifier, point);
    // If the click returned without running an event loop, the timer has yet to fire, and this
    // wait lets it.
    if (!QTest::qWaitFor([&] { return ran; }, 2000)) {
        shown.menu = QStringLiteral("<press never returned to the event loop>");
    }
    return shown;
}

// Texts are compared exactly, including any mnemonic ampersand, and the first match is clicked.
bool click_item(QMenu& menu, const QString& text) {
    for (QAction* item : menu.actions()) {
        if (item->text() == text) {
            QTest::mouseClick(&menu, Qt::LeftButton, Qt::NoModifier,
                              menu.actionGeometry(item).center());
            return true;
        }
    }
    return false;
}

void choose(ui::Form1& form, QPoint point, const QString& item) {
    bool chosen = false;
    // `chosen` stays false both when no menu opened and when the menu lacks the item.
    press_for_menu(form, Qt::LeftButton, point,
                   [&](QMenu& menu) { chosen = click_item(menu, item); });
    QVERIFY2(chosen, qPrintable(QStringLiteral("no item ") + item));
    QApplication::processEvents();
}

ui::InstructorWindow* open_instructor_window(PlantWindow& w) {
    if (!show_active(w.form)) {
        return nullptr;
    }
    QTest::keyClick(&w.form, Qt::Key_F2);
    auto* window = w.form.findChild<ui::InstructorWindow*>();
    // The null test comes first, so the wait for exposure only gets a window that exists.
    return window != nullptr && QTest::qWaitForWindowExposed(window) ? window : nullptr;
}

bool start_pump_frozen(PlantWindow& w) {
    if (!show_active(w.form)) {
        return false;
    }
    // Frozen before the menu is used, since `choose` runs the event loop, where a running clock
    // could take steps.
    w.clock->set_running(false);
    w.clock->reset();
    choose(w.form, QPoint(465, 450), QStringLiteral("Starta"));
    return w.clock->step() == 0;
}

bool run_until(PlantWindow& w, std::uint64_t steps) {
    w.clock->set_running(true);
    // The step count may pass `steps`, as a tick can take several: from 0 at 50 steps per tick,
    // waiting for 75 stops at 100 or later.
    const bool reached = QTest::qWaitFor([&] { return w.clock->step() >= steps; }, 30000);
    w.clock->set_running(false);
    return reached;
}

namespace {

// Why morvika-sim with `arguments` gave no output; never a CSV or a
// snapshot, so that the caller's comparison fails on it.
std::string failure_text(const std::vector<std::string>& arguments,
                         const simtest::SimResult& result) {
    std::string line = "morvika-sim";
    for (const std::string& argument : arguments) {
        line += " " + argument;
    }
    return line + " failed: " + result.describe();
}

}  // namespace

std::string sim_run(const std::vector<std::string>& arguments) {
    const simtest::SimResult result = simtest::spawn_and_wait(MORVIKA_SIM_PATH, arguments);
    return result.ok() ? result.out : failure_text(arguments, result);
}

QByteArray sim_output(const std::vector<std::string>& arguments) {
    return QByteArray::fromStdString(sim_run(arguments));
}

std::string sim_state(std::uint64_t steps, const std::vector<std::string>& commands,
                      const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "sim.morvika";
    // The interval equals the run length but is never 0: 150 steps give `--every 150`, 0 steps
    // give `--every 1`.
    std::vector<std::string> arguments = {"--steps", std::to_string(steps),
                                          "--every", std::to_string(steps == 0 ? 1 : steps),
                                          "--save",  file.string()};
    for (const std::string& command : commands) {
        arguments.insert(arguments.end(), {"--at", command});
    }
    const simtest::SimResult result = simtest::spawn_and_wait(MORVIKA_SIM_PATH, arguments);
    // The file is read only after a successful run, so a failure gives the error text instead.
    return result.ok() ? read_file(file) : failure_text(arguments, result);
}

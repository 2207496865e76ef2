// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operator window: the schematic of the plant, animated five times a
// second, with a menu for each valve and for the pump.
//
// The window owns the drawing surface `Canvas` (an image of the client area
// that keeps its pixels) and the plant runner `runner` with the circuit and
// its sixteen components; the components hold the surface and live as long
// as the window. The timer ticks every 200 ms and the plant clock steps the
// plant (one step per tick unless the instructor froze it or changed its
// speed); a press on a valve or the pump opens its menu beside it, whose
// commands go through the runner to the component that was pressed. F2
// opens the instructor window, whose code is loaded then (InstructorModule.h).
#pragma once

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "display/qt/QtGraphics.h"
#include "model/Command.h"
#include "runner/AlarmHistory.h"
#include "runner/PlantRunner.h"
#include "ui/InstructorModule.h"

class QMouseEvent;
class QPaintEvent;
class QShowEvent;

namespace ui {

class AlarmPanel;
class EventRecorder;
class LessonSession;
class PlantClock;

class Form1 : public QWidget {
    Q_OBJECT

  public:
    // Builds the window (not shown), its timer and menus, the surface and the
    // circuit layout. The plant's log lines go to `log`, which must outlive
    // the window; null: none. F2 asks `source` for the instructor
    // window's factory the first time it opens it (instructor_library in the
    // program, which loads its module then).
    Form1(LogSink* log, InstructorSource source);
    ~Form1() override;

  protected:
    void paintEvent(QPaintEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

  private:
    void InitializeComponent();
    // A new item of `menu` whose choice runs `handler` on the component
    // the menu was opened for.
    QAction* add_item(QMenu* menu, const QString& text, void (Form1::*handler)(VVS* component));
    // Gives `action` to `komp` through the plant runner, as a command.
    void give(VVS* komp, Action action, double value = 0.0);
    // The component `menu` was last opened for; null before it opened.
    VVS*& menu_component(const QMenu* menu);

    // One simulation step on the surface, then a copy of what it changed to
    // the screen.
    void timer_Tick();
    // Selects the component under the press and opens its menu beside it.
    void Form1_MouseDown(QMouseEvent* e);
    // Clears the surface and draws every component's symbol.
    void Tervalund_Paint();
    // The menu commands, each on the component its menu was opened for.
    void menuItem1_Click(VVS* komp);
    void menuItem2_Click(VVS* komp);
    void menuItem3_Click(VVS* komp);
    void menuItem4_Click(VVS* komp);
    void menuItem5_Click(VVS* komp);
    void menuItem6_Click(VVS* komp);
    // Opens the travel-time dialog for `komp` and returns when it closes.
    void visa_gtid(VVS* komp);
    // Draws the whole picture anew, symbols and labels: after the plant was
    // put into another state.
    void redraw_all();
    // Opens the instructor window, or raises it.
    void show_instructor();
    // The trainee's alarm panel, made on first use: the first alarm raised,
    // F3 or a lesson's message. Until then the program carries none of it.
    AlarmPanel& alarm_panel();
    // After a plant event: the first alarm raised makes the panel and opens
    // it; once made, the panel follows the alarms itself.
    void open_panel_on_first_alarm(const PlantEvent& event);

    // The component of the last mouse press, or null after a miss; the tests
    // read it (Form1TestAccess, under tests/).
    VVS* klickad_komponent = nullptr;
    friend struct Form1TestAccess;
    VVS* valve_menu_component = nullptr;
    VVS* pump_menu_component = nullptr;
    QtGraphics Canvas;
    // The plant: the runner owns the circuit, with the chain head `first`
    // and the components `n1` to `f1`. Declared after Canvas, so the
    // components go first.
    PlantRunner runner;
    // The alarms of the present run, for the instructor; listens to the
    // runner, so declared after it and gone before it. It hears the runner
    // before the clock does, so what the clock's signals tell the windows
    // is already in it.
    AlarmHistory alarm_history;
    // Children of the window, deleted with it.
    QTimer* timer = nullptr;
    QAction* menuItem1 = nullptr;
    QAction* menuItem2 = nullptr;
    QAction* menuItem3 = nullptr;
    QMenu* VentilMeny = nullptr;
    QMenu* PumpMeny = nullptr;
    QAction* menuItem4 = nullptr;
    QAction* menuItem5 = nullptr;
    QAction* menuItem6 = nullptr;
    PlantClock* clock = nullptr;      // child of the window
    EventRecorder* events = nullptr;  // child of the window
    InstructorSource instructor_source;
    QWidget* instructor = nullptr;     // child of the window, made at the first F2
    AlarmPanel* alarms = nullptr;      // child window, made by alarm_panel()
    LessonSession* lessons = nullptr;  // the lesson running, child of the window
    bool ritad = false;                // Tervalund_Paint has run on the first show
};

}  // namespace ui

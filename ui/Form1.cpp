// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/Form1.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QShowEvent>

#include <QMessageBox>
#include <QShortcut>

#include "model/Steg.h"
#include "ui/AlarmPanel.h"
#include "ui/EventRecorder.h"
#include "ui/Gtid.h"
#include "ui/InstructorKeys.h"
#include "ui/InstructorModule.h"
#include "ui/LessonSession.h"
#include "ui/PlantClock.h"

namespace ui {

namespace {

// The client area in pixels.
constexpr QSize kKlientyta(790, 571);

}  // namespace

Form1::Form1(LogSink* log, InstructorSource source)
    : Canvas(kKlientyta),
      runner(Canvas, PlantRunner::Options{}, log),
      alarm_history(runner),
      instructor_source(source) {
    InitializeComponent();
    clock = new PlantClock(runner, this);
    events = new EventRecorder(*clock, this);
    connect(clock, &PlantClock::restored, this, &Form1::redraw_all);
    add_instructor_keys(this, [plant = clock]() -> PlantControl& { return *plant; });
    auto* instructor_key = new QShortcut(QKeySequence(Qt::Key_F2), this);
    connect(instructor_key, &QShortcut::activated, this, &Form1::show_instructor);
    // The alarms and the trainee's panel: F3 opens it from any Morvika window.
    require_ok(runner.set_alarms(default_alarms()), "the default alarms");
    connect(clock, &PlantClock::event_happened, this, &Form1::open_panel_on_first_alarm);
    auto* alarm_key = new QShortcut(QKeySequence(Qt::Key_F3), this);
    alarm_key->setContext(Qt::ApplicationShortcut);
    connect(alarm_key, &QShortcut::activated, this, [this] { alarm_panel().open_beside(this); });
    // A lesson's messages go to the trainee's panel.
    lessons = new LessonSession(*clock, alarm_history, this);
    // The run before a lesson is set aside, as a reset sets it aside.
    connect(lessons, &LessonSession::starting, events, &EventRecorder::set_aside_run);
    // The panel tells the trainee the task: made, if it is not yet, when a
    // lesson starts; from then on it follows the lessons itself.
    connect(lessons, &LessonSession::briefing_started, this, [this] {
        if (alarms == nullptr) {
            alarm_panel().open_beside(this);
        }
    });
    connect(lessons, &LessonSession::messages_changed, this, [this] {
        if (alarms != nullptr || !lessons->messages().isEmpty()) {
            alarm_panel().show_lesson_messages(lessons->messages());
        }
    });
    // Ticks arrive once the event loop runs.
    timer->start();
}

Form1::~Form1() {
    timer->stop();
    // The children that hear the runner go before it: the runner is a member,
    // destroyed before QWidget's destructor would delete them.
    delete instructor;
    delete alarms;
    delete lessons;
    delete events;
    delete clock;
}

void Form1::InitializeComponent() {
    timer = new QTimer(this);
    timer->setObjectName(QStringLiteral("timer"));
    timer->setInterval(kTickIntervalMs);
    connect(timer, &QTimer::timeout, this, &Form1::timer_Tick);

    VentilMeny = new QMenu(this);
    VentilMeny->setObjectName(QStringLiteral("VentilMeny"));
    menuItem1 = add_item(VentilMeny, QStringLiteral("Öppna"), &Form1::menuItem1_Click);
    menuItem2 = add_item(VentilMeny, QStringLiteral("Stäng"), &Form1::menuItem2_Click);
    menuItem3 = add_item(VentilMeny, QStringLiteral("Gtidkonst"), &Form1::menuItem3_Click);
    PumpMeny = new QMenu(this);
    PumpMeny->setObjectName(QStringLiteral("PumpMeny"));
    menuItem4 = add_item(PumpMeny, QStringLiteral("Starta"), &Form1::menuItem4_Click);
    menuItem5 = add_item(PumpMeny, QStringLiteral("Stoppa"), &Form1::menuItem5_Click);
    menuItem6 = add_item(PumpMeny, QStringLiteral("Gtidskonst"), &Form1::menuItem6_Click);

    setObjectName(QStringLiteral("Form1"));
    setFixedSize(kKlientyta);
    setLayoutDirection(Qt::LeftToRight);
    move(0, 0);
    setWindowTitle(QStringLiteral("Morvika"));
    // paintEvent covers every pixel from the surface; no background fill.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QAction* Form1::add_item(QMenu* menu, const QString& text, void (Form1::*handler)(VVS* component)) {
    QAction* item = menu->addAction(text);
    // The command runs at once, on the component the menu was opened for:
    // presses that come after the menu opened, even queued ones, change the
    // selection but not the menu's component.
    connect(item, &QAction::triggered, this, [this, menu, handler] {
        if (VVS* component = menu_component(menu)) {
            (this->*handler)(component);
        }
    });
    return item;
}

VVS*& Form1::menu_component(const QMenu* menu) {
    return menu == PumpMeny ? pump_menu_component : valve_menu_component;
}

void Form1::paintEvent(QPaintEvent* e) {
    // A rectangle of the region at a time. Clipped to one rectangle the
    // copy is a plain blit; under a clip of several rectangles the raster
    // engine blends the image line by line instead, and hands areas taller
    // than about a hundred lines to worker threads, waking them at every
    // tick for a few labels' worth of pixels.
    const QImage& surface = Canvas.image();
    QPainter p(this);
    for (const QRect& r : e->region()) {
        p.setClipRect(r);
        p.drawImage(r.topLeft(), surface, r);
    }
}

void Form1::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    if (!ritad) {
        ritad = true;
        Tervalund_Paint();
    }
}

void Form1::mousePressEvent(QMouseEvent* e) {
    Form1_MouseDown(e);
    e->accept();
}

void Form1::timer_Tick() {
    // Only what the step drew goes to the screen; an unchanged label draws
    // nothing. Drawing outside a tick (one step from the instructor) shows
    // at the next tick.
    clock->tick();
    const QRegion changed = Canvas.take_changed();
    if (!changed.isEmpty()) {
        update(changed);
    }
}

void Form1::Form1_MouseDown(QMouseEvent* e) {
    const QPoint punkt = e->position().toPoint();
    VVS* traff = nullptr;
    for (VVS* k = runner.circuit().first; k != nullptr && traff == nullptr; k = k->nextkomp()) {
        traff = k->klick(punkt.x(), punkt.y());
    }
    // A miss clears the selection.
    klickad_komponent = traff;
    if (traff != nullptr) {
        QMenu* meny = traff->is_pump() ? PumpMeny : VentilMeny;
        menu_component(meny) = traff;
        // Shows the menu and returns: no event loop of its own runs inside
        // this handler, so no later press can overtake it. Ticks and paints
        // go on while the menu is open.
        meny->popup(mapToGlobal(QPoint(traff->get_x() - 20, traff->get_y() - 60)));
    }
}

void Form1::Tervalund_Paint() {
    Canvas.clear();
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    update();
}

void Form1::give(VVS* komp, Action action, double value) {
    // The target is a valve or the pump of this circuit, the value one the
    // dialog offers: a command the runner takes.
    require_ok(clock->give(Command{clock->step(), action, komp->get_namn(), value, {}}),
               "a command from the plant window");
}

void Form1::menuItem1_Click(VVS* komp) {
    give(komp, Action::open);
}
void Form1::menuItem2_Click(VVS* komp) {
    give(komp, Action::close);
}
void Form1::menuItem3_Click(VVS* komp) {
    visa_gtid(komp);
}
void Form1::menuItem4_Click(VVS* komp) {
    give(komp, Action::open);
}
void Form1::menuItem5_Click(VVS* komp) {
    give(komp, Action::close);
}
void Form1::menuItem6_Click(VVS* komp) {
    visa_gtid(komp);
}

void Form1::visa_gtid(VVS* komp) {
    Gtid dialog(
        komp->get_gt(), [this, komp](double gt) { give(komp, Action::set_gt, gt); }, this);
    dialog.exec();
}

void Form1::redraw_all() {
    Tervalund_Paint();
    redraw_labels(runner.circuit().first);
}

AlarmPanel& Form1::alarm_panel() {
    if (alarms == nullptr) {
        alarms = new AlarmPanel(*clock, this);
        alarms->set_lesson(lessons);
    }
    return *alarms;
}

void Form1::open_panel_on_first_alarm(const PlantEvent& event) {
    if (alarms == nullptr && event.kind == EventKind::alarm_raised) {
        alarm_panel().open_beside(this);
    }
}

void Form1::show_instructor() {
    if (instructor == nullptr) {
        // The instructor's code is loaded now, at the first F2; without it
        // the plant window goes on alone.
        const Result<InstructorLibrary> library = instructor_source();
        if (!library) {
            QMessageBox::warning(
                this, tr("Instructor window"),
                tr("The instructor window cannot be opened: its library could not be loaded.\n%1")
                    .arg(QString::fromStdString(library.status().message())));
            return;
        }
        instructor = library->make_window(*clock, *events, alarm_history, *lessons, this);
    }
    instructor->show();
    instructor->raise();
    instructor->activateWindow();
}

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainee's alarm panel: a window of its own beside the plant window.
//
// It lists the alarms away from normal (see Alarm.h), high priority first
// and the newest first within a priority, each with its plant time, tag,
// message and state. Priority shows as a shape and a word as well as a
// colour; unacknowledged alarms blink. The trainee acknowledges the
// selected alarm (Space) or all (Ctrl+Space), and shelves the selected one
// for ten minutes of plant time (Ctrl+H), by the buttons or the keys; each
// is a command of the common type given through the plant clock, so that a
// run replays it. Below the list, the chosen alarm's likely cause and what
// to do about it, and a lesson's messages.
//
// While a lesson runs, its title, its description and the plant clock stand
// above the list. A lesson starts frozen: the trainee reads the task and
// presses Start (or the instructor runs the plant). At its end the panel
// says so and, where the lesson lets the trainee see it, gives the score
// and each check's points.
//
// The panel opens by itself when an alarm is raised, a lesson starts or
// ends, or a lesson's message comes, shown without taking the keyboard focus
// from the window that has it.
//
// Lifetime: the clock, and the lesson session given to it, must outlive
// the panel.
#pragma once

#include <QPointer>
#include <QVariant>
#include <QWidget>

#include "model/Command.h"
#include "runner/PlantEvent.h"

class QLabel;
class QPushButton;
class QTimer;
class QTableWidget;

namespace lesson {
struct AlarmTexts;
}

namespace ui {

class LessonSession;
class PlantClock;
class TextLabel;

class AlarmPanel : public QWidget {
    Q_OBJECT

  public:
    // A top-level window: `parent` only owns it.
    explicit AlarmPanel(PlantClock& clock, QWidget* parent = nullptr);

    // Shows the panel, beside `beside` at its first showing, without
    // activating it; raised if already shown.
    void open_beside(const QWidget* beside);

    // The plant seconds a shelving lasts.
    static constexpr double kShelveSeconds = 600.0;
    // The time between two turns of the unacknowledged rows' colours.
    static constexpr int kBlinkMs = 500;

    // The list's columns.
    enum Column { priority_column, time_column, tag_column, message_column, state_column };

    // The tag of the selected row; empty if none.
    QString selected_tag() const;

    // Shows a lesson's messages below the list, the newest first and in
    // bold, the few newest only, each as it is written and wrapped to the
    // panel's width; none hides the area. The panel opens if a message is
    // new.
    void show_lesson_messages(const QStringList& messages);
    static constexpr int kLessonMessagesShown = 3;

    // Follows the lessons of `session`: their briefing, clock, end and the
    // texts their alarms give. Null: none.
    void set_lesson(const LessonSession* session);

  protected:
    // Gives the activation back when the platform hands it to the panel on
    // opening it by itself.
    void changeEvent(QEvent* event) override;
    // The blinking runs only while the panel is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void plant_event(const PlantEvent& event);
    // Brings the list up to date with the alarms. Rows and cells are
    // changed in place, only where they differ, so that the list repaints
    // what changed and the selection stays on its alarm.
    void refresh();
    // Sets the cell's text, and its font to `font` (null: the list's own);
    // false if both were as asked.
    bool set_cell(int row, int column, const QString& text, const QVariant& font = {});
    // Turns the unacknowledged rows' colours over.
    void blink();
    // Runs the blink timer while the panel is shown with an unacknowledged
    // row, and stops it otherwise.
    void follow_blinking();
    void acknowledge_selected();
    void acknowledge_all();
    void shelve_selected();
    void give(Action action, const QString& tag, double value = 0.0);
    // Brings the lesson's area up to date: briefing, running or ended.
    void show_lesson();
    // The plant clock in the lesson's area.
    void show_plant_time();
    // The chosen alarm's cause and action, or nothing.
    void show_response();
    // The texts the running lesson gives the alarm `tag`; null if none.
    const lesson::AlarmTexts* lesson_texts(const QString& tag) const;

    PlantClock& clock_;
    const LessonSession* session_ = nullptr;
    // The lesson: its title, the task or the end, the plant clock and Start.
    QWidget* lesson_box_;
    TextLabel* lesson_title_;
    TextLabel* lesson_text_;
    QLabel* plant_time_;
    QPushButton* start_;
    // The chosen alarm's cause and what to do.
    TextLabel* cause_;
    TextLabel* action_;
    QTableWidget* list_;
    QPushButton* ack_;
    QPushButton* ack_all_;
    QPushButton* shelve_;
    // A lesson's newest message and those before it; hidden until a lesson
    // has them.
    TextLabel* lesson_;
    TextLabel* earlier_lesson_;
    QStringList lesson_messages_;
    QTimer* blink_timer_;
    bool blink_on_ = false;
    bool dirty_ = false;  // alarms changed since the list was filled
    bool placed_ = false;
    // The window that had the keys when the panel opened by itself; cleared
    // once the panel's opening is over.
    QPointer<QWidget> return_to_;
};

}  // namespace ui

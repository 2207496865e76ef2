// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's lesson panel: open a lesson (Ctrl+L) for a trainee, and
// follow it: its title and trainee, the events still to come (at a plant
// time or on a condition), each check with its state and deduction so far,
// the score, and pass or fail once it has ended, or that it was abandoned.
// From here the debrief PDF is written, and the run so far saved as a
// lesson (Ctrl+Shift+S).
//
// The panel refreshes only while shown, at most four times a real second.
// The file and name dialogs go through LessonDialogs, which tests replace.
//
// Lifetime: the clock, the session and the event recorder must outlive it.
#pragma once

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTimer;
class QTreeWidget;

namespace ui {

class EventRecorder;
class LessonSession;
class PlantClock;
class TextLabel;

// The dialogs of the lesson panel, each over `parent`.
struct LessonDialogs {
    // The lesson file to open, starting in `directory`; empty: cancelled.
    std::function<QString(QWidget* parent, const QString& directory)> open_lesson;
    // The trainee's name; nothing: cancelled.
    std::function<std::optional<QString>(QWidget* parent)> trainee_name;
    // Where to save a file: a lesson (`filter` "*.toml", `suffix` "toml")
    // or the debrief ("*.pdf", "pdf"), offering `proposed` (a folder and a
    // name) if it is not empty; empty: cancelled. A name typed without a
    // suffix gets `suffix`, before the dialog asks whether to replace the
    // file it names.
    std::function<QString(QWidget* parent, const QString& title, const QString& filter,
                          const QString& suffix, const QString& proposed)>
        save_file;
    // Asks a yes-or-no question.
    std::function<bool(QWidget* parent, const QString& title, const QString& question)> ask;
    // Shows a problem.
    std::function<void(QWidget* parent, const QString& title, const QString& text)> warn;
};

// What saving to the name chosen in a save dialog writes, and which of the
// files it would replace the dialog has not asked about.
struct FilesToSave {
    // The name chosen, with "." and the suffix added if it has no suffix.
    QString path;
    // The files that exist among those written, but for the name chosen,
    // which the dialog asked about: `path` when the suffix was added here,
    // and the companions.
    QStringList unasked;
};

// The files written when `chosen` is saved as a file ending in `suffix`
// with, beside it, a companion for each suffix of `companions`: the file's
// name less ".suffix", then "." and the companion's suffix (a lesson's
// "solution" and "morvika", as lesson::write_lesson names them). Nothing is
// opened: a named pipe is only looked at.
FilesToSave files_to_save(const QString& chosen, const QString& suffix,
                          const QStringList& companions = {});

// Qt's own dialogs.
LessonDialogs qt_lesson_dialogs();
// The dialogs in use: Qt's own unless replaced.
LessonDialogs& lesson_dialogs();

class LessonPanel : public QWidget {
    Q_OBJECT

  public:
    LessonPanel(PlantClock& clock, LessonSession& session, const EventRecorder& events,
                QWidget* parent = nullptr);

    // Adds the panel's keys, Ctrl+L and Ctrl+Shift+S, to `window`.
    void add_keys(QWidget* window);

    // Asks for a lesson file and the trainee's name, and starts it.
    void open_lesson();
    // Asks where, and writes the debrief of the lesson.
    void write_debrief();
    // Asks where, and writes the plant's present run as a lesson.
    void save_as_lesson();

  protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    void refresh();
    void lesson_ended();

    PlantClock& clock_;
    LessonSession& session_;
    const EventRecorder& events_;
    TextLabel* title_;
    TextLabel* trainee_;
    QLabel* state_;
    QTreeWidget* events_list_;
    QTreeWidget* checks_;
    QPushButton* debrief_;
    QTimer* refresh_timer_;
    bool dirty_ = true;
};

}  // namespace ui

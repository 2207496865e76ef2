// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor window's Class tab: the class server run inside the
// program, the same server as morvika-class (classroom/ClassServer.h).
//
// Stopped, it offers the lesson (a cold plant, one of the installed
// lessons, or a file), the speed, the interfaces and the port to listen
// on. Started, it shows the trainee page's address and the code as text and
// as a QR code, and the grid of trainees (ClassGrid.h). The actions act on
// the cells selected, one, several or all, at once (classroom/
// ClassActions.h): start or restart the lesson, freeze and run, the speed,
// a malfunction now or at a plant time, a message, removing a trainee after
// a confirmation. The summary lists each check's average and spread across
// the class, and Save results… writes what morvika-class --results writes.
//
// A class started or resumed in the tab saves itself as it goes, as
// morvika-class --save-every does: into a folder of its own (Saving),
// every few seconds of wall time and when it ends, so that Resume class…
// brings it back after a crash. Stopping the class, or closing the
// program's main window, while debriefs are being written asks first: the
// debriefs not yet written then are lost.
//
// The operator window stays the teacher's own plant. While the tab shows
// one trainee full size (watched_token()), the instructor window's own
// controls act on that trainee's plant (InstructorWindow.h).
//
// The trainee chosen alone is watched beside the grid (TraineeWatch.h);
// Own window shows a trainee full size in a window of their own, which
// follows that trainee until it is closed, the trainee removed or the
// class stopped.
#pragma once

#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

#include "classroom/ClassOptions.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QSpinBox;
class QTabWidget;
class QTableWidget;

namespace classroom {
class ClassServer;
struct ClassOptions;
struct SavedClass;
}  // namespace classroom
namespace lesson {
struct Lesson;
}

namespace ui {

class ClassGridModel;
class FaultChooser;
class TraineeWatch;

class ClassTab : public QWidget {
    Q_OBJECT

  public:
    // The dialogs the tab asks through: Qt's own unless replaced.
    struct Dialogs {
        // A lesson file to open, starting in `directory`; empty: none.
        std::function<QString(QWidget* parent, const QString& directory)> open_lesson;
        // A folder to save the results in; empty: none.
        std::function<QString(QWidget* parent)> choose_folder;
        // Whether the teacher answers yes to `question`.
        std::function<bool(QWidget* parent, const QString& title, const QString& question)> ask;
        // A folder holding a saved class to resume, starting in
        // `directory`; empty: none.
        std::function<QString(QWidget* parent, const QString& directory)> choose_saved_class;
        // Tells the teacher `text` in a message box.
        std::function<void(QWidget* parent, const QString& title, const QString& text)> tell;
    };

    // Where and how often a class started or resumed in the tab saves
    // itself: a new folder under `classes` for each class, named by the
    // date and time it began and private to the user, with class.resume
    // written every `seconds` of wall time and when the class ends.
    struct Saving {
        QString classes;  // empty: "classes" in the user's data location
        int seconds = classroom::kDefaultSaveSeconds;  // 1 or more
    };

    explicit ClassTab(QWidget* parent = nullptr);
    // Saves the class, if one runs, and ends it.
    ~ClassTab() override;

    void set_dialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }
    // Takes effect from the next class started or resumed.
    void set_saving(Saving saving) { saving_ = std::move(saving); }
    // The folder the classes' own folders are made in.
    QString classes_folder() const;
    // The folder the class saves itself in, kept after it ended until the
    // next starts; empty if it has none (it could not be made).
    const QString& class_folder() const { return class_folder_; }
    // The server while the class runs, else null.
    classroom::ClassServer* server() const { return server_.get(); }
    // Starts the class with what the fields choose; empty on success,
    // else why not (also shown in the tab).
    QString start_class();
    // Resumes the class saved in `dir` (class.resume, as the server and
    // Save results… write it), listening as the fields choose; empty on
    // success, else why not (also told in a message box).
    QString resume_class(const QString& dir);
    // Ends the class, saved in its folder, after a confirmation if
    // trainees are in it or debriefs are still being written (those are
    // then lost); false if the teacher said no.
    bool stop_class();
    // The tokens of the trainees whose cells are selected, in grid order.
    QStringList selected_tokens() const;
    // The token of the trainee shown full size, one cell being chosen;
    // empty: none.
    const QString& watched_token() const { return watched_; }
    // Writes the results and the class's save into `dir`, and asks for the
    // debriefs there, told in the summary's note when written or failed;
    // empty on success so far, else why not.
    QString save_results_to(const QString& dir);
    // The debriefs of the last save not yet written or failed.
    int debriefs_pending() const { return static_cast<int>(debriefs_due_.size()); }
    // What the last save did, as the tab tells it.
    QString results_note() const;

  signals:
    // Another trainee, or none, is shown full size.
    void watched_changed();

  protected:
    void showEvent(QShowEvent* event) override;
    // Asks before the program's main window closes while debriefs are
    // being written; closing it ends the class, saved.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void add_lessons();
    // Listens with `options` and `lesson` (null: none), after bringing
    // back `saved` if given; empty on success, else why not.
    QString open_class(const classroom::ClassOptions& options,
                       std::unique_ptr<lesson::Lesson> lesson, const classroom::SavedClass* saved);
    // Saves the class into its folder and ends it: the debriefs under way
    // are ended, unwritten. Tells what it did in the tab.
    void end_class();
    void show_folder(bool running);
    // Shows the trainee with `token` full size in a window of their own,
    // one per trainee.
    void open_own_window(const QString& token);
    // Closes the own windows of trainees no longer in the class, or all.
    void close_own_windows(bool all);
    void debrief_done(const QString& trainee, const QString& failure);
    void resume_chosen();
    void choose_lesson();
    void show_started();
    void show_selection();
    // Tells that `token`'s trainee is shown full size (empty: none).
    void watch(const QString& token);
    void show_summary();
    void act(const std::function<void(const QStringList&)>& action);
    void give_fault();
    void send_message();
    void remove_selected();
    void save_results();
    void say(const QString& problem);
    void set_note(const QString& note);

    Dialogs dialogs_;
    Saving saving_;
    QString class_folder_;
    // The window whose closing ends the program, watched while a class runs.
    QPointer<QWidget> main_window_;
    std::unique_ptr<lesson::Lesson> lesson_;
    std::unique_ptr<classroom::ClassServer> server_;
    QString chosen_file_;  // a lesson file chosen from outside the list
    QString watched_;      // the token of the trainee shown full size
    // The last save's folder and the trainees whose debriefs it waits for,
    // and the debriefs that failed.
    QString debrief_dir_;
    QStringList debriefs_due_;
    QStringList debrief_failures_;
    int debriefs_lost_ = 0;  // not written: the class was stopped first

    QComboBox* lesson_box_ = nullptr;
    QComboBox* speed_box_ = nullptr;
    QComboBox* listen_box_ = nullptr;
    QSpinBox* port_box_ = nullptr;
    QPushButton* start_button_ = nullptr;
    QPushButton* stop_button_ = nullptr;
    QPushButton* resume_button_ = nullptr;
    QWidget* join_box_ = nullptr;
    QLabel* qr_label_ = nullptr;
    QLabel* address_label_ = nullptr;
    QLabel* code_label_ = nullptr;
    QLabel* problem_ = nullptr;
    QLabel* note_ = nullptr;          // what a save or a resume did
    QLabel* folder_label_ = nullptr;  // where the class saves itself
    QLabel* saved_label_ = nullptr;   // where it was saved, once stopped
    QTabWidget* pages_ = nullptr;
    ClassGridModel* model_ = nullptr;
    QListView* grid_ = nullptr;
    QWidget* actions_ = nullptr;
    QLabel* selection_label_ = nullptr;
    QComboBox* group_speed_ = nullptr;
    FaultChooser* faults_ = nullptr;
    TraineeWatch* watch_ = nullptr;
    std::vector<QPointer<TraineeWatch>> own_windows_;
    QLineEdit* message_ = nullptr;
    QTableWidget* summary_ = nullptr;
    QLabel* summary_note_ = nullptr;
    int ticks_ = 0;
};

}  // namespace ui

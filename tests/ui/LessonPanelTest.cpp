// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lessons in the windows: opening one with Ctrl+L for a trainee, the panel
// that follows it, the trainee's messages, checkpoints among the backtrack
// points, the same score at x50 as headless, a reset abandoning it, the
// debrief PDF read back as a reader would, and the run saved as a lesson.

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QApplication>
#include <QDate>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHelpEvent>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "display/Graphics.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "model/Alarm.h"
#include "model/PlantTime.h"
#include "model/Snapshot.h"
#include "tests/LessonSummary.h"
#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "tests/ui/UiHelpers.h"
#include "ui/AlarmPanel.h"
#include "ui/Debrief.h"
#include "ui/EventRecorder.h"
#include "ui/Form1.h"
#include "ui/InstructorWindow.h"
#include "ui/LessonPanel.h"
#include "ui/LessonSession.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/TextLabel.h"
#include "ui/Translations.h"

namespace {

// The lesson and its solution are a pair that several tests share: the window opens the lesson
// while the solution's commands are scheduled on the same plant, and headless_summary() runs both
// again for comparison. The directory comes from the build as a string literal, joined to the file
// name when compiled, so MORVIKA_LESSONS must be defined as a quoted string.
const QString kLesson = QStringLiteral(MORVIKA_LESSONS "/filter-by-hand.toml");
const std::string kSolution = MORVIKA_LESSONS "/filter-by-hand.solution";

// What the dialogs were asked, and what they answer.
struct Dialogs {
    QString lesson = kLesson;  // the file chosen; empty: cancelled
    std::optional<QString> name = QStringLiteral("Ada Lovelace");
    QString save_as;             // the file to save to
    QString proposed;            // the file the save dialog was to offer
    bool write_debrief = false;  // the answer when the end offers the debrief
    QString opened_in;           // the directory the file dialog opened in
    QStringList warnings;
    int asked = 0;
    bool replace = false;   // the answer when asked to replace files
    QStringList questions;  // the questions asked, other than the end's

    Dialogs() {
        ui::LessonDialogs& d = ui::lesson_dialogs();
        d.open_lesson = [this](QWidget*, const QString& directory) {
            opened_in = directory;
            return lesson;
        };
        d.trainee_name = [this](QWidget*) { return name; };
        d.save_file = [this](QWidget*, const QString&, const QString&, const QString&,
                             const QString& offered) {
            proposed = offered;
            return save_as;
        };
        d.ask = [this](QWidget*, const QString& title, const QString& question) {
            if (title != ui::LessonPanel::tr("Lesson ended")) {
                questions.append(question);
                return replace;
            }
            ++asked;
            return write_debrief;
        };
        d.warn = [this](QWidget*, const QString&, const QString& text) { warnings.append(text); };
    }
    ~Dialogs() { ui::lesson_dialogs() = ui::qt_lesson_dialogs(); }
};

struct LessonWindow {
    PlantWindow w;
    Dialogs dialogs;
    ui::InstructorWindow* window = nullptr;
    ui::LessonSession* session = w.form.findChild<ui::LessonSession*>();

    // Opens the instructor window at its lesson tab.
    bool open() {
        window = open_instructor_window(w);
        if (window == nullptr) {
            return false;
        }
        auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("controlTabs"));
        tabs->setCurrentWidget(window->findChild<ui::LessonPanel*>());
        return show_active(*window);
    }
    template <class T>
    T* part(const char* name) {
        return window->findChild<T*>(QLatin1String(name));
    }
    QString text(const char* label) {
        QApplication::processEvents();
        QTest::qWait(300);  // the panel's refresh
        return part<QLabel>(label)->text();
    }
    // The trainee's messages as the panel shows them, the newest first.
    QString trainee_messages() {
        const auto* panel = w.form.findChild<ui::AlarmPanel*>();
        return panel->findChild<QLabel*>(QStringLiteral("lessonMessages"))->text() +
               QLatin1Char('\n') +
               panel->findChild<QLabel*>(QStringLiteral("earlierLessonMessages"))->text();
    }
    // Schedules the shipped solution and runs at x50 until the lesson ends.
    bool run_solution_to_the_end() {
        Result<std::vector<Command>> solution = lesson::load_solution(kSolution);
        if (!solution) {
            return false;
        }
        for (const Command& command : *solution) {
            if (!w.clock->runner().schedule(command).ok()) {
                return false;
            }
        }
        return run_to_the_end();
    }
    // Runs at x50 until the lesson ends.
    bool run_to_the_end() {
        w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
        w.clock->set_running(true);
        // A freeze the lesson asks for is answered by running on.
        return QTest::qWaitFor(
            [this] {
                if (!w.clock->running() && !session->run().finished()) {
                    w.clock->set_running(true);
                }
                return session->run().finished();
            },
            60000);
    }
};

// The lesson and its solution headless, on a plain runner, as morvika-sim runs it.
std::string headless_summary() {
    // Problems are returned as text in place of the summary. The caller compares the result with
    // the window's summary, so a lesson that cannot be read or a refused command shows up in the
    // failed comparison with its reason.
    Result<lesson::Lesson> read = lesson::load_lesson(kLesson.toStdString());
    Result<std::vector<Command>> solution = lesson::load_solution(kSolution);
    if (!read || !solution) {
        return "not read";
    }
    NullGraphics canvas;
    // Neither history nor backtrack points are kept, as nothing here looks back. The score must
    // not depend on them, since the window's run, which it is compared with, does have backtrack
    // points.
    PlantRunner runner(canvas, {.keep_history = false, .keep_backtrack = false});
    lesson::LessonRun run(*read, runner);
    for (const Command& command : *solution) {
        if (const Status scheduled = runner.schedule(command); !scheduled) {
            return "refused: " + scheduled.message();
        }
    }
    // One step a call, with the lesson told after it, so the loop stops at the very step that
    // finishes the run and the result is not touched by later steps. There is no time limit: the
    // loop relies on the lesson having an end that is reached.
    while (!run.finished()) {
        runner.advance(1, PlantRunner::Labels::none,
                       [&run](std::uint64_t step) { run.after_step(step); });
    }
    return lesson_summary(run.result());
}

// The output of a program, or a text saying it did not run.
QString program_output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // A program that is not installed, takes more than 30 seconds or exits with an error gives a
    // text that says so. The callers compare or search what is returned, so such a failure is seen
    // there along with the program's own error output.
    if (!process.waitForFinished(30000) || process.exitCode() != 0) {
        return QStringLiteral("%1 failed: %2").arg(program, process.readAllStandardError());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A picture loaded from /dev/zero never ends: markup that names it, read as
// markup where a text is shown, ends the program.
const QString kZero = QStringLiteral("<img src=\"/dev/zero\">");

// A lesson whose every text a teacher writes is markup, with such a picture.
constexpr char kMarkupLesson[] = R"(format = 1
title = '<img src="/dev/zero">'
description = '<b>Keep</b> the flow <img src="/dev/zero">'
pass_mark = 50

[[alarm]]
tag = "N4-LOW"
value = "N4.tryck"
side = "low"
limit = 1000
message = '<img src="/dev/zero"> pressure <b>low</b>'

[[event]]
at = "0:00"
message = '<b>x</b> <img src="/dev/zero">'

[[event]]
at = "9:00"
message = '<i>later</i> <img src="/dev/zero">'

[[check]]
name = '<img src="/dev/zero"> <u>check</u>'
weight = 10
kind = "end"
condition = "P1.speed > 0.9"

[end]
at = "10:00"
)";

// Answers every message box with OK (or closes it), keeping the words each
// showed.
struct MessageBoxes {
    QStringList shown;
    // Declared after `shown`, which its function fills: members are built in order and destroyed
    // in reverse, so the list is there for as long as boxes may be answered. A box without an OK
    // button gives null for it and is rejected instead, so that no modal box is left waiting and
    // holding up the test.
    ModalAnswers answers{[this](QWidget& modal) {
        if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
            shown.append(shown_words(*box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))));
            if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
                ok->click();
            } else {
                box->reject();
            }
        }
    }};
};

// While it lives, no file of the process grows beyond `bytes`: a write past
// that fails with EFBIG, as a write to a full disk fails with ENOSPC,
// part of the way through.
class FileSizeLimit {
  public:
    // Two things happen in a fixed order: the signal is ignored first, then the limit is set. The
    // other way round, a write in between that passed the limit would raise SIGXFSZ, whose default
    // action ends the process.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // The write fails, rather than the signal ending the process.
        old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard one keeps its old value, because a process
        // without privileges may lower its hard limit but not raise it again, and the destructor
        // has to put everything back.
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the constructor in reverse: the limit goes before the signal's old handling returns,
    // so at no moment is the low limit in force with the signal able to end the process.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, old_signal_);
    }
    // Not copyable, since each object restores the limit and the signal handling once. A copy
    // would restore them a second time, perhaps while another limit is meant to hold.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    // What was in force before, as read by the constructor. The soft and hard limits are both
    // kept, so the destructor can write the pair back unchanged.
    rlimit old_{};
    void (*old_signal_)(int) = nullptr;
};

}  // namespace

class LessonPanelTest : public QObject {
    Q_OBJECT

  private slots:
    void ctrl_l_starts_a_lesson_for_the_named_trainee();
    void cancelling_or_a_refused_file_starts_nothing();
    void a_refused_lesson_tells_the_file_and_snapshot_reasons_in_swedish();
    void the_window_at_x50_scores_as_headless_and_follows_a_return_to_a_checkpoint();
    void a_reset_abandons_the_lesson();
    void a_faster_speed_is_told_against_the_time_limits();
    void the_debrief_pdf_reads_back();
    void the_debrief_is_in_swedish_when_the_program_is();
    void the_program_writes_the_debrief_without_a_display();
    void the_trainee_is_briefed_frozen_until_start_and_told_the_end_data();
    void the_trainee_is_briefed_frozen_until_start_and_told_the_end();
    void the_run_saved_as_a_lesson_replays_to_the_same_state();
    void texts_of_a_lesson_and_a_trainee_show_as_they_are();
    void a_refused_file_is_told_as_it_is();
    void files_are_replaced_only_when_the_instructor_says_so();
    void a_save_names_the_files_the_dialog_did_not_ask_about();
    void the_save_dialog_asks_about_the_file_with_its_suffix();
    void a_debrief_replaces_its_file_whole_or_not_at_all();
    void a_debrief_aimed_at_a_named_pipe_is_refused_at_once();
    void a_name_that_cannot_be_shown_is_refused_with_the_reason();
    void long_texts_stay_within_the_windows_and_the_page();
};

void LessonPanelTest::ctrl_l_starts_a_lesson_for_the_named_trainee() {
    LessonWindow l;
    QVERIFY(l.open());
    QCOMPARE(l.text("lessonTitle"), QStringLiteral("No lesson"));
    l.w.clock->set_running(false);
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QCOMPARE(l.dialogs.opened_in, QDir::cleanPath(QStringLiteral(MORVIKA_LESSONS)));
    QVERIFY(l.dialogs.warnings.isEmpty());
    QVERIFY(l.session->has_lesson());
    const Result<lesson::Lesson> read = lesson::load_lesson(kLesson.toStdString());
    QVERIFY(read.ok());
    // The plant is at the lesson's start, its snapshot.
    QCOMPARE(l.w.clock->step(), read->start_step());
    const snapshot::PlantState now = l.w.clock->capture();
    QVERIFY(now.values == read->start->values);
    QCOMPARE(now.faults.size(), std::size_t{1});  // the malfunction due at the start
    QCOMPARE(l.text("lessonTitle"), ui::shown_text(read->title));
    QVERIFY(l.text("lessonTrainee").contains(QStringLiteral("Ada Lovelace")));
    // Frozen for the trainee's briefing until the plant runs.
    QVERIFY(l.text("lessonState").startsWith(QStringLiteral("Briefing")));
    QVERIFY(!l.w.clock->running());
    // The trainee's panel as the README shows it, with MORVIKA_SCREENSHOTS=dir
    // set: the shipped lesson's briefing.
    if (const char* pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        auto* panel = l.w.form.findChild<ui::AlarmPanel*>();
        QVERIFY(panel != nullptr);
        QTRY_VERIFY(panel->isVisible());
        QVERIFY(
            panel->grab().save(QString::fromLocal8Bit(pictures) + QStringLiteral("/briefing.png")));
    }
    l.w.clock->set_running(true);
    QVERIFY(l.text("lessonState").startsWith(QStringLiteral("Running")));
    // Every check listed; the events to come: those on conditions, the
    // malfunction at the start having acted.
    auto* checks = l.part<QTreeWidget>("lessonChecks");
    QCOMPARE(checks->topLevelItemCount(), static_cast<int>(read->checks.size()));
    for (int i = 0; i < checks->topLevelItemCount(); ++i) {
        QCOMPARE(checks->topLevelItem(i)->text(0),
                 QString::fromStdString(read->checks[static_cast<std::size_t>(i)].name));
    }
    auto* events = l.part<QTreeWidget>("lessonEvents");
    QCOMPARE(events->topLevelItemCount(), static_cast<int>(read->events.size()) - 1);
    QCOMPARE(
        events->topLevelItem(0)->text(0),
        QStringLiteral("when %1 for 5 s").arg(QString::fromStdString(read->events[1].when.text())));
    QCOMPARE(events->topLevelItem(0)->text(1),
             QStringLiteral("message: ") +
                 ui::isolated(ui::shown_text(read->events[1].actions[0].text)));
}

void LessonPanelTest::cancelling_or_a_refused_file_starts_nothing() {
    TempDir dir;
    const std::string bad = (dir.path() / "bad.toml").string();
    std::ofstream(bad) << "format = 1\ntitle = \"Bad\"\npass_mark = 50\n\n[[check]]\nname = 3\n";
    // The loader is asked directly what it says about the broken file. The window has to show this
    // message word for word, so the test does not repeat the wording, only that it starts with the
    // file's path and a colon.
    const Result<lesson::Lesson> refused = lesson::load_lesson(bad);
    QVERIFY(!refused.ok());
    struct Case {
        const char* name;
        QString file;
        std::optional<QString> trainee;
        QString warning;  // the message shown; empty: none
    } cases[] = {
        {"no file", QString(), QStringLiteral("Ada"), QString()},
        {"no name", kLesson, std::nullopt, QString()},
        {"refused", QString::fromStdString(bad), QStringLiteral("Ada"),
         QString::fromStdString(refused.status().message())},
    };
    // One row for each way opening can stop: no file chosen, no name given, and a file the loader
    // refuses. The first two are the user's own choice and must pass without a warning; the last
    // must give exactly one.
    for (const Case& c : cases) {
        LessonWindow l;
        QVERIFY(l.open());
        l.dialogs.lesson = c.file;
        l.dialogs.name = c.trainee;
        // The plant is moved off its start first. If a cancelled or refused opening reset it, or
        // loaded anything into it, the snapshot text taken before and the one taken after would
        // differ; at step 0 a reset could go unnoticed.
        QVERIFY(run_until(l.w, 3));
        const std::string before = snapshot::to_text(l.w.clock->capture());
        QTest::mouseClick(l.part<QPushButton>("openLessonButton"), Qt::LeftButton);
        QVERIFY2(!l.session->has_lesson(), c.name);
        QCOMPARE(snapshot::to_text(l.w.clock->capture()), before);
        if (c.warning.isEmpty()) {
            QVERIFY2(l.dialogs.warnings.isEmpty(), c.name);
        } else {
            QCOMPARE(l.dialogs.warnings, QStringList{c.warning});
            QVERIFY(c.warning.startsWith(QString::fromStdString(bad) + QLatin1Char(':')));
        }
    }
}

// In Swedish, a lesson that cannot be read, or whose start snapshot is bad,
// is refused in the box with the reason in Swedish: the system's words, the
// snapshot's line and problem, a decimal comma; the file's own name and
// line stand as they are.
void LessonPanelTest::a_refused_lesson_tells_the_file_and_snapshot_reasons_in_swedish() {
    TempDir dir;
    std::ofstream(dir.path() / "start.morvika") << "morvika-snapshot 1\nstep 3\nV3.gt 1.5\n";
    const std::string bad_start = (dir.path() / "bad-start.toml").string();
    std::ofstream(bad_start) << "format = 1\ntitle = \"Start\"\npass_mark = 50\n"
                                "snapshot = \"start.morvika\"\n\n[[check]]\nname = \"Flow\"\n"
                                "type = \"end\"\ncondition = \"P1.flode > 1\"\n";
    const QString folder = QString::fromStdString(dir.path().string());
    struct Case {
        QString file;
        QString warning;
    } cases[] = {
        {QString::fromStdString(bad_start),
         QString::fromStdString(bad_start) +
             QStringLiteral(":4: kan inte l\u00e4sa in \u00f6gonblicksbilden 'start.morvika': rad "
                            "3: V3.gt 1.5 ligger utanf\u00f6r det till\u00e5tna omr\u00e5det, "
                            "0,1 till 1")},
        {folder, QStringLiteral("kan inte l\u00e4sa lektionen %1: \u00c4r en katalog").arg(folder)},
    };
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    {
        const ui::Translations swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
        for (const Case& c : cases) {
            LessonWindow l;
            QVERIFY(l.open());
            l.dialogs.lesson = c.file;
            l.dialogs.name = QStringLiteral("Ada");
            QTest::mouseClick(l.part<QPushButton>("openLessonButton"), Qt::LeftButton);
            QVERIFY(!l.session->has_lesson());
            QCOMPARE(l.dialogs.warnings, QStringList{c.warning});
        }
    }
    QLocale::setDefault(before);
}

void LessonPanelTest::the_window_at_x50_scores_as_headless_and_follows_a_return_to_a_checkpoint() {
    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(l.session->has_lesson());
    QVERIFY(l.run_solution_to_the_end());
    QCOMPARE(lesson_summary(l.session->run().result()), headless_summary());
    QVERIFY(!l.w.clock->running());    // the end froze the plant
    QTRY_COMPARE(l.dialogs.asked, 1);  // the debrief offered, once
    const lesson::LessonResult result = l.session->run().result();
    QVERIFY(l.text("lessonState")
                .startsWith(
                    QStringLiteral("Ended at %1: %2")
                        .arg(QString::fromStdString(::plant_time_text(result.end_step)),
                             result.passed ? QStringLiteral("PASSED") : QStringLiteral("FAILED"))));
    auto* checks = l.part<QTreeWidget>("lessonChecks");
    for (int i = 0; i < checks->topLevelItemCount(); ++i) {
        QCOMPARE(checks->topLevelItem(i)->text(2),
                 QString::fromStdString(result.checks[static_cast<std::size_t>(i)].figure));
    }

    // Both messages reached the trainee, the newest first.
    const QStringList messages = l.session->messages();
    QCOMPARE(messages.size(), 2);
    const QString shown = l.trainee_messages();
    QVERIFY(shown.indexOf(messages[1]) >= 0);
    QVERIFY(shown.indexOf(messages[1]) < shown.indexOf(messages[0]));

    // The checkpoint is among the backtrack points; returning to it takes
    // the lesson back, and the message after it goes.
    auto* list = l.part<QListWidget>("backtrackList");
    const auto found = list->findItems(
        QStringLiteral("checkpoint \u2068before the backflush\u2069"), Qt::MatchContains);
    QCOMPARE(found.size(), 1);
    list->setCurrentItem(found[0]);
    QTest::mouseClick(l.part<QPushButton>("backButton"), Qt::LeftButton);
    QCOMPARE(l.w.clock->step(), l.w.clock->checkpoints()[0].step);
    QVERIFY(!l.session->run().finished());
    QCOMPARE(l.session->messages().size(), 1);
    QVERIFY(!l.trainee_messages().contains(messages[1]));
    QVERIFY(l.text("lessonState").startsWith(QStringLiteral("Running")));
    // Run again to the end from there: the same score.
    QVERIFY(l.run_to_the_end());
    QCOMPARE(lesson_summary(l.session->run().result()), headless_summary());

    // The lesson opened again sets the run before aside: its rows greyed as
    // undone, as a reset greys them.
    const auto* recorder = l.w.form.findChild<ui::EventRecorder*>();
    const std::size_t before = recorder->events().size();
    QVERIFY(before > 0);
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!l.session->run().finished());
    for (std::size_t i = 0; i < before; ++i) {
        QVERIFY2(recorder->events()[i].undone, qPrintable(recorder->events()[i].text));
    }
    // A reset leaves the trainee no message of the lesson it abandons.
    QVERIFY(l.run_solution_to_the_end());
    QCOMPARE(l.session->messages().size(), 2);
    QTest::mouseClick(l.part<QPushButton>("resetButton"), Qt::LeftButton);
    QVERIFY(l.session->run().abandoned());
    QVERIFY(l.session->messages().isEmpty());
    QVERIFY(!l.trainee_messages().contains(messages[0]));
    QVERIFY(!l.trainee_messages().contains(messages[1]));
}

void LessonPanelTest::a_reset_abandons_the_lesson() {
    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(l.session->has_lesson());
    QVERIFY(run_until(l.w, l.w.clock->step() + 2));
    QTest::mouseClick(l.part<QPushButton>("resetButton"), Qt::LeftButton);
    QVERIFY(l.session->run().abandoned());
    // The clock lets go of the lesson at the reset, while the session keeps the run so that the
    // panel can still say it was abandoned. Code that wants to know whether a lesson is driving
    // the plant must therefore not go by the session having a run.
    QCOMPARE(l.w.clock->lesson(), nullptr);
    QVERIFY(l.text("lessonState").startsWith(QStringLiteral("Abandoned")));
    // The plant runs on without the lesson.
    QVERIFY(run_until(l.w, 5));
}

void LessonPanelTest::a_faster_speed_is_told_against_the_time_limits() {
    LessonWindow l;
    QVERIFY(l.open());
    auto* notice = l.part<QLabel>("speedNotice");
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(l.session->has_lesson());
    // The lesson's one limit: its action by 3:30, counted from its start.
    const lesson::Lesson& lesson = l.session->lesson();
    // The limit is a number of steps from the lesson's start, whereas `by` is a step of the
    // plant's own time, hence the subtraction. The check with the limit is the last in the lesson;
    // if another were added after it without a `by`, this line would read an empty value.
    QCOMPARE(l.session->shortest_time_limit(),
             std::optional(*lesson.checks.back().by - lesson.start_step()));
    // Five steps make one second of plant time. A limit of 300 steps, for example, is 60 s for the
    // plant and, at x10, 6 s for the trainee, which are the two figures the notice gives.
    const double plant = static_cast<double>(*l.session->shortest_time_limit()) / 5;
    QVERIFY(notice->isHidden());  // x1
    QVERIFY(run_until(l.w, l.w.clock->step() + 3));
    // Three presses go from x1 through x2 and x5 to x10. No step is taken at the two speeds in
    // between, and so the list of speeds used, checked at the end, must not name them.
    QTest::keyClick(l.window, Qt::Key_F8);
    QTest::keyClick(l.window, Qt::Key_F8);
    QTest::keyClick(l.window, Qt::Key_F8);
    QCOMPARE(l.w.clock->speed_label(), QStringLiteral("\u00d710"));
    QVERIFY(notice->isVisible());
    QCOMPARE(notice->text(),
             QStringLiteral("At \u00d710, %1 s of plant time is %2 s for the trainee: the lesson's "
                            "time limits pass 10 times as fast.")
                 .arg(plant)
                 .arg(plant / 10));
    // Steps have to be taken at x10 for it to count as a speed the lesson ran at; choosing it is
    // not enough.
    QVERIFY(run_until(l.w, l.w.clock->step() + 30));
    // Back to x1, and at x10 once the lesson is over: nothing to tell.
    QTest::keyClick(l.window, Qt::Key_F7);
    QTest::keyClick(l.window, Qt::Key_F7);
    QTest::keyClick(l.window, Qt::Key_F7);
    QVERIFY(notice->isHidden());
    // This leaves the clock at x50, so the single F7 after it gives x10, the speed at which the
    // notice was shown before. It stays hidden now because the lesson has finished.
    QVERIFY(l.run_solution_to_the_end());
    QTest::keyClick(l.window, Qt::Key_F7);
    QVERIFY(notice->isHidden());
    // Every speed the lesson ran at, for the debrief.
    QCOMPARE(l.session->speeds_used(),
             (QStringList{QStringLiteral("\u00d71"), QStringLiteral("\u00d710"),
                          QStringLiteral("\u00d750")}));
}

namespace {

// A lesson with a description, a malfunction of its own and a check of
// each kind, started from the shipped lesson's snapshot, for the debrief's
// words; with the trainee's commands that answer it, one of them late.
constexpr char kWordsLesson[] = R"toml(format = 1
title = "Words of the debrief"
title_sv = "Genomgångens ord"
description = """
The pump runs and the filter will soon need cleaning.
Acknowledge its alarm and open V4."""
description_sv = """
Pumpen går och filtret behöver snart rensas.
Kvittera dess larm och öppna V4."""
pass_mark = 50
snapshot = "start.morvika"

[[event]]
at = "1:00"
commands = ["fail:F1:nobackflush"]

[[check]]
name = "Flow in its band"
weight = 40
kind = "band"
value = "VX1.flode"
min = 8
max = 40.5
per_second = 0.5

[[check]]
name = "V4 in time"
weight = 20
kind = "action"
action = "open:V4"
by = "1:50"
before = "close:V2"

[[check]]
name = "Running at the end"
weight = 20
kind = "end"
condition = "P1.speed > 0.5 and (V4.vpos > 0.5 or F1-DIRTY is raised)"

[[check]]
name = "Alarm answered"
weight = 20
kind = "acknowledged"
alarm = "F1-DIRTY"
within = 30

[end]
at = "2:30"
)toml";
constexpr char kWordsSolution[] = "550:ack:F1-DIRTY\n575:open:V4\n";

// The lesson, its snapshot and its solution written into `dir`; the
// lesson's path.
QString write_words_lesson(const TempDir& dir) {
    std::ofstream(dir.path() / "words.toml", std::ios::binary) << kWordsLesson;
    std::ofstream(dir.path() / "words.solution", std::ios::binary) << kWordsSolution;
    std::filesystem::copy_file(MORVIKA_LESSONS "/filter-by-hand.morvika",
                               dir.path() / "start.morvika");
    return QString::fromStdString((dir.path() / "words.toml").string());
}

// The words lesson run in the windows to its end with its solution, the
// instructor adding a malfunction of V3 at 1:20, the debrief written where
// the end offers it: the PDF's path, or empty.
QString debrief_of_the_words_lesson(LessonWindow& l, const TempDir& dir) {
    l.dialogs.lesson = write_words_lesson(dir);
    if (!l.open()) {
        return {};
    }
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    l.dialogs.write_debrief = true;
    l.dialogs.save_as = QString::fromStdString((dir.path() / "debrief").string());
    for (const char* text : {"400:fail:V3:stuck", "550:ack:F1-DIRTY", "575:open:V4"}) {
        if (!l.w.clock->runner().schedule(*parse_command(text)).ok()) {
            return {};
        }
    }
    if (!l.run_to_the_end()) {
        return {};
    }
    const QString pdf = l.dialogs.save_as + QStringLiteral(".pdf");
    return QTest::qWaitFor([&] { return QFileInfo::exists(pdf); }) ? pdf : QString();
}

// A command's text form anywhere in a debrief: "open:P1", "731:ack:F1-DIRTY".
const QRegularExpression kCommandText(QStringLiteral("\\b(open|close|gt|fail|repair|ack|shelve):"));

// Whether every one of `expected` is in `text`, its spacing made single
// (lines wrap and columns space out on the page) and none after a hyphen,
// where a line may break too; the first missing one is reported.
bool holds_all(const QString& text, const QStringList& expected) {
    const QString read_back = text.simplified().replace(QStringLiteral("- "), QStringLiteral("-"));
    for (const QString& words : expected) {
        if (!read_back.contains(words.simplified())) {
            qWarning().noquote() << "missing:" << words << "\n---\n" << text;
            return false;
        }
    }
    return true;
}

// The runs of dark pixels along a line of `image`, `length` pixels from
// `from` in steps of `step`: their middles.
std::vector<int> dark_runs(const QImage& image, QPoint from, QPoint step, int length) {
    std::vector<int> middles;
    int run_start = -1;
    int i = 0;
    for (QPoint at = from; i < length && image.rect().contains(at); at += step, ++i) {
        const QColor c = image.pixelColor(at);
        const bool dark = c.red() < 100 && c.green() < 100 && c.blue() < 100;
        if (dark && run_start < 0) {
            run_start = i;
        } else if (!dark && run_start >= 0) {
            middles.push_back((run_start + i - 1) / 2);
            run_start = -1;
        }
    }
    return middles;
}

// The rows of `image` holding a dark line across at least half of it: the
// frames of the charts.
std::vector<int> frame_rows(const QImage& image) {
    std::vector<int> rows;
    for (int y = 0; y < image.height(); ++y) {
        int longest = 0;
        int run = 0;
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            run = c.red() < 100 && c.green() < 100 && c.blue() < 100 ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        if (longest > image.width() / 2) {
            rows.push_back(y);
        }
    }
    return rows;
}

}  // namespace

// The debrief read back as a reader would: the lesson's description, each
// check in a sentence with what it measured, the marks told apart in the
// legend, the timeline in the events' words with who gave a malfunction,
// and no command's text anywhere. The save dialog offers a name of the
// lesson, the trainee and the day in the documents folder. Drawn, the trend
// has its band shaded and dark ticks along both axes.
void LessonPanelTest::the_debrief_pdf_reads_back() {
    TempDir dir;
    LessonWindow l;
    const QString pdf = debrief_of_the_words_lesson(l, dir);
    QVERIFY(!pdf.isEmpty());
    QVERIFY(l.dialogs.warnings.isEmpty());
    // The documents folder, or the home folder where there is none.
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!QFileInfo(documents).isDir()) {
        documents = QDir::homePath();
    }
    QCOMPARE(l.dialogs.proposed,
             QDir(documents).filePath(
                 QStringLiteral("words-Ada_Lovelace-%1.pdf")
                     .arg(l.session->started_at().toString(QStringLiteral("yyyy-MM-dd")))));
    QVERIFY(!l.dialogs.proposed.startsWith(ui::lessons_directory()));

    const QString text = program_output(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const lesson::LessonResult result = l.session->run().result();
    QCOMPARE(result.checks.size(), std::size_t{4});
    // What the sentences below say was measured: V4 opened late, the alarm
    // raised and judged.
    QCOMPARE(result.checks[1].measured.done, std::optional<std::uint64_t>(575));
    QVERIFY(result.checks[3].measured.judged >= 1);
    QVERIFY(result.checks[2].measured.holds);
    QStringList expected = {
        QStringLiteral("Words of the debrief"),
        QStringLiteral("The pump runs and the filter will soon need cleaning. Acknowledge its "
                       "alarm and open V4."),
        QStringLiteral("Trainee: Ada Lovelace"),
        QStringLiteral("Date: %1").arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))),
        QStringLiteral("Speeds used: \u00d750"),
        QStringLiteral("Score: %1 %").arg(result.score, 0, 'f', 1),
        result.passed ? QStringLiteral("PASSED") : QStringLiteral("FAILED"),
        QStringLiteral("Checks"),
        QStringLiteral("Trends"),
        QStringLiteral("Alarms"),
        QStringLiteral("Timeline"),
        QStringLiteral("Flow in its band: %1 of 40.0 points")
            .arg(40.0 - result.checks[0].deduction, 0, 'f', 1),
        QStringLiteral("Keep the flow VX1.flode between 8 and 40.5 from 1:00 to 2:30; deduction "
                       "0.5 for each second outside."),
        QStringLiteral("Measured: %1 s outside").arg(result.checks[0].measured.seconds, 0, 'f', 1),
        QStringLiteral("V4 in time: 0.0 of 20.0 points"),
        QStringLiteral("V4 opened by 1:50, and before V2 closed."),
        QStringLiteral("Measured: done at 1:55, after 1:50; deduction 20.0 points."),
        QStringLiteral("At the end of the lesson: the speed P1.speed above 0.5 and (the opening "
                       "V4.vpos above 0.5 or the alarm F1-DIRTY is raised)."),
        QStringLiteral("Measured: holds at the end; deduction 0.0 points."),
        QStringLiteral("Each time the alarm F1-DIRTY (F1 dirty: backflush due) is raised, "
                       "acknowledge it within 30.0 s."),
        QStringLiteral("Measured: %1 of %2 in time")
            .arg(result.checks[3].measured.in_time)
            .arg(result.checks[3].measured.judged),
        // The legend and the axes.
        QStringLiteral("the trainee's command"),
        QStringLiteral("the filter's automatic backflush"),
        QStringLiteral("the lesson's malfunction"),
        QStringLiteral("a malfunction or repair the instructor added"),
        QStringLiteral("an alarm raised"),
        QStringLiteral("Flow VX1.flode"),
        QStringLiteral("Plant time (m:ss)"),
        QStringLiteral("lower limit 8"),
        QStringLiteral("upper limit 40.5"),
        // Who gave each malfunction.
        QStringLiteral("1:00 Malfunction: F1 nobackflush (by the lesson)"),
        QStringLiteral("1:20 Malfunction: V3 stuck (by the instructor)"),
    };
    // The timeline: every event of the lesson in its words, at plant time.
    int alarm_words = 0;
    for (const ui::RecordedEvent& event : l.w.form.findChild<ui::EventRecorder*>()->events()) {
        if (!event.undone && event.step >= l.session->lesson().start_step()) {
            expected.append(QStringLiteral("%1  %2").arg(
                QString::fromStdString(::plant_time_text(event.step)), event.text));
            alarm_words += is_alarm_event(event.kind) ? 1 : 0;
        }
    }
    QVERIFY(alarm_words >= 2);  // raised and acknowledged at least
    QVERIFY(holds_all(text, expected));
    QVERIFY2(!kCommandText.match(text).hasMatch(), qPrintable(text));

    // The pages as pictures: the band shaded in its colour, and below the
    // chart's frame and left of it, dark ticks at even spaces.
    const QString prefix = QString::fromStdString((dir.path() / "page").string());
    QCOMPARE(program_output(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("100"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-png"), pdf, prefix}),
             QString());
    QDir pages(QString::fromStdString(dir.path().string()), QStringLiteral("page*.png"));
    QCOMPARE(pages.count(), 1u);
    const QImage page = QImage(pages.filePath(pages.entryList().constFirst()))
                            .convertToFormat(QImage::Format_RGB32);
    QVERIFY(has_colour(page, page.rect(), ui::kBandShade));
    const std::vector<int> frames = frame_rows(page);
    QVERIFY(frames.size() >= 2);
    const int bottom = frames.back();
    const int top = frames.front();
    // The frame's left edge: the first dark pixel of its bottom row.
    int left = 0;
    while (left < page.width() && qGray(page.pixel(left, bottom)) >= 100) {
        ++left;
    }
    const std::vector<int> time_ticks =
        dark_runs(page, QPoint(left, bottom + 3), QPoint(1, 0), page.width() - left);
    const std::vector<int> value_ticks =
        dark_runs(page, QPoint(left - 3, top + 3), QPoint(0, 1), bottom - top - 6);
    QVERIFY2(time_ticks.size() >= 4, qPrintable(QString::number(time_ticks.size())));
    QVERIFY2(value_ticks.size() >= 3, qPrintable(QString::number(value_ticks.size())));
    for (const std::vector<int>* ticks : {&time_ticks, &value_ticks}) {
        const int space = (*ticks)[1] - (*ticks)[0];
        for (std::size_t i = 2; i < ticks->size(); ++i) {
            QVERIFY(std::abs((*ticks)[i] - (*ticks)[i - 1] - space) <= 2);
        }
    }
}

// The debrief in Swedish when the program runs in Swedish: its headings,
// the lesson's Swedish texts, the check sentences, the events' words and
// every number with a decimal comma.
void LessonPanelTest::the_debrief_is_in_swedish_when_the_program_is() {
    const ui::Translations swedish(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    TempDir dir;
    LessonWindow l;
    const QString pdf = debrief_of_the_words_lesson(l, dir);
    QLocale::setDefault(before);
    QVERIFY2(!pdf.isEmpty(), qPrintable(l.dialogs.warnings.join(QLatin1Char('\n')) +
                                        l.dialogs.questions.join(QLatin1Char('\n'))));
    const QString text = program_output(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    const lesson::LessonResult result = l.session->run().result();
    QVERIFY(holds_all(
        text,
        {QStringLiteral("Genomgångens ord"),
         QStringLiteral("Pumpen går och filtret behöver snart rensas. Kvittera dess larm och "
                        "öppna V4."),
         QStringLiteral("Elev: Ada Lovelace"),
         QStringLiteral("Hastigheter som användes: \u00d750"),
         QStringLiteral("Kontroller"),
         QStringLiteral("Trender"),
         QStringLiteral("Larm"),
         QStringLiteral("Tidslinje"),
         result.passed ? QStringLiteral("GODKÄND") : QStringLiteral("UNDERKÄND"),
         QStringLiteral("Håll flödet VX1.flode mellan 8 och 40,5 från 1:00 till 2:30; avdrag 0,5 "
                        "för varje sekund utanför."),
         QStringLiteral("V4 öppnad senast 1:50, och före V2 stängd."),
         QStringLiteral("Uppmätt: gjort 1:55, efter 1:50; avdrag 20,0 poäng."),
         QStringLiteral("Vid lektionens slut: varvtalet P1.speed över 0,5 och (öppningen V4.vpos "
                        "över 0,5 eller larmet F1-DIRTY är utlöst)."),
         QStringLiteral("kvittera det inom 30,0 s."),
         QStringLiteral("Anläggningstid (m:ss)"),
         QStringLiteral("undre gräns 8"),
         QStringLiteral("övre gräns 40,5"),
         QStringLiteral("Felfunktion: V3 fastnat (av instruktören)"),
         QStringLiteral("Larm F1-DIRTY utlöst"),
         QStringLiteral("Larm F1-DIRTY kvitterat")}));
    QVERIFY2(!kCommandText.match(text).hasMatch(), qPrintable(text));
    // Numbers with a decimal comma, none with a point.
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("\\d,\\d"))));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("\\d\\.\\d"))), qPrintable(text));
    for (const QString& english : {QStringLiteral("Trainee:"), QStringLiteral("Measured"),
                                   QStringLiteral("Checks"), QStringLiteral("deduction")}) {
        QVERIFY2(!text.contains(english), qPrintable(english));
    }
}

// morvika --debrief, run as a program with no display: the debrief of the
// same lesson and commands as the windows', the same from its checks on
// (the speed and the date aside), in English or, by the environment, in
// Swedish; a refused command line, an unreadable lesson or solution and an
// unwritable file end it with 2 and the reason, and no file.
void LessonPanelTest::the_program_writes_the_debrief_without_a_display() {
    TempDir dir;
    LessonWindow l;
    l.dialogs.lesson = write_words_lesson(dir);
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    l.dialogs.write_debrief = true;
    l.dialogs.save_as = QString::fromStdString((dir.path() / "window").string());
    for (const char* text : {"550:ack:F1-DIRTY", "575:open:V4"}) {
        QVERIFY(l.w.clock->runner().schedule(*parse_command(text)).ok());
    }
    QVERIFY(l.run_to_the_end());
    const QString window_pdf = l.dialogs.save_as + QStringLiteral(".pdf");
    QTRY_VERIFY(QFileInfo::exists(window_pdf));

    const auto path = [&](const char* name) {
        return QString::fromStdString((dir.path() / name).string());
    };
    // The program with `arguments`, with no display and no platform chosen,
    // in the language `lang`: its exit code and its standard error.
    const auto run = [&](const QStringList& arguments, const QString& lang) {
        QProcess program;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE",
                                 "LC_ALL", "LC_MESSAGES"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LANG"), lang);
        program.setProcessEnvironment(environment);
        program.setWorkingDirectory(path("."));
        program.start(QStringLiteral(MORVIKA_PROGRAM), arguments);
        const bool ended = program.waitForFinished(60000);
        return std::pair{
            ended && program.exitStatus() == QProcess::NormalExit ? program.exitCode() : -1,
            QString::fromLocal8Bit(program.readAllStandardError())};
    };
    const QStringList job = {QStringLiteral("--debrief"),  path("headless.pdf"),
                             QStringLiteral("--lesson"),   path("words.toml"),
                             QStringLiteral("--solution"), path("words.solution"),
                             QStringLiteral("--trainee"),  QStringLiteral("Ada Lovelace")};
    const auto [code, error] = run(job, QStringLiteral("en_GB.UTF-8"));
    QCOMPARE(code, 0);
    QVERIFY(l.w.form.isVisible());  // only the test's own window
    const auto from_checks = [](const QString& text) {
        return text.mid(text.indexOf(QStringLiteral("Checks")));
    };
    const QString headless =
        program_output(QStringLiteral("pdftotext"), {path("headless.pdf"), QStringLiteral("-")});
    const QString window =
        program_output(QStringLiteral("pdftotext"), {window_pdf, QStringLiteral("-")});
    QVERIFY2(headless.contains(QStringLiteral("Words of the debrief")), qPrintable(headless));
    QVERIFY(headless.contains(QStringLiteral("Trainee: Ada Lovelace")));
    QVERIFY(headless.contains(QStringLiteral("Speeds used: \u00d71")));
    QVERIFY(window.contains(QStringLiteral("Timeline")));
    QCOMPARE(from_checks(headless), from_checks(window));

    QCOMPARE(run(QStringList(job).replaceInStrings(QStringLiteral("headless.pdf"),
                                                   QStringLiteral("svenska.pdf")),
                 QStringLiteral("sv_SE.UTF-8"))
                 .first,
             0);
    const QString swedish =
        program_output(QStringLiteral("pdftotext"), {path("svenska.pdf"), QStringLiteral("-")});
    QVERIFY2(swedish.contains(QStringLiteral("Kontroller")) &&
                 swedish.contains(QStringLiteral("avdrag 0,5 för varje sekund utanför")),
             qPrintable(swedish));

    struct Refused {
        QStringList arguments;
        const char* reason;
    };
    const std::vector<Refused> refused = {
        {{QStringLiteral("--debrief"), path("out.pdf"), QStringLiteral("--lesson"),
          path("words.toml"), QStringLiteral("--speed"), QStringLiteral("10")},
         "unknown option '--speed'"},
        {{QStringLiteral("--debrief"), path("out.pdf")}, "--debrief needs --lesson"},
        {{QStringLiteral("--debrief"), path("out.pdf"), QStringLiteral("--lesson")},
         "--lesson needs a value"},
        {{QStringLiteral("--debrief"), path("out.pdf"), QStringLiteral("--lesson"),
          path("none.toml")},
         "none.toml"},
        {{QStringLiteral("--debrief"), path("out.pdf"), QStringLiteral("--lesson"),
          path("words.toml"), QStringLiteral("--solution"), path("none.solution")},
         "none.solution"},
        {{QStringLiteral("--debrief"), path("no/such/folder/out.pdf"), QStringLiteral("--lesson"),
          path("words.toml")},
         "Cannot write the debrief"},
    };
    for (const Refused& r : refused) {
        const auto [refused_code, reason] = run(r.arguments, QStringLiteral("en_GB.UTF-8"));
        QCOMPARE(refused_code, 2);
        QVERIFY2(reason.contains(QString::fromUtf8(r.reason)), qPrintable(reason));
        QVERIFY(!QFileInfo::exists(path("out.pdf")));
    }
    // In Swedish, a solution's bad line is told in Swedish, its file and
    // line number as they are.
    std::ofstream(dir.path() / "bad.solution") << "# by hand\n5:open:V9\n";
    const auto [bad_code, bad_reason] =
        run({QStringLiteral("--debrief"), path("out.pdf"), QStringLiteral("--lesson"),
             path("words.toml"), QStringLiteral("--solution"), path("bad.solution")},
            QStringLiteral("sv_SE.UTF-8"));
    QCOMPARE(bad_code, 2);
    QVERIFY2(bad_reason.contains(path("bad.solution") +
                                 QStringLiteral(":2: felaktigt kommando '5:open:V9': ok\u00e4nd "
                                                "komponent 'V9'; v\u00e4lj V1 till V5 eller P1")),
             qPrintable(bad_reason));
    QVERIFY(!QFileInfo::exists(path("out.pdf")));
}

void LessonPanelTest::the_trainee_is_briefed_frozen_until_start_and_told_the_end_data() {
    QTest::addColumn<bool>("swedish");
    QTest::addColumn<QStringList>(
        "expected");  // title, task, clock, cause, action, end, check, score
    QTest::newRow("English") << false
                             << QStringList{QStringLiteral("Briefed"),
                                            QStringLiteral("Start the pump.\n\nWait."),
                                            QStringLiteral("Plant time 0:0"),
                                            QStringLiteral("Likely cause: N1 is a fixed node"),
                                            QStringLiteral("What to do: Nothing"),
                                            QStringLiteral("The lesson is over."),
                                            QStringLiteral("Pump started: 10 of 10 points"),
                                            QStringLiteral("Score: 100.0 % (passed)")};
    QTest::newRow("Swedish") << true
                             << QStringList{QStringLiteral("Genomgången"),
                                            QStringLiteral("Starta pumpen."),
                                            QStringLiteral("Anläggningstid 0:0"),
                                            QStringLiteral("N1 är en fast nod"),
                                            QStringLiteral("Inget"),
                                            QStringLiteral("Lektionen är slut."),
                                            QStringLiteral("Pump started: 10 av 10 poäng"),
                                            QStringLiteral("Resultat: 100,0 % (godkänt)")};
}

// The trainee's panel as a trainee meets a lesson: the task, its lines
// wrapped anew but its paragraphs kept, while the plant waits for Start, the plant clock while it
// runs, the lesson's own words for its alarm, and the end with the score.
void LessonPanelTest::the_trainee_is_briefed_frozen_until_start_and_told_the_end() {
    QFETCH(bool, swedish);
    QFETCH(QStringList, expected);
    const QLocale before;
    const QLocale language = swedish ? QLocale(QLocale::Swedish, QLocale::Sweden) : before;
    QLocale::setDefault(language);
    std::optional<ui::Translations> translations;
    if (swedish) {
        translations.emplace(language);
    }
    TempDir dir;
    const std::filesystem::path file = dir.path() / "briefed.toml";
    std::ofstream(file) << R"(format = 1
title = "Briefed"
title_sv = "Genomgången"
description = "Start\nthe pump.\n\nWait."
description_sv = "Starta pumpen."
pass_mark = 50
show_score = true

[[alarm]]
tag = "N1-HELD"
value = "N1.tryck"
limit = 1.0
message = "N1 is held"
message_sv = "N1 hålls"
cause = "N1 is a fixed node"
cause_sv = "N1 är en fast nod"
action = "Nothing"
action_sv = "Inget"

[[check]]
name = "Pump started"
weight = 10
kind = "action"
action = "open:P1"
by = "0:04"

[end]
at = "0:04"
)";
    LessonWindow l;
    l.dialogs.lesson = QString::fromStdString(file.string());
    QVERIFY(l.open());
    l.w.clock->set_running(true);
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY2(l.dialogs.warnings.isEmpty(), qPrintable(l.dialogs.warnings.join(QLatin1Char('\n'))));
    auto* panel = l.w.form.findChild<ui::AlarmPanel*>();
    QVERIFY(panel != nullptr);
    QTRY_VERIFY(panel->isVisible());
    const auto label = [panel](const char* name) {
        return panel->findChild<QLabel*>(QLatin1String(name))->text();
    };
    auto* start = panel->findChild<QPushButton*>(QStringLiteral("startLesson"));
    QCOMPARE(label("briefingTitle"), expected[0]);
    QVERIFY(label("briefingText").startsWith(expected[1]));
    QVERIFY(start->isVisible());
    // Frozen: the plant waits however long the trainee reads.
    QVERIFY(!l.w.clock->running());
    const std::uint64_t at_start = l.w.clock->step();
    QTest::qWait(600);
    QCOMPARE(l.w.clock->step(), at_start);

    QTest::mouseClick(start, Qt::LeftButton);
    QVERIFY(l.w.clock->running());
    QVERIFY(!start->isVisible());
    QCOMPARE(label("briefingText"), expected[1]);
    QTRY_VERIFY(l.w.clock->step() > at_start + 1);
    QVERIFY2(label("plantTime").startsWith(expected[2]), qPrintable(label("plantTime")));
    // The lesson's alarm, chosen, in the lesson's words.
    QTRY_COMPARE(panel->selected_tag(), QStringLiteral("N1-HELD"));
    QVERIFY2(label("alarmCause").endsWith(expected[3]), qPrintable(label("alarmCause")));
    QVERIFY2(label("alarmAction").endsWith(expected[4]), qPrintable(label("alarmAction")));

    QVERIFY(l.w.clock->give(*parse_command("0:open:P1")).ok());
    QVERIFY(l.run_to_the_end());
    const QString end = label("briefingText");
    QVERIFY2(end.startsWith(expected[5]), qPrintable(end));
    QVERIFY2(end.contains(expected[7]), qPrintable(end));
    QVERIFY2(end.contains(expected[6]), qPrintable(end));
    QVERIFY(!start->isVisible());
    QLocale::setDefault(before);
}

void LessonPanelTest::the_run_saved_as_a_lesson_replays_to_the_same_state() {
    TempDir dir;
    LessonWindow l;
    QVERIFY(l.open());
    QVERIFY(start_pump_frozen(l.w));
    for (const char* text : {"23:fail:F1:nobackflush", "41:open:V4", "52:fail:V3:leak:0.25",
                             "60:close:V2", "77:repair:V3:leak"}) {
        QVERIFY(l.w.clock->runner().schedule(*parse_command(text)).ok());
    }
    QVERIFY(run_until(l.w, 90));
    const std::uint64_t end = l.w.clock->step();
    QVERIFY(show_active(*l.window));
    l.dialogs.save_as = QString::fromStdString((dir.path() / "recorded").string());
    QTest::keyClick(l.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(l.dialogs.warnings.isEmpty());

    Result<lesson::Lesson> read = lesson::load_lesson((dir.path() / "recorded.toml").string());
    QVERIFY2(read.ok(), read.status().message().c_str());
    Result<std::vector<Command>> solution =
        lesson::load_solution((dir.path() / "recorded.solution").string());
    QVERIFY2(solution.ok(), solution.status().message().c_str());
    QCOMPARE(solution->size(), std::size_t{3});     // the pump, V4, V2
    QCOMPARE(read->events.size(), std::size_t{3});  // the two malfunctions and the repair
    NullGraphics canvas;
    PlantRunner runner(canvas, {});
    QVERIFY(runner.set_alarms(default_alarms()).ok());
    lesson::LessonRun run(*read, runner);
    for (const Command& command : *solution) {
        QVERIFY(runner.schedule(command).ok());
    }
    while (runner.step() < end) {
        runner.advance(1, PlantRunner::Labels::none,
                       [&run](std::uint64_t step) { run.after_step(step); });
    }
    QCOMPARE(snapshot::to_text(runner.capture()), snapshot::to_text(l.w.clock->capture()));

    if (const char* dir_for_pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        l.dialogs.lesson = kLesson;
        QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
        l.w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
        QVERIFY(run_until(l.w, 450));
        l.text("lessonState");
        l.window->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                              QStringLiteral("/lesson-panel.png"));
    }
}

void LessonPanelTest::texts_of_a_lesson_and_a_trainee_show_as_they_are() {
    TempDir dir;
    const std::string path = (dir.path() / "markup.toml").string();
    std::ofstream(path) << kMarkupLesson;
    const Result<lesson::Lesson> read = lesson::load_lesson(path);
    QVERIFY2(read.ok(), read.status().message().c_str());
    const QString title = QString::fromStdString(read->title.english());
    const QString check = QString::fromStdString(read->checks[0].name);
    const QString first = QString::fromStdString(read->events[0].actions[0].text.english());
    const QString later = QString::fromStdString(read->events[1].actions[0].text.english());
    const QString alarm = QString::fromStdString(read->alarms.back().message);
    const QString raised =
        QStringLiteral("Alarm %1 raised: ").arg(QString::fromStdString(read->alarms.back().tag)) +
        alarm;
    const QString trainee = QStringLiteral("<b>Ada</b> ") + kZero;

    LessonWindow l;
    QVERIFY(l.open());
    l.dialogs.lesson = QString::fromStdString(path);
    l.dialogs.name = trainee;
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(l.dialogs.warnings.isEmpty());
    QVERIFY(l.session->has_lesson());
    QVERIFY(run_until(l.w, 3));  // the lesson's alarm is raised
    // Shown and painted: a text read as markup would have loaded the
    // picture by now, and the program would have ended.
    l.text("lessonTitle");
    l.window->grab();
    auto* panel = l.w.form.findChild<ui::AlarmPanel*>();
    panel->grab();

    // The lesson tab: the title, its tip the description, the trainee.
    auto* title_label = l.part<QLabel>("lessonTitle");
    QCOMPARE(shown_words(*title_label), title);
    QCOMPARE(as_read(title_label->toolTip()), QString::fromStdString(read->description.english()));
    QVERIFY2(shown_words(*l.part<QLabel>("lessonTrainee")).contains(trainee),
             qPrintable(shown_words(*l.part<QLabel>("lessonTrainee"))));
    // The lists and their tips.
    auto* events = l.part<QTreeWidget>("lessonEvents");
    QCOMPARE(events->topLevelItemCount(), 1);
    QVERIFY(events->topLevelItem(0)->text(1).contains(later));
    QCOMPARE(as_read(events->topLevelItem(0)->toolTip(1)), events->topLevelItem(0)->text(1));
    auto* checks = l.part<QTreeWidget>("lessonChecks");
    QCOMPARE(checks->topLevelItem(0)->text(0), check);
    QCOMPARE(as_read(checks->topLevelItem(0)->toolTip(0)), check);
    // The instructor's event list: the lesson's alarm, and its tip.
    auto* list = l.part<QTableView>("eventList");
    int row = 0;
    while (row < list->model()->rowCount() &&
           cell_text(*list, row, ui::EventRecorder::text_column) != raised) {
        ++row;
    }
    QVERIFY2(row < list->model()->rowCount(), "the lesson's alarm is not in the event list");
    QCOMPARE(as_read(list->model()
                         ->index(row, ui::EventRecorder::text_column)
                         .data(Qt::ToolTipRole)
                         .toString()),
             raised);
    // The trainee's panel: the message and the alarm.
    QCOMPARE(shown_words(*panel->findChild<QLabel*>(QStringLiteral("lessonMessages"))), first);
    auto* alarms = panel->findChild<QTableView*>(QStringLiteral("alarmList"));
    const auto found =
        alarms->model()->match(alarms->model()->index(0, ui::AlarmPanel::tag_column),
                               Qt::DisplayRole, QStringLiteral("N4-LOW"), 1, Qt::MatchExactly);
    QCOMPARE(found.size(), 1);
    QCOMPARE(cell_text(*alarms, found[0].row(), ui::AlarmPanel::message_column), alarm);

    // The debrief: every text as written.
    l.dialogs.save_as = QString::fromStdString((dir.path() / "debrief.pdf").string());
    QTest::mouseClick(l.part<QPushButton>("debriefButton"), Qt::LeftButton);
    QVERIFY(l.dialogs.warnings.isEmpty());
    const QString text =
        program_output(QStringLiteral("pdftotext"), {l.dialogs.save_as, QStringLiteral("-")})
            .simplified();
    for (const QString& written : {title, check, first, alarm, trainee}) {
        QVERIFY2(text.contains(written.simplified()), qPrintable(written + u'\n' + text));
    }
}

void LessonPanelTest::a_refused_file_is_told_as_it_is() {
    TempDir dir;
    const std::string path = (dir.path() / "refused.toml").string();
    std::ofstream(path) << "format = 1\ntitle = \"T\"\npass_mark = 50\n'" << kZero.toStdString()
                        << "' = 1\n";
    const Result<lesson::Lesson> refused = lesson::load_lesson(path);
    QVERIFY(!refused.ok());
    const QString problem = QString::fromStdString(refused.status().message());
    QVERIFY2(problem.contains(kZero), qPrintable(problem));

    LessonWindow l;
    QVERIFY(l.open());
    l.dialogs.lesson = QString::fromStdString(path);
    ui::lesson_dialogs().warn = ui::qt_lesson_dialogs().warn;
    MessageBoxes boxes;
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(!l.session->has_lesson());
    QCOMPARE(boxes.shown, QStringList{problem});
}

void LessonPanelTest::files_are_replaced_only_when_the_instructor_says_so() {
    TempDir dir;
    const auto file = [&dir](const char* name) { return dir.path() / name; };
    // Each file holds its own name, so kept() notices a file that was emptied, rewritten or
    // replaced by another of the set, and not just one that is gone.
    const auto put = [](const std::filesystem::path& path) {
        std::ofstream(path) << "kept " << path.filename().string();
    };
    const auto kept = [](const std::filesystem::path& path) {
        return read_file(path) == "kept " + path.filename().string();
    };
    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(l.session->has_lesson());
    QVERIFY(run_until(l.w, l.w.clock->step() + 3));
    // The run from the lesson's start snapshot: Save as lesson writes one
    // beside the lesson.
    QVERIFY(l.session->record().start().has_value());

    // Typed without their suffixes: the debrief and a lesson with its
    // solution and start snapshot. Each file that exists is named in one
    // question; No keeps them all.
    struct Case {
        const char* button;
        const char* typed;
        std::vector<const char*> existing;  // named in the question
        const char* written;                // once the instructor says Yes
    } cases[] = {
        {"debriefButton", "report", {"report.pdf"}, "report.pdf"},
        {"saveLessonButton", "mylesson", {"mylesson.toml", "mylesson.solution"}, "mylesson.toml"},
        {"saveLessonButton", "other.toml", {"other.morvika"}, "other.toml"},
    };
    // Each case is saved twice with the same name. The first time the answer is No and each
    // existing file must keep its content; the second time it is Yes and they must all change. The
    // questions go from one to two, so several files are still asked about together: mylesson.toml
    // and mylesson.solution in a single question.
    for (const Case& c : cases) {
        for (const char* name : c.existing) {
            put(file(name));
        }
        l.dialogs.save_as = QString::fromStdString(file(c.typed).string());
        l.dialogs.questions.clear();
        l.dialogs.replace = false;
        QTest::mouseClick(l.part<QPushButton>(c.button), Qt::LeftButton);
        QCOMPARE(l.dialogs.questions.size(), 1);
        for (const char* name : c.existing) {
            QVERIFY2(l.dialogs.questions[0].contains(QString::fromLatin1(name)),
                     qPrintable(l.dialogs.questions[0]));
            QVERIFY2(kept(file(name)), name);
        }
        // For other.toml this means that the file must not be there at all: it did not exist
        // before, and No to replacing other.morvika stops the whole save, not just that one file.
        QVERIFY(!std::filesystem::exists(file(c.written)) || kept(file(c.written)));

        l.dialogs.replace = true;
        QTest::mouseClick(l.part<QPushButton>(c.button), Qt::LeftButton);
        QCOMPARE(l.dialogs.questions.size(), 2);
        QVERIFY(l.dialogs.warnings.isEmpty());
        for (const char* name : c.existing) {
            QVERIFY2(!kept(file(name)), name);
        }
    }
    QVERIFY(lesson::load_lesson(file("mylesson.toml").string()).ok());
    QVERIFY(lesson::load_lesson(file("other.toml").string()).ok());

    // Nothing there: nothing asked.
    l.dialogs.questions.clear();
    // A name that no file in the folder has, used for both buttons. Saving must go straight
    // through, and each button adds its own suffix, giving fresh.toml and fresh.pdf.
    l.dialogs.save_as = QString::fromStdString(file("fresh").string());
    QTest::mouseClick(l.part<QPushButton>("saveLessonButton"), Qt::LeftButton);
    QTest::mouseClick(l.part<QPushButton>("debriefButton"), Qt::LeftButton);
    QVERIFY(l.dialogs.questions.isEmpty());
    QVERIFY(std::filesystem::exists(file("fresh.toml")));
    QVERIFY(std::filesystem::exists(file("fresh.pdf")));
}

void LessonPanelTest::a_save_names_the_files_the_dialog_did_not_ask_about() {
    TempDir dir;
    for (const char* name : {"report.pdf", "lesson.toml", "lesson.solution", "lesson.morvika",
                             "other.toml", "start.morvika", "report.txt.solution"}) {
        std::ofstream(dir.path() / name) << "x";
    }
    NamedPipe pipe(dir.path() / "pipe.solution");
    const QStringList lesson{QStringLiteral("solution"), QStringLiteral("morvika")};
    struct Case {
        const char* chosen;
        const char* suffix;
        QStringList companions;
        const char* path;
        std::vector<const char*> unasked;
    } cases[] = {
        // The dialog asked about the name it returned; a suffix added here
        // is not asked about.
        {"report", "pdf", {}, "report.pdf", {"report.pdf"}},
        {"report.pdf", "pdf", {}, "report.pdf", {}},
        {"fresh", "pdf", {}, "fresh.pdf", {}},
        // A suffix of its own stays; the companions are named from it whole.
        {"report.txt", "pdf", {}, "report.txt", {}},
        {"report.txt", "toml", lesson, "report.txt", {"report.txt.solution"}},
        {"lesson",
         "toml",
         lesson,
         "lesson.toml",
         {"lesson.toml", "lesson.solution", "lesson.morvika"}},
        {"lesson.toml", "toml", lesson, "lesson.toml", {"lesson.solution", "lesson.morvika"}},
        {"lesson.toml", "toml", {QStringLiteral("solution")}, "lesson.toml", {"lesson.solution"}},
        {"other", "toml", lesson, "other.toml", {"other.toml"}},
        {"start.toml", "toml", lesson, "start.toml", {"start.morvika"}},
        {"pipe.toml", "toml", lesson, "pipe.toml", {"pipe.solution"}},
    };
    const auto in_dir = [&dir](const char* name) {
        return QString::fromStdString((dir.path() / name).string());
    };
    for (const Case& c : cases) {
        const ui::FilesToSave files =
            ui::files_to_save(in_dir(c.chosen), QString::fromLatin1(c.suffix), c.companions);
        QCOMPARE(files.path, in_dir(c.path));
        QStringList unasked;
        for (const char* name : c.unasked) {
            unasked.append(in_dir(name));
        }
        QCOMPARE(files.unasked, unasked);
    }
    QVERIFY2(!pipe.done(), "a named pipe was opened");
}

void LessonPanelTest::the_save_dialog_asks_about_the_file_with_its_suffix() {
    TempDir dir;
    for (const char* name : {"mylesson.toml", "mylesson.solution"}) {
        std::ofstream(dir.path() / name) << "kept";
    }
    LessonWindow l;
    QVERIFY(l.open());
    const ui::LessonDialogs qt = ui::qt_lesson_dialogs();
    ui::lesson_dialogs().save_file = qt.save_file;
    ui::lesson_dialogs().ask = qt.ask;
    // The dialog's own question, answered Yes, then the panel's, answered No.
    QStringList dialog_asked;
    QStringList panel_asked;
    int dialogs = 0;
    {
        ModalAnswers answers([&](QWidget& modal) {
            if (auto* files = qobject_cast<QFileDialog*>(&modal)) {
                if (++dialogs > 1) {
                    files->reject();
                    return;
                }
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(QString::fromStdString((dir.path() / "mylesson").string()));
                QTest::keyClick(name, Qt::Key_Return);
            } else if (auto* box = qobject_cast<QMessageBox*>(&modal)) {
                const bool own = qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr;
                (own ? dialog_asked : panel_asked).append(box->text());
                box->button(own ? QMessageBox::Yes : QMessageBox::No)->click();
            }
        });
        QTest::keyClick(l.window, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    }
    QCOMPARE(dialogs, 1);
    QCOMPARE(dialog_asked.size(), 1);
    QVERIFY2(dialog_asked[0].contains(QStringLiteral("mylesson.toml")),
             qPrintable(dialog_asked[0]));
    QCOMPARE(panel_asked.size(), 1);
    QVERIFY2(panel_asked[0].contains(QStringLiteral("mylesson.solution")) &&
                 !panel_asked[0].contains(QStringLiteral("mylesson.toml")),
             qPrintable(panel_asked[0]));
    QCOMPARE(read_file(dir.path() / "mylesson.toml"), std::string("kept"));
    QCOMPARE(read_file(dir.path() / "mylesson.solution"), std::string("kept"));
}

void LessonPanelTest::a_debrief_replaces_its_file_whole_or_not_at_all() {
    TempDir dir;
    const auto path = [&dir](const char* name) { return dir.path() / name; };
    const std::string old = "an earlier debrief";
    std::filesystem::create_directory(path("folder.pdf"));
    std::filesystem::create_directory(path("read-only"));
    for (const char* name : {"full.pdf", "read-only/debrief.pdf"}) {
        std::ofstream(path(name)) << old;
    }
    // A folder that may be listed and entered but not written to. The old debrief in it is
    // readable, so the test can still check its content, but no new file can be made beside it.
    std::filesystem::permissions(
        path("read-only"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    // The superuser writes in a read-only folder all the same.
    const bool read_only = ::access(path("read-only").c_str(), W_OK) != 0;

    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    QVERIFY(run_until(l.w, l.w.clock->step() + 3));
    struct Case {
        const char* name;
        int error;      // the reason the message names
        bool old_kept;  // the file holds the earlier debrief, else none is there
        bool limit;     // the disk fills up part of the way through
    } cases[] = {
        {"missing/debrief.pdf", ENOENT, false, false},
        {"folder.pdf", EISDIR, false, false},
        {"read-only/debrief.pdf", EACCES, true, false},
        {"full.pdf", EFBIG, true, true},
    };
    for (const Case& c : cases) {
        // Where the folder's permissions do not hold the process back, the save would succeed, and
        // there would be no warning to check. The other cases do not depend on this and run for
        // any user.
        if (c.error == EACCES && !read_only) {
            continue;
        }
        l.dialogs.save_as = QString::fromStdString(path(c.name).string());
        l.dialogs.warnings.clear();
        {
            // Optional, so that the limit is set for one case only, and inside a block of its own,
            // so that it is lifted before the checks read files or write to the test's log. The
            // 4096 bytes are meant to run out while the PDF is being written.
            std::optional<FileSizeLimit> full;
            if (c.limit) {
                full.emplace(4096);
            }
            QTest::mouseClick(l.part<QPushButton>("debriefButton"), Qt::LeftButton);
        }
        QCOMPARE(l.dialogs.warnings.size(), 1);
        const QString& warning = l.dialogs.warnings[0];
        QVERIFY2(warning.contains(l.dialogs.save_as), qPrintable(warning));
        QVERIFY2(warning.contains(QString::fromLocal8Bit(std::strerror(c.error))),
                 qPrintable(warning));
        if (c.old_kept) {
            QCOMPARE(read_file(path(c.name)), old);
        } else {
            // Asks for a regular file and not for mere existence, because folder.pdf is there as a
            // directory before and after.
            QVERIFY2(!std::filesystem::is_regular_file(path(c.name)), c.name);
        }
    }
    QVERIFY(std::filesystem::is_directory(path("folder.pdf")));
    // No temporary file is left behind.
    for (const char* folder : {"", "read-only"}) {
        // An empty name stands for the temporary directory itself, so both places where a debrief
        // was tried are searched. A leftover would show as a name starting with a dot.
        for (const auto& entry : std::filesystem::directory_iterator(path(folder))) {
            QVERIFY2(!entry.path().filename().string().starts_with('.'), entry.path().c_str());
        }
    }
    // The owner's rights are given back so that the directory's contents can be removed when the
    // test is over.
    std::filesystem::permissions(path("read-only"), std::filesystem::perms::owner_all);
}

void LessonPanelTest::a_debrief_aimed_at_a_named_pipe_is_refused_at_once() {
    TempDir dir;
    // Opened for writing, the pipe waits for a reader that never comes:
    // should the debrief open it, this test never ends, and ctest's time
    // limit fails it.
    NamedPipe pipe(dir.path() / "debrief.pdf");
    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    l.dialogs.save_as = QString::fromStdString(pipe.string());
    QTest::mouseClick(l.part<QPushButton>("debriefButton"), Qt::LeftButton);
    QCOMPARE(l.dialogs.warnings.size(), 1);
    QVERIFY2(l.dialogs.warnings[0].contains(QStringLiteral("not a regular file")),
             qPrintable(l.dialogs.warnings[0]));
    // The pipe must still be a pipe. A save that wrote a new file and moved it over the old name
    // would not block, but it would leave a regular file here, and this is where that would be
    // noticed.
    struct stat info {};
    QCOMPARE(::stat(pipe.path().c_str(), &info), 0);
    QVERIFY(S_ISFIFO(info.st_mode));
}

void LessonPanelTest::a_name_that_cannot_be_shown_is_refused_with_the_reason() {
    // The first two names are taken, the rest refused. Sixty characters is the longest allowed and
    // sixty-one is one too many. Markup and a direction override are accepted, since they can be
    // shown as they are; control characters and the line separator U+2028 are not, and the message
    // names the character by its code.
    struct Case {
        QString name;
        QString reason;  // in the message; empty: taken
    } cases[] = {
        {QString(60, QLatin1Char('n')), QString()},
        {QStringLiteral("<b>Zo\u00eb</b> \u05d0\u05d1 \u202eAda"), QString()},
        {QString(61, QLatin1Char('n')), QStringLiteral("longer than 60 characters")},
        {QStringLiteral("Ada\tLovelace"), QStringLiteral("U+0009")},
        {QStringLiteral("Ada\nLovelace"), QStringLiteral("U+000A")},
        {QStringLiteral("Ada\u0007"), QStringLiteral("U+0007")},
        {QStringLiteral("Ada\u0085"), QStringLiteral("U+0085")},
        {QStringLiteral("Ada\u2028Lovelace"), QStringLiteral("U+2028")},
    };
    for (const Case& c : cases) {
        // A new window for each name, so that has_lesson() can only be true because of the name
        // being tried, and the warnings start out empty.
        LessonWindow l;
        QVERIFY(l.open());
        l.dialogs.name = c.name;
        QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
        if (c.reason.isEmpty()) {
            QVERIFY2(l.dialogs.warnings.isEmpty(), qPrintable(l.dialogs.warnings.join(u'\n')));
            QVERIFY(l.session->has_lesson());
            QCOMPARE(l.session->trainee(), c.name);
        } else {
            QVERIFY2(!l.session->has_lesson(), qPrintable(c.name));
            QCOMPARE(l.dialogs.warnings.size(), 1);
            QVERIFY2(l.dialogs.warnings[0].contains(c.reason), qPrintable(l.dialogs.warnings[0]));
        }
    }
}

void LessonPanelTest::long_texts_stay_within_the_windows_and_the_page() {
    // A lesson whose title, message and check name are words longer than
    // any window, and a trainee's name pasted 32,767 characters long, of
    // which the name field keeps the first 60: 55 wide letters and a word
    // whose direction is overridden to right to left.
    TempDir dir;
    const std::string title(300, 'T');
    const std::string check(300, 'C');
    const std::string message(2000, 'M');
    const std::string path = (dir.path() / "long.toml").string();
    std::ofstream(path) << "format = 1\ntitle = \"" << title << "\"\npass_mark = 50\n\n"
                        << "[[event]]\nat = \"0:00\"\nmessage = \"" << message << "\"\n\n"
                        << "[[check]]\nname = \"" << check
                        << "\"\nweight = 10\nkind = \"end\"\ncondition = \"P1.speed > 0.9\"\n\n"
                        << "[end]\nat = \"10:00\"\n";
    const QString name = QString(55, QLatin1Char('W')) + QStringLiteral("\u202eevil");
    QString pasted = name;
    pasted.resize(32767, QLatin1Char('x'));

    LessonWindow l;
    QVERIFY(l.open());
    QTest::keyClick(l.window, Qt::Key_F3);  // the trainee's panel
    auto* panel = l.w.form.findChild<ui::AlarmPanel*>();
    QVERIFY(panel != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(panel));
    QVERIFY(show_active(*l.window));
    const int window_width = l.window->width();
    const int panel_width = panel->width();
    l.dialogs.lesson = QString::fromStdString(path);
    ui::lesson_dialogs().trainee_name = ui::qt_lesson_dialogs().trainee_name;
    {
        ModalAnswers answers([&](QWidget& modal) {
            if (auto* dialog = qobject_cast<QInputDialog*>(&modal)) {
                auto* field = dialog->findChild<QLineEdit*>();
                field->setText(pasted);
                QTest::keyClick(field, Qt::Key_Return);
            }
        });
        QTest::keyClick(l.window, Qt::Key_L, Qt::ControlModifier);
    }
    QVERIFY(l.dialogs.warnings.isEmpty());
    QVERIFY(l.session->has_lesson());
    QCOMPARE(l.session->trainee(), name);
    QVERIFY(l.text("lessonTrainee").contains(name));
    QCOMPARE(l.session->messages(), QStringList{QString::fromStdString(message)});
    QApplication::processEvents();
    QCOMPARE(l.window->width(), window_width);
    QCOMPARE(panel->width(), panel_width);
    // Nothing is lost: the title wraps onto as many lines as it takes, and
    // the name cut short shows whole as the label's tip.
    auto* title_label = l.part<QLabel>("lessonTitle");
    QVERIFY(title_label->height() >= title_label->heightForWidth(title_label->width()));
    QVERIFY(title_label->height() > 2 * title_label->fontMetrics().height());
    auto* trainee = l.part<ui::TextLabel>("lessonTrainee");
    QVERIFY(trainee->elided());
    QHelpEvent hover(QEvent::ToolTip, QPoint(4, 4), trainee->mapToGlobal(QPoint(4, 4)));
    QApplication::sendEvent(trainee, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(as_read(QToolTip::text()), trainee->text());
    QToolTip::hideText();

    // The debrief: every word within the page's margins (15 mm of 595 pt),
    // and the name apart from what follows it.
    l.dialogs.save_as = QString::fromStdString((dir.path() / "debrief.pdf").string());
    QTest::mouseClick(l.part<QPushButton>("debriefButton"), Qt::LeftButton);
    QVERIFY(l.dialogs.warnings.isEmpty());
    const QString boxes =
        program_output(QStringLiteral("pdftotext"),
                       {QStringLiteral("-bbox"), l.dialogs.save_as, QStringLiteral("-")});
    const std::string words = boxes.toStdString();
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="[0-9.]+" xMax="([0-9.]+)")re");
    const double margin = 15 / 25.4 * 72;
    int count = 0;
    for (auto it = std::sregex_iterator(words.begin(), words.end(), word);
         it != std::sregex_iterator(); ++it) {
        const double left = std::stod((*it)[1]);
        const double right = std::stod((*it)[2]);
        QVERIFY2(left >= margin - 1 && right <= 595.28 - margin + 1, it->str().c_str());
        ++count;
    }
    QVERIFY(count > 20);
    QString text =
        program_output(QStringLiteral("pdftotext"), {l.dialogs.save_as, QStringLiteral("-")});
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    for (const std::string& long_text : {title, check, message}) {
        QVERIFY2(text.contains(QString::fromStdString(long_text)), long_text.c_str());
    }
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    QVERIFY2(
        text.contains(QRegularExpression(QStringLiteral("Trainee:W{55}[evil]{4}Date:") + date)),
        qPrintable(text));
}

// The class is known only in this source, so this function is the way to run its tests from
// elsewhere. The result is 0 when no test failed.
int run_lesson_panel_test(int argc, char** argv) {
    LessonPanelTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LessonPanelTest.moc"

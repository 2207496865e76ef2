// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A seeded random driver of the operator window through its real widgets:
// presses of every button anywhere and on the valves and the pump, menu
// choices by key and by click, the travel-time dialog fed with numbers,
// values out of range, garbage and long texts, closed by OK, Cancel, Escape
// or its close box, presses queued while a handler runs, and ticks between;
// and the instructor's controls: F2 opens the instructor window, F5 run and
// freeze, F6 one step, F7 slower, F8 faster, its Reset button, a backtrack
// point chosen and gone back to, and Ctrl+S and Ctrl+O through the real file
// dialog, a file name typed into it, with good snapshots saved earlier in the
// run and bad files: a named pipe, a step beyond any, a value beyond range,
// an empty file, a directory and a missing file. Message boxes are closed.
// In the instructor's Malfunctions tab it starts and arms malfunctions (a
// random target, kind and value, now, at a plant time or after a delay,
// good times and bad), cancels armed ones and repairs one or all. In the
// Lesson tab, by its buttons or by Ctrl+L and Ctrl+Shift+S, it opens lessons
// through the real file dialog (a small one it writes, cold-started, with a
// message in markup, a checkpoint and a malfunction; two shipped ones; one
// the loader refuses; and those saved earlier in the run) for trainees named
// in the real name dialog (names in markup, pasted too long, with a control
// character that must be refused), and saves the run as a lesson, a name
// typed with its suffix or without, over earlier ones or into a folder that
// does not exist, answering each question to replace files at random.
//
// The driver is a chain of single-shot timers: each step schedules the next
// before it acts, so that when an action opens the modal dialog, whose event
// loop runs inside the action, the next steps run inside that loop and the
// driver never blocks.
//
// After every step it checks that every opening lies within [0, 1] and every
// value of the plant is finite. It follows every command the window gives
// (a menu item chosen, OK in the dialog, the filter's backflush) and builds
// the log the window must write, naming the component beside which the menu
// stood; the file must hold exactly that, each line one of the six line
// forms, Windows-1252 with CR LF. Every restore must be one the driver asked
// for (Reset, Go back, a good snapshot, a lesson opened) and must put the
// plant exactly into the state asked for, its active malfunctions those of
// that state; a refused file must leave the plant untouched, and a saved one
// must hold the plant's state.
//
// Malfunctions write no log line (the log check above sees any), and a
// command given to a faulty component is logged as any other: "Starta" on a
// tripped pump still writes its line. The driver keeps its own copy of the
// armed commands, from what it typed into the panel, and checks that the
// plant's armed list is that copy after every step, a cancel, a restore and
// going back (which makes the commands after the point due again). A start
// must be refused exactly when its time is no time or has passed. A stuck
// valve's opening must stay where it is, a tripped pump must not speed up,
// and a repair must end exactly the malfunction chosen.
//
// A lesson opened must put the plant into its start (its snapshot, or the
// plant as built) exactly when its file loads and the name is one a trainee
// may have; a refusal must come otherwise; the name field must never hold
// more than a name's length. A lesson saved must load with the lesson
// reader, and is opened later in the run; a save must be refused when the
// run has not gone past its start, and otherwise only for a folder that does
// not exist. The question at a lesson's end is answered No (the debrief has
// tests of its own); going back to a lesson's checkpoint must restore it.
//
// The seed is printed; MORVIKA_MONKEY_SEED replays it (the ticks, driven by
// the clock, may fall differently). MORVIKA_MONKEY_EVENTS sets how many
// input events to send (at least 10000 by default).

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <variant>
#include <vector>

#include "display/qt/NumericUpDown.h"
#include "lesson/Lesson.h"
#include "model/FILTER.h"
#include "model/Malfunction.h"
#include "model/NOD.h"
#include "model/PUMP.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "model/VENTIL.h"
#include "model/VVXL.h"
#include "tests/model/ComponentTestAccess.h"
#include "tests/ui/Form1TestAccess.h"
#include "tests/ui/UiHelpers.h"
#include "ui/Form1.h"
#include "ui/Gtid.h"
#include "ui/InstructorWindow.h"
#include "ui/LessonPanel.h"
#include "ui/LessonSession.h"
#include "ui/MalfunctionPanel.h"
#include "ui/PlantClock.h"

namespace {

constexpr long kDefaultEvents = 12000;

// The six line forms of the log, Windows-1252 bytes, without the CR LF.
const std::vector<std::regex>& line_forms() {
    static const std::string stamp = R"(\d\d/\d\d/\d\d  \d\d:\d\d:\d\d)";
    // A double as %.6g writes it.
    static const std::string number = R"(-?\d+(\.\d+)?(e[+-]\d+)?)";
    static const std::vector<std::regex> forms = {
        std::regex("Ventil V[1-5] \xF6ppnad " + stamp),
        std::regex("Ventil V[1-5] st\xE4ngd " + stamp),
        std::regex("Ventil  V  \xE4ndrat g\xE5ngtid " + stamp + " fr\xE5n " + number + " till " +
                   number),
        std::regex("Pumpen P1 startad " + stamp),
        std::regex("Pumpen P1 stoppad " + stamp),
        std::regex("Pump P1 \xE4ndrat g\xE5ngtid " + stamp + " fr\xE5n " + number + " till " +
                   number),
    };
    return forms;
}

// Empty if `bytes` are whole lines ended by CR LF, each of one of the six
// forms; otherwise what is wrong.
std::string check_log_form(const std::string& bytes) {
    std::size_t start = 0;
    int line = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            return "the log ends without CR LF: " + bytes.substr(start);
        }
        const std::string text = bytes.substr(start, end - start);
        if (text.find_first_of("\r\n") != std::string::npos) {
            return "a lone CR or LF in line " + std::to_string(line) + ": " + text;
        }
        bool known = false;
        for (const std::regex& form : line_forms()) {
            known = known || std::regex_match(text, form);
        }
        if (!known) {
            return "line " + std::to_string(line) + " has no known form: " + text;
        }
        start = end + 2;
        ++line;
    }
    return {};
}

// The first line where `got` and `expected` differ, shown as both have it.
std::string first_difference(const std::string& got, const std::string& expected) {
    std::size_t at = 0;
    int line = 0;
    while (at < got.size() && at < expected.size() && got[at] == expected[at]) {
        if (got[at] == '\n') {
            ++line;
        }
        ++at;
    }
    const std::size_t start =
        at == 0 ? 0 : std::min(got.rfind('\n', at - 1), expected.rfind('\n', at - 1)) + 1;
    const auto rest = [start](const std::string& text) {
        return start >= text.size() ? std::string("<end>")
                                    : text.substr(start, text.find('\r', start) - start);
    };
    // The lines before it and the line itself, as each log has them, for
    // the reader of a failure.
    const auto around = [line](const std::string& text) {
        std::string lines;
        int at_line = 0;
        std::size_t from = 0;
        while (from < text.size() && at_line <= line) {
            const std::size_t end = std::min(text.find('\n', from), text.size());
            if (at_line >= line - 6) {
                lines += "  " + text.substr(from, text.find('\r', from) - from) + "\n";
            }
            from = end + 1;
            ++at_line;
        }
        return lines;
    };
    return "line " + std::to_string(line) + " is '" + rest(got) + "', expected '" + rest(expected) +
           "'\n the log's lines up to it:\n" + around(got) + " the lines expected:\n" +
           around(expected);
}

std::string g6(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6g", value);
    return text;
}

// Texts to type into the travel-time field.
const char* const kTexts[] = {
    "0.1",   "0.25", "0.5",  "0,7",   "1",    "1.0",   "0.999999", "0.10000000000000001",
    "0",     "0.05", "-0.3", "7",     "1.5",  "1e300", "-1e-300",  "100000000000000000000",
    "",      " ",    "abc",  "nan",   "-nan", "inf",   "-inf",     "0x1p-3",
    "1,2,3", "..",   "1e",   "0.5.5", "+0.6", "0.4 ",  " 0.3",     "1e-1",
};

// The mouse buttons a press may use.
const Qt::MouseButton kButtons[] = {
    Qt::LeftButton, Qt::RightButton,  Qt::MiddleButton, Qt::BackButton,    Qt::ForwardButton,
    Qt::TaskButton, Qt::ExtraButton4, Qt::ExtraButton5, Qt::ExtraButton12, Qt::ExtraButton24};

// Keys sent at random where they mean little or nothing.
const Qt::Key kStrayKeys[] = {Qt::Key_A,         Qt::Key_Z,       Qt::Key_0,     Qt::Key_Space,
                              Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Left,  Qt::Key_Right,
                              Qt::Key_Home,      Qt::Key_End,     Qt::Key_F1,    Qt::Key_Delete,
                              Qt::Key_Backspace, Qt::Key_Up,      Qt::Key_Down,  Qt::Key_PageUp,
                              Qt::Key_PageDown,  Qt::Key_Return,  Qt::Key_Enter, Qt::Key_Escape};

// The files the load dialog is given besides the snapshots saved in the run:
// each must be refused, or (a directory) entered by the dialog, or (a missing
// file) turned down by the dialog itself.
const char* const kBadFiles[] = {"pipe.morvika",  "huge-step.morvika", "extreme.morvika",
                                 "empty.morvika", "folder.morvika",    "missing.morvika"};
// The names snapshots are saved under; the last is in a folder that does not
// exist, so saving it must fail.
const char* const kSaveNames[] = {"good-1.morvika", "good-2.morvika", "good-3.morvika",
                                  "missing/x.morvika"};
const std::string kUnwritable = "missing/x.morvika";

// The lessons the driver writes into the folder "lessons": a small one from
// the plant as built, and one the lesson reader refuses.
constexpr char kSmallLesson[] = R"(format = 1
title = "The driver's lesson <b>in markup</b>"
pass_mark = 50

[[event]]
at = "0:02"
message = '<img src="/dev/zero"> Keep the flow up'

[[event]]
at = "0:04"
checkpoint = "early"

[[event]]
at = "0:06"
commands = ["fail:V3:leak:0.2"]

[[check]]
name = "Pump running at the end"
weight = 10
kind = "end"
condition = "P1.speed > 0.9"

[end]
at = "50:00"
)";
constexpr char kRefusedLesson[] = "format = 1\ntitle = \"Refused\"\npass_mark = 50\nnonsense = 1\n";
// The lessons shipped that the driver opens besides those.
const char* const kShippedLessons[] = {"filter-by-hand.toml", "pump-trip.toml",
                                       "planned-backflush.toml"};
// The names Save as lesson is given, in the folder "lessons"; the last is in
// a folder that does not exist.
const char* const kLessonNames[] = {"saved-1", "saved-1.toml", "saved-2", "missing/saved"};

// The trainees' names typed into the name dialog, and whether the lesson
// may start for each.
struct TraineeName {
    const char* text;
    bool taken;
};
const TraineeName kTraineeNames[] = {
    {"Ada Lovelace", true},
    {"<b>Zo\u00eb</b> <img src=\"/dev/zero\">", true},
    {"  Grace Hopper  ", true},
    {"", true},
    // Pasted too long: the field keeps a name's length of it.
    {"WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW", true},
    {"Ada\tLovelace", false},
    {"Ada\u2028Lovelace", false},
};

// Texts for the malfunction's time, m:ss, with the seconds each means, or
// -1 for a text that is no time and must be refused.
struct TimeText {
    const char* text;
    long seconds;
};
const TimeText kTimes[] = {
    {"0:00", 0},        {"0:01", 1},
    {"0:05", 5},        {"0:30", 30},
    {"1:00", 60},       {"2:30", 150},
    {"10:00", 600},     {" 0:07 ", 7},
    {"007:05", 425},    {"999999:59", 999999L * 60 + 59},
    {"soon", -1},       {"", -1},
    {"0:60", -1},       {"0:5", -1},
    {"-0:10", -1},      {"1:2:3", -1},
    {"1234567:00", -1}, {"0.10", -1},
    {"1:00x", -1},      {":30", -1},
};

// "m:ss" of `seconds`.
std::string minutes_seconds(long seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%ld:%02ld", seconds / 60, seconds % 60);
    return text;
}

namespace fs = std::filesystem;

class Monkey : public QObject {
  public:
    // `dir` holds the bad files; `start_text` is the plant's start state.
    Monkey(ui::Form1& form, WindowLog& logg, std::uint64_t seed, long target, fs::path dir,
           std::string start_text)
        : form_(form),
          logg_(logg),
          random_(seed),
          target_(target),
          dir_(std::move(dir)),
          start_text_(std::move(start_text)) {
        timer_ = form.findChild<QTimer*>(QStringLiteral("timer"));
        clock_ = form.findChild<ui::PlantClock*>();
        valve_menu_ = form.findChild<QMenu*>(QStringLiteral("VentilMeny"));
        pump_menu_ = form.findChild<QMenu*>(QStringLiteral("PumpMeny"));
        for (VVS* k = clock_->runner().circuit().first; k != nullptr; k = k->nextkomp()) {
            if (dynamic_cast<VENTIL*>(k) != nullptr || dynamic_cast<PUMP*>(k) != nullptr) {
                commanded_.push_back(k);
                known_gt_[k] = k->get_gt();
            }
            if (auto* f = dynamic_cast<FILTER*>(k)) {
                filter_ = f;
                backflush_ = ComponentTestAccess::autorens(*f);
                backflushes_commanded_ = f->backflush_count();
            }
        }
        // The time field starts empty.
        time_texts_[""] = -1;
        for (const char* name : {"small.toml", "refused.toml"}) {
            lessons_.push_back(QString::fromStdString((dir_ / "lessons" / name).string()));
        }
        for (const char* name : kShippedLessons) {
            lessons_.push_back(QStringLiteral(MORVIKA_LESSONS "/") + QLatin1String(name));
        }
        follow_commands();
        qApp->installEventFilter(this);
    }
    ~Monkey() override { qApp->removeEventFilter(this); }

    void start() { QTimer::singleShot(0, this, &Monkey::step); }
    bool finished() const { return finished_; }
    long events() const { return events_; }
    long ticks() const { return ticks_; }
    long commands() const { return commands_; }
    long dialogs() const { return dialogs_; }
    long backflushes() const { return backflushes_; }
    const std::map<std::string, long>& actions() const { return actions_; }
    const std::string& failure() const { return failure_; }
    const std::string& expected_log() const { return expected_; }

    // Checks the plant and the log as they stand now.
    void check() {
        check_plant();
        const std::string bytes = logg_.TestLog::content();
        if (bytes != expected_) {
            fail("the log differs from what the commands given must write: " +
                 first_difference(bytes, expected_));
        }
        const std::string form = check_log_form(bytes);
        if (!form.empty()) {
            fail(form);
        }
    }

  protected:
    // Sees a travel-time dialog, a file dialog or a message box show, before
    // its event loop starts.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && !event->spontaneous()) {
            if (auto* dialog = qobject_cast<ui::Gtid*>(watched)) {
                on_dialog_shown(dialog);
            } else if (auto* files = qobject_cast<QFileDialog*>(watched)) {
                on_file_dialog_shown(files);
            } else if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                on_message_shown(box);
            }
        }
        return false;
    }

  private:
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    int between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
    bool chance(int percent) { return between(0, 99) < percent; }
    void count(const std::string& what) { ++actions_[what]; }
    std::string state_text() const { return snapshot::to_text(clock_->capture()); }

    // Arming or cancelling a malfunction (the snapshot's armed commands), or
    // the driver setting the filter, changes what a snapshot holds without a
    // plant step or event: with a file chosen and not yet saved or loaded,
    // that state is one the save may hold, or a refused load must leave.
    void keep_state_if_chosen() {
        if (!chosen_.isEmpty()) {
            states_since_chosen_.push_back(state_text());
        }
    }

    void fail(const std::string& why) {
        if (failure_.empty()) {
            failure_ = why + "\n after " + std::to_string(events_) + " events";
        }
    }

    // -- What the window must write -------------------------------------

    void follow_commands() {
        for (QMenu* menu : {valve_menu_, pump_menu_}) {
            // A menu signals the chosen item just before the item's command
            // runs, while the menu, hidden by now, still stands where it
            // was opened.
            connect(menu, &QMenu::triggered, this, [this, menu](QAction* item) {
                ++commands_;
                VVS* k = beside(*menu);
                if (k != ui::Form1TestAccess::menu_component(form_, menu == pump_menu_)) {
                    fail("a menu acted on another component than the one it stood beside");
                }
                const int index = static_cast<int>(menu->actions().indexOf(item));
                if (k == nullptr || index < 0) {
                    fail("an item chosen that is not in its menu");
                    return;
                }
                if (index == 2) {
                    // The travel-time dialog opens next, for this one.
                    dialog_for_ = k;
                } else {
                    expected_ +=
                        k->is_pump()
                            ? log_line::pump(k->get_namn(),
                                             index == 0 ? log_line::kStarted : log_line::kStopped)
                            : log_line::valve(k->get_namn(),
                                              index == 0 ? log_line::kOpened : log_line::kClosed);
                }
                // A press queued while the menu's handler runs.
                if (!closing_ && chance(20)) {
                    post_press(press_point(), pick_button());
                }
            });
        }

        // The plant's steps, a tick's or F6's: the filter's backflush,
        // started or ended in them, commands three valves. A file chosen in
        // the file dialog is saved or loaded soon after: the plant's states
        // in between are kept.
        connect(clock_, &ui::PlantClock::stepped, this, [this] {
            follow_backflush();
            keep_state_if_chosen();
        });
        connect(clock_, &ui::PlantClock::restored, this, &Monkey::on_restored);
        // A malfunction armed for a step starts after the plant's step is
        // told: the state after it is one the plant was in as well. A
        // lesson's command may come steps after a backflush of the same
        // tick, whose lines the log then holds first: the backflush is
        // followed before the command's line is expected.
        connect(clock_, &ui::PlantClock::event_happened, this, [this](const PlantEvent& event) {
            follow_backflush();
            follow_lesson_command(event);
            keep_state_if_chosen();
        });

        connect(timer_, &QTimer::timeout, this, [this] {
            // Runs after the window's tick.
            ++ticks_;
            follow_backflush();
            if (!closing_ && chance(10)) {
                post_press(press_point(), pick_button());
            }
            // A run lasts seconds of plant time, a backflush cycle minutes:
            // now and then the filter is left just past a threshold, as
            // minutes of running would leave it, so that the next tick
            // starts or ends a backflush (and the warning blinks) among the
            // operator's commands.
            // That too is a state a snapshot saved or refused soon after
            // may hold.
            if (!closing_ && chance(4)) {
                ComponentTestAccess::satt_tillstand(*filter_, backflush_ ? 0.995 : 0.19, backflush_,
                                                    ComponentTestAccess::bytt(*filter_));
                keep_state_if_chosen();
            }
        });
    }

    // A lesson made from a saved run gives in its events the operator's
    // commands that came before a malfunction of their step, and they
    // write their lines as the menu's and the dialog's do.
    void follow_lesson_command(const PlantEvent& event) {
        if (event.kind != EventKind::command || !event.command ||
            event.command->origin != Origin::lesson) {
            return;
        }
        const auto k = std::find_if(commanded_.begin(), commanded_.end(),
                                    [&](VVS* c) { return c->get_namn() == event.command->target; });
        if (k == commanded_.end()) {
            fail("a lesson gave a command to " + event.command->target);
            return;
        }
        VVS& c = **k;
        count("lesson's operator commands");
        switch (event.command->action) {
            case Action::open:
                expected_ += c.is_pump() ? log_line::pump(c.get_namn(), log_line::kStarted)
                                         : log_line::valve(c.get_namn(), log_line::kOpened);
                break;
            case Action::close:
                expected_ += c.is_pump() ? log_line::pump(c.get_namn(), log_line::kStopped)
                                         : log_line::valve(c.get_namn(), log_line::kClosed);
                break;
            case Action::set_gt:
                expected_ +=
                    c.is_pump() ? log_line::pump_gt(c.get_namn(), g6(known_gt_[&c]), g6(c.get_gt()))
                                : log_line::valve_gt(g6(known_gt_[&c]), g6(c.get_gt()));
                known_gt_[&c] = c.get_gt();
                break;
            default:
                fail("a lesson's event told as an operator's command");
        }
    }

    // Every start and end the filter commanded since the last look, in
    // turn: a badly fouled filter ends a backflush and starts the next some
    // twenty steps later, so at x50 both can fall in one tick and leave the
    // flag as it was.
    void follow_backflush() {
        for (; backflushes_commanded_ < filter_->backflush_count(); ++backflushes_commanded_) {
            backflush_ = !backflush_;
            ++backflushes_;
            expected_ += backflush_ ? log_line::backflush_start() : log_line::backflush_end();
        }
        if (ComponentTestAccess::autorens(*filter_) != backflush_) {
            fail("the filter's backflush turned without commanding its valves");
        }
    }

    // The plant put into another state. It must be the state the driver
    // asked for; no log line is written, and the log goes on from the
    // restored filter and constants.
    void on_restored() {
        backflush_ = ComponentTestAccess::autorens(*filter_);
        backflushes_commanded_ = filter_->backflush_count();
        for (VVS* k : commanded_) {
            known_gt_[k] = k->get_gt();
        }
        if (!restore_.asked) {
            fail("the plant was restored unasked" +
                 (chosen_.isEmpty() ? std::string() : " after choosing " + chosen_.toStdString()));
            return;
        }
        restore_.asked = false;
        count("restored: " + restore_.what);
        if (restore_.schedule) {
            scheduled_ = *restore_.schedule;
        }
        stuck_at_.clear();
        tripped_speed_.reset();
        if (state_text() != restore_.text) {
            fail(restore_.what + " did not restore the state asked for");
        }
        const auto asked = snapshot::from_text(restore_.text);
        if (const snapshot::PlantState* state = asked.ok() ? &*asked : nullptr) {
            if (active_faults(clock_->runner().circuit()) != state->faults) {
                fail(restore_.what + " did not restore the malfunctions of its state");
            }
            if (!state->faults.empty()) {
                count("restored with malfunctions");
            }
        } else {
            fail("the state asked of " + restore_.what + " does not read back");
        }
        check_schedule(restore_.what);
    }

    // -- Files ---------------------------------------------------------------

    bool is_good(const std::string& name) const {
        return std::find(good_files_.begin(), good_files_.end(), name) != good_files_.end();
    }
    std::string name_of(const QString& path) const {
        return fs::path(path.toStdString()).lexically_relative(dir_).generic_string();
    }

    void on_file_dialog_shown(QFileDialog* dialog) {
        if (dialog == followed_dialog_) {
            return;
        }
        followed_dialog_ = dialog;
        if (lesson_action_ != LessonAction::none) {
            count("lesson: file dialogs");
            connect(dialog, &QDialog::accepted, this, [this, dialog] {
                const QStringList files = dialog->selectedFiles();
                lesson_chosen_ = files.isEmpty() ? QString() : files.constFirst();
                if (lesson_action_ == LessonAction::opening) {
                    prepare_lesson_start();
                } else {
                    lesson_before_ = read_file(saved_lesson().toStdString());
                }
            });
            return;
        }
        count(dialog->acceptMode() == QFileDialog::AcceptSave ? "save dialogs" : "load dialogs");
        connect(dialog, &QDialog::accepted, this, [this, dialog] {
            // The file is saved or loaded once the dialog has gone.
            const QStringList files = dialog->selectedFiles();
            chosen_ = files.isEmpty() ? QString() : files.constFirst();
            saving_ = dialog->acceptMode() == QFileDialog::AcceptSave;
            states_since_chosen_ = {state_text()};
            const std::string name = name_of(chosen_);
            if (!saving_ && is_good(name)) {
                const std::string text = read_file(dir_ / name);
                restore_ = {true, "loading " + name, text, armed_of(text)};
            }
        });
    }

    void on_message_shown(QMessageBox* box) {
        if (qobject_cast<QFileDialog*>(box->parentWidget()) != nullptr) {
            // The file dialog's own: a missing file, or one to overwrite.
            count("file dialog's own message boxes");
            return;
        }
        const QString text = box->text();
        if (box->windowTitle() == QStringLiteral("Lesson ended")) {
            count("lesson: ended");
            return;
        }
        if (lesson_action_ == LessonAction::opening) {
            count("lesson: refused");
            if (lesson_start_ && name_taken_) {
                fail("a lesson that loads was refused for a good name: " + text.toStdString());
            }
            return;
        }
        if (lesson_action_ == LessonAction::saving) {
            if (box->button(QMessageBox::Yes) != nullptr) {
                count("lesson: asked to replace");
            } else if (not_run()) {
                count("lesson: not saved, not run");
            } else {
                // Only a folder that does not exist may stop the files.
                count("lesson: not saved");
                if (!lesson_chosen_.contains(QStringLiteral("/missing/"))) {
                    fail("Save as lesson refused: " + text.toStdString());
                }
            }
            return;
        }
        if (chosen_.isEmpty()) {
            fail("a message box with no file chosen: " + text.toStdString());
            return;
        }
        const std::string name = name_of(chosen_);
        const QString what = saving_ ? QStringLiteral("Cannot save the snapshot ")
                                     : QStringLiteral("Cannot load the snapshot ");
        if (!text.startsWith(what) || !text.contains(chosen_)) {
            fail("the message does not name the file " + name + ": " + text.toStdString());
        }
        if (saving_) {
            count("refused: saving " + name);
            if (name != kUnwritable) {
                fail("saving " + name + " failed: " + text.toStdString());
            }
        } else {
            count("refused: loading " + name);
            if (is_good(name)) {
                fail("the snapshot " + name +
                     " saved in this run was refused: " + text.toStdString());
            }
            if (restore_.asked) {
                restore_.asked = false;
            }
            if (state_text() != states_since_chosen_.back()) {
                fail("the refused file " + name + " changed the plant");
            }
        }
        chosen_.clear();
    }

    // After the key that opened the file dialog has been handled: the file
    // chosen, if any and not refused, is saved or loaded by now.
    void file_action_done() {
        if (chosen_.isEmpty()) {
            restore_.asked = false;
            return;
        }
        const std::string name = name_of(chosen_);
        if (saving_) {
            const std::string saved = read_file(dir_ / name);
            if (std::find(states_since_chosen_.begin(), states_since_chosen_.end(), saved) ==
                states_since_chosen_.end()) {
                fail("the saved snapshot " + name + " holds no state the plant was in");
            } else if (!is_good(name)) {
                good_files_.push_back(name);
            }
            count("saved: " + name);
        } else if (restore_.asked) {
            fail("loading " + name + " neither restored the plant nor was refused");
        }
        restore_.asked = false;
        chosen_.clear();
        states_since_chosen_.clear();
    }

    // The valve or pump whose menu stands as `menu` stands: a menu opens
    // 20 pixels left of and 60 above its component.
    VVS* beside(const QMenu& menu) {
        const QPoint at = menu.pos() - form_.mapToGlobal(QPoint(0, 0)) + QPoint(20, 60);
        for (VVS* k : commanded_) {
            if (k->get_x() == at.x() && k->get_y() == at.y()) {
                if (k->is_pump() != (&menu == pump_menu_)) {
                    fail("the pump's menu beside a valve, or a valve's beside the pump");
                }
                return k;
            }
        }
        fail("a menu stood beside no valve or pump");
        return nullptr;
    }

    void on_dialog_shown(ui::Gtid* dialog) {
        ++dialogs_;
        VVS* k = dialog_for_;
        dialog_for_ = nullptr;
        if (k == nullptr) {
            fail("a travel-time dialog opened without its menu item chosen");
            return;
        }
        QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK_button"));
        connect(ok, &QPushButton::clicked, this, [this, k] {
            // Runs after the dialog's own OK: the new constant is set.
            const double from = known_gt_[k];
            const double to = k->get_gt();
            expected_ += k->is_pump() ? log_line::pump_gt(k->get_namn(), g6(from), g6(to))
                                      : log_line::valve_gt(g6(from), g6(to));
            known_gt_[k] = to;
        });
        // A press queued while the command's handler runs, before the
        // dialog's event loop starts.
        if (!closing_ && chance(20)) {
            post_press(press_point(), pick_button());
        }
    }

    // -- Checks ------------------------------------------------------------

    void check_plant() {
        const auto finite = [&](double v, const std::string& what) {
            if (!std::isfinite(v)) {
                fail(what + " is not finite");
            }
        };
        const auto opening = [&](double v, const std::string& what) {
            if (!(v >= 0.0 && v <= 1.0)) {
                fail(what + " = " + g6(v) + " lies outside [0, 1]");
            }
        };
        const auto constant = [&](double v, const std::string& what) {
            if (!(v >= 0.1 && v <= 1.0)) {
                fail(what + " = " + g6(v) + " lies outside the dialog's [0.1, 1]");
            }
        };
        for (VVS* k = clock_->runner().circuit().first; k != nullptr; k = k->nextkomp()) {
            const std::string n = k->get_namn();
            if (auto* v = dynamic_cast<VENTIL*>(k)) {
                opening(ComponentTestAccess::vpos(*v), n + ".vpos");
                opening(ComponentTestAccess::set_vpos(*v), n + ".set_vpos");
                finite(ComponentTestAccess::flode(*v), n + ".flode");
                constant(v->get_gt(), n + ".gt");
            } else if (auto* p = dynamic_cast<PUMP*>(k)) {
                opening(ComponentTestAccess::speed(*p), n + ".speed");
                opening(ComponentTestAccess::set_speed(*p), n + ".set_speed");
                finite(ComponentTestAccess::flode(*p), n + ".flode");
                constant(p->get_gt(), n + ".gt");
            } else if (auto* f = dynamic_cast<FILTER*>(k)) {
                opening(ComponentTestAccess::vpos(*f), n + ".vpos");
                finite(ComponentTestAccess::flode(*f), n + ".flode");
            } else if (auto* x = dynamic_cast<VVXL*>(k)) {
                finite(ComponentTestAccess::flode(*x), n + ".flode");
            } else if (auto* d = dynamic_cast<NOD*>(k)) {
                finite(d->get_tryck(), n + ".tryck");
                finite(ComponentTestAccess::summaflode(*d), n + ".summaflode");
                finite(ComponentTestAccess::gammalt_summaflode(*d), n + ".gammalt_summaflode");
                finite(ComponentTestAccess::i_fak(*d), n + ".i_fak");
                finite(ComponentTestAccess::k_tal(*d), n + ".k_tal");
            } else {
                fail("an unknown component " + n + " in the chain");
            }
        }
    }

    // A stuck valve's opening stays where it is; a tripped pump runs down
    // and cannot run.
    void check_faults() {
        const std::vector<Fault> faults = active_faults(clock_->runner().circuit());
        const auto has = [&faults](const std::string& target, FaultKind kind) {
            return std::find_if(faults.begin(), faults.end(), [&](const Fault& f) {
                       return f.target == target && f.kind == kind;
                   }) != faults.end();
        };
        for (VVS* k : commanded_) {
            const std::string n = k->get_namn();
            if (auto* v = dynamic_cast<VENTIL*>(k)) {
                if (!has(n, FaultKind::stuck)) {
                    stuck_at_.erase(n);
                } else if (const auto at = stuck_at_.find(n); at == stuck_at_.end()) {
                    stuck_at_[n] = ComponentTestAccess::vpos(*v);
                } else if (ComponentTestAccess::vpos(*v) != at->second) {
                    fail("the stuck valve " + n + " moved from " + g6(at->second) + " to " +
                         g6(ComponentTestAccess::vpos(*v)));
                }
            } else if (auto* p = dynamic_cast<PUMP*>(k)) {
                if (!has(n, FaultKind::trip)) {
                    tripped_speed_.reset();
                } else {
                    if (tripped_speed_ && ComponentTestAccess::speed(*p) > *tripped_speed_) {
                        fail("the tripped pump sped up from " + g6(*tripped_speed_) + " to " +
                             g6(ComponentTestAccess::speed(*p)));
                    }
                    tripped_speed_ = ComponentTestAccess::speed(*p);
                }
            }
        }
    }

    // The armed commands: those the driver armed after `step`.
    std::vector<Command> armed_after(std::uint64_t step) const {
        std::vector<Command> armed;
        for (const Command& command : scheduled_) {
            if (command.step > step) {
                armed.push_back(command);
            }
        }
        return armed;
    }

    // The commands a snapshot's text arms: those after its step that the
    // plant takes, in the order of their steps.
    static std::vector<Command> armed_of(const std::string& text) {
        const auto read = snapshot::from_text(text);
        std::vector<Command> armed;
        if (const snapshot::PlantState* state = read.ok() ? &*read : nullptr) {
            for (const Command& command : state->armed) {
                if (command.step > state->step && check_command(command).ok()) {
                    armed.push_back(command);
                }
            }
        }
        std::stable_sort(armed.begin(), armed.end(),
                         [](const Command& a, const Command& b) { return a.step < b.step; });
        return armed;
    }

    void check_schedule(const std::string& after) {
        if (clock_->runner().pending() != armed_after(clock_->step())) {
            fail("after " + after + ", the armed commands are not those armed and not cancelled");
        }
    }

    // -- Sending events -----------------------------------------------------

    Qt::MouseButton pick_button() { return kButtons[pick(std::size(kButtons))]; }

    // A point of the window: on a valve or the pump, near an edge of one,
    // anywhere in the client area, or outside it.
    QPoint press_point() {
        const int r = between(0, 99);
        if (r < 85) {
            VVS* k = commanded_[pick(commanded_.size())];
            const int half_w = k->is_pump() ? 20 : 15;
            const int half_h = k->is_pump() ? 20 : 10;
            if (r < 60) {
                return {k->get_x() + between(1 - half_w, half_w - 1),
                        k->get_y() + between(1 - half_h, half_h - 1)};
            }
            if (r < 70) {
                return {k->get_x() + (chance(50) ? -half_w : half_w) + between(-1, 1),
                        k->get_y() + between(-half_h - 1, half_h + 1)};
            }
        }
        if (r < 95) {
            return {between(0, form_.width() - 1), between(0, form_.height() - 1)};
        }
        return {between(-60, form_.width() + 60), between(-60, form_.height() + 60)};
    }

    // A press and its release, queued for the window as the window system
    // queues them while the program is busy.
    void post_press(QPoint at, Qt::MouseButton button) {
        const QPointF local(at);
        const QPointF global(form_.mapToGlobal(at));
        QCoreApplication::postEvent(&form_, new QMouseEvent(QEvent::MouseButtonPress, local, global,
                                                            button, button, Qt::NoModifier));
        QCoreApplication::postEvent(
            &form_, new QMouseEvent(QEvent::MouseButtonRelease, local, global, button, Qt::NoButton,
                                    Qt::NoModifier));
        events_ += 2;
    }

    // A click through the window system: it goes to an open menu or is
    // blocked by the modal dialog as a user's click would be.
    void window_click(QPoint at, Qt::MouseButton button) {
        QTest::mouseClick(form_.windowHandle(), button, Qt::NoModifier, at);
        events_ += 2;
    }

    void key(QObject* to, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const QString& text = {}, bool queued = false) {
        if (to == nullptr) {
            return;
        }
        if (queued) {
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyPress, k, modifiers, text));
            QCoreApplication::postEvent(to, new QKeyEvent(QEvent::KeyRelease, k, modifiers, text));
        } else {
            QPointer<QObject> alive(to);
            QKeyEvent press(QEvent::KeyPress, k, modifiers, text);
            QCoreApplication::sendEvent(to, &press);
            if (alive) {
                QKeyEvent release(QEvent::KeyRelease, k, modifiers, text);
                QCoreApplication::sendEvent(to, &release);
            }
        }
        events_ += 2;
    }

    void type(const QPointer<NumericUpDown>& field, const QString& text) {
        for (QChar c : text) {
            if (field.isNull()) {
                return;
            }
            const char latin = c.toLatin1();
            Qt::Key k = Qt::Key_unknown;
            if (latin >= '0' && latin <= '9') {
                k = static_cast<Qt::Key>(Qt::Key_0 + (latin - '0'));
            } else if (latin >= 'a' && latin <= 'z') {
                k = static_cast<Qt::Key>(Qt::Key_A + (latin - 'a'));
            } else if (latin == '.') {
                k = Qt::Key_Period;
            } else if (latin == ',') {
                k = Qt::Key_Comma;
            } else if (latin == '-') {
                k = Qt::Key_Minus;
            } else if (latin == '+') {
                k = Qt::Key_Plus;
            } else if (latin == ' ') {
                k = Qt::Key_Space;
            }
            key(field, k, Qt::NoModifier, QString(c));
        }
    }

    QString long_text() {
        static const QString kAlphabet = QStringLiteral("0123456789.,-e +abcXYZ\u00f6\u00bd");
        QString text;
        const int n = between(40, 400);
        const bool digits = chance(50);
        if (digits) {
            text = QStringLiteral("0.");
        }
        for (int i = 0; i < n; ++i) {
            text += digits ? QChar(u'0' + between(0, 9))
                           : kAlphabet.at(static_cast<int>(pick(kAlphabet.size())));
        }
        return text;
    }

    // -- The driver -----------------------------------------------------------

    void step() {
        if (finished_) {
            return;
        }
        // Scheduled first: should this step's action run the dialog's event
        // loop, the next steps run inside it. Now and then a pause, in which
        // ticks come.
        const int delay = chance(5) ? between(20, 320) : 0;
        QTimer::singleShot(delay, this, &Monkey::step);

        check_plant();
        check_faults();
        check_schedule("a step");
        if (events_ >= next_log_check_) {
            next_log_check_ += 1000;
            check();
        }
        if (!failure_.empty() || events_ >= target_) {
            close_everything();
            return;
        }
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QWidget* modal = QApplication::activeModalWidget();
        if (menu != nullptr) {
            in_menu(menu);
        } else if (auto* dialog = qobject_cast<ui::Gtid*>(modal)) {
            in_dialog(dialog);
        } else if (auto* files = qobject_cast<QFileDialog*>(modal)) {
            in_file_dialog(files);
        } else if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            in_message_box(box);
        } else if (auto* names = qobject_cast<QInputDialog*>(modal)) {
            in_name_dialog(names);
        } else if (modal != nullptr) {
            fail(std::string("an unknown modal window: ") + modal->metaObject()->className() +
                 std::string(" ") + modal->windowTitle().toStdString());
        } else if (!file_action_) {
            // (Between a file dialog's end and the saving or loading, the
            // driver waits.)
            on_window();
        }
    }

    void on_window() {
        if (retries_ > 0 || chance(8)) {
            instructor_action();
            return;
        }
        if (chance(7)) {
            malfunction_action();
            return;
        }
        if (chance(3)) {
            lesson_action();
            return;
        }
        const int r = between(0, 99);
        if (r < 40) {
            post_press(press_point(), pick_button());
        } else if (r < 70) {
            window_click(press_point(), pick_button());
        } else if (r < 85) {
            queue_batch();
        } else {
            key(&form_, kStrayKeys[pick(std::size(kStrayKeys))]);
        }
    }

    // Presses piling up while the program is busy: one on a valve or the
    // pump, the choice of an item in its menu, and another press, all
    // queued before the first is handled.
    void queue_batch() {
        VVS* k = commanded_[pick(commanded_.size())];
        QMenu* menu = k->is_pump() ? pump_menu_ : valve_menu_;
        post_press({k->get_x(), k->get_y()}, pick_button());
        const int downs = between(1, 4);
        for (int i = 0; i < downs; ++i) {
            key(menu, chance(80) ? Qt::Key_Down : Qt::Key_Up, Qt::NoModifier, {}, true);
        }
        key(menu, chance(70) ? Qt::Key_Return : Qt::Key_Escape, Qt::NoModifier, {}, true);
        post_press(press_point(), pick_button());
    }

    // The window that takes the keys, the operator's or the instructor's.
    // When neither is active (a menu or a dialog was last), one is
    // activated, as a user clicks a window before pressing keys in it, and
    // the next steps try again.
    QWidget* key_window() {
        QWidget* active = QApplication::activeWindow();
        if (active == &form_ || (active != nullptr && active == instructor_.data())) {
            retries_ = 0;
            return active;
        }
        count("window activated");
        const bool shown = instructor_ != nullptr && instructor_->isVisible();
        (shown && chance(30) ? static_cast<QWidget*>(instructor_) : &form_)->activateWindow();
        retries_ = retries_ > 0 ? retries_ - 1 : 3;
        return nullptr;
    }

    template <class T>
    T* instructor_part(const char* name) {
        return instructor_->findChild<T*>(QLatin1String(name));
    }

    // An instructor's key pressed in the active window, if one is.
    void press(const char* name, Qt::Key k) {
        if (QWidget* window = key_window()) {
            count(name);
            key(window, k);
        }
    }

    void instructor_action() {
        instructor_ = form_.findChild<ui::InstructorWindow*>();
        const bool shown = instructor_ != nullptr && instructor_->isVisible();
        // Faster more often than slower: backtrack points need minutes of
        // plant time, and a run lasts seconds.
        const int r = between(0, 99);
        if (r < 8 || (r >= 55 && r < 75 && !shown)) {
            press("F2", Qt::Key_F2);
        } else if (r < 14) {
            count("window activated");
            QWidget* window = shown && chance(50) ? static_cast<QWidget*>(instructor_) : &form_;
            window->activateWindow();
        } else if (r < 22) {
            press("F5", Qt::Key_F5);
        } else if (r < 30) {
            press("F6", Qt::Key_F6);
        } else if (r < 35) {
            press("F7", Qt::Key_F7);
        } else if (r < 55) {
            press("F8", Qt::Key_F8);
        } else if (r < 58) {
            count("Reset");
            restore_ = {true, "Reset", start_text_, std::vector<Command>{}};
            QTest::mouseClick(instructor_part<QPushButton>("resetButton"), Qt::LeftButton);
            events_ += 2;
            if (restore_.asked) {
                fail("Reset did not restore the plant");
            }
        } else if (r < 75) {
            go_back();
        } else {
            // Ctrl+S, or Ctrl+O once a snapshot was saved. The dialog's and
            // a message box's event loops run inside the key's handler.
            const bool save = r < 83 || good_files_.empty();
            QWidget* window = key_window();
            if (window == nullptr) {
                return;
            }
            count(save ? "Ctrl+S" : "Ctrl+O");
            file_action_ = true;
            key(window, save ? Qt::Key_S : Qt::Key_O, Qt::ControlModifier);
            file_action_ = false;
            file_action_done();
        }
    }

    // -- Lessons ---------------------------------------------------------------

    // Once the instructor window is shown: Open lesson or Save as lesson, by
    // its key when that window has the keys, else by its button in the
    // Lesson tab, chosen first. The dialogs' event loops run inside.
    void lesson_action() {
        instructor_ = form_.findChild<ui::InstructorWindow*>();
        if (instructor_ == nullptr || !instructor_->isVisible()) {
            press("F2", Qt::Key_F2);
            return;
        }
        const bool by_key = QApplication::activeWindow() == instructor_ && chance(50);
        if (!by_key) {
            auto* tabs = instructor_part<QTabWidget>("controlTabs");
            auto* panel = instructor_->findChild<ui::LessonPanel*>();
            if (tabs->currentWidget() != panel) {
                count("Lesson tab chosen");
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                                  tabs->tabBar()->tabRect(tabs->indexOf(panel)).center());
                events_ += 2;
                return;
            }
        }
        const bool save = chance(40);
        count(std::string(save ? "lesson: Save as lesson" : "lesson: Open lesson") +
              (by_key ? " by key" : " by button"));
        lesson_action_ = save ? LessonAction::saving : LessonAction::opening;
        file_action_ = true;
        if (by_key) {
            key(instructor_, save ? Qt::Key_S : Qt::Key_L,
                save ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        } else {
            QTest::mouseClick(
                instructor_part<QPushButton>(save ? "saveLessonButton" : "openLessonButton"),
                Qt::LeftButton);
            events_ += 2;
        }
        file_action_ = false;
        lesson_action_done();
    }

    // The lesson file accepted in the dialog: if it loads, the restore its
    // start asks for, once a name is taken.
    void prepare_lesson_start() {
        lesson_start_.reset();
        const Result<lesson::Lesson> read = lesson::load_lesson(lesson_chosen_.toStdString());
        if (!read) {
            return;
        }
        const std::string text = read->start ? snapshot::to_text(*read->start) : start_text_;
        lesson_start_ = Restore{
            true, "opening the lesson " + QFileInfo(lesson_chosen_).fileName().toStdString(), text,
            read->start ? armed_of(text) : std::vector<Command>{}};
    }

    // The trainee's name: typed (or pasted) and taken with Return, or the
    // dialog cancelled.
    void in_name_dialog(QInputDialog* dialog) {
        auto* field = dialog->findChild<QLineEdit*>();
        if (field == nullptr || lesson_action_ != LessonAction::opening) {
            fail("a name dialog without its field, or not after a lesson was chosen");
            key(dialog, Qt::Key_Escape);
            return;
        }
        if (chance(20)) {
            count("lesson: name dialog cancelled");
            key(dialog, Qt::Key_Escape);
            return;
        }
        const TraineeName& name = kTraineeNames[pick(std::size(kTraineeNames))];
        field->setText(QString::fromUtf8(name.text));
        if (field->text().size() > ui::kTraineeNameLength) {
            fail("the name field holds more than a name's length");
        }
        name_taken_ = name.taken;
        if (name_taken_ && lesson_start_) {
            restore_ = *lesson_start_;
        }
        key(field, Qt::Key_Return);
    }

    // Whether the plant's present run has not gone past its start: there is
    // nothing to save as a lesson.
    bool not_run() const {
        const auto& start = form_.findChild<ui::LessonSession*>()->record().start();
        return clock_->step() == (start ? start->step : 0);
    }

    // The lesson file Save as lesson writes for the name accepted.
    QString saved_lesson() const {
        return ui::files_to_save(lesson_chosen_, QStringLiteral("toml")).path;
    }

    // After the key or button: a lesson that loads, for a name that is
    // taken, has started; a lesson written loads.
    void lesson_action_done() {
        if (lesson_action_ == LessonAction::opening && restore_.asked) {
            restore_.asked = false;
            fail(restore_.what + " for a good name did not start it");
        }
        const QString path = saved_lesson();
        if (lesson_action_ == LessonAction::saving && !lesson_chosen_.isEmpty() &&
            QFileInfo::exists(path) && read_file(path.toStdString()) != lesson_before_) {
            const Result<lesson::Lesson> read = lesson::load_lesson(path.toStdString());
            if (not_run()) {
                fail("a run that has not gone past its start was saved as a lesson");
            } else if (!read) {
                fail("the lesson saved does not load: " + read.status().message());
            } else {
                count("lesson: saved and loaded");
                if (std::find(lessons_.begin(), lessons_.end(), path) == lessons_.end()) {
                    lessons_.push_back(path);
                }
            }
        }
        lesson_action_ = LessonAction::none;
        lesson_chosen_.clear();
        lesson_start_.reset();
        name_taken_ = false;
    }

    // -- Malfunctions --------------------------------------------------------

    // In the Malfunctions tab, once the instructor window is shown and the
    // tab chosen: a malfunction started or armed, an armed one cancelled,
    // an active one repaired, or all.
    void malfunction_action() {
        instructor_ = form_.findChild<ui::InstructorWindow*>();
        if (instructor_ == nullptr || !instructor_->isVisible()) {
            press("F2", Qt::Key_F2);
            return;
        }
        auto* tabs = instructor_part<QTabWidget>("controlTabs");
        auto* panel = instructor_->findChild<ui::MalfunctionPanel*>();
        if (tabs == nullptr || panel == nullptr) {
            fail("the instructor window has no Malfunctions tab");
            return;
        }
        if (tabs->currentWidget() != panel) {
            count("Malfunctions tab chosen");
            const int index = tabs->indexOf(panel);
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, Qt::NoModifier,
                              tabs->tabBar()->tabRect(index).center());
            events_ += 2;
            if (tabs->currentWidget() != panel) {
                fail("a click on the Malfunctions tab did not show it");
            }
            return;
        }
        const int r = between(0, 99);
        if (r < 55) {
            start_malfunction();
        } else if (r < 70) {
            cancel_malfunction();
        } else if (r < 90) {
            repair_malfunction();
        } else {
            count("malfunctions: repair all");
            QTest::mouseClick(instructor_part<QPushButton>("faultRepairAll"), Qt::LeftButton);
            events_ += 2;
            if (!active_faults(clock_->runner().circuit()).empty()) {
                fail("Repair all left a malfunction active");
            }
        }
    }

    // A combo box's choice: by key or as chosen from its list.
    void choose_in(QComboBox* box) {
        if (chance(50)) {
            const Qt::Key keys[] = {Qt::Key_Down, Qt::Key_Up, Qt::Key_Home, Qt::Key_End,
                                    Qt::Key_PageDown};
            const int presses = between(1, 3);
            for (int i = 0; i < presses; ++i) {
                QTest::keyClick(box, keys[pick(std::size(keys))]);
                events_ += 2;
            }
        } else {
            box->setCurrentIndex(static_cast<int>(pick(static_cast<std::size_t>(box->count()))));
        }
    }

    // Chooses a target, a kind, a value and a time, starts it by the button
    // or Return in the time field, and checks what the plant made of it.
    void start_malfunction() {
        auto* targets = instructor_part<QComboBox>("faultTarget");
        auto* kinds = instructor_part<QComboBox>("faultKind");
        auto* value = instructor_part<QDoubleSpinBox>("faultValue");
        auto* when = instructor_part<QComboBox>("faultWhen");
        auto* time = instructor_part<QLineEdit>("faultTime");
        if (chance(70)) {
            choose_in(targets);
        }
        if (chance(70)) {
            choose_in(kinds);
        }
        if (value->isEnabled() && chance(50)) {
            // Within and beyond the field's range; the field keeps it within.
            const double span = value->maximum() - value->minimum();
            value->setValue(std::uniform_real_distribution<double>(
                value->minimum() - 0.2 * span, value->maximum() + 0.2 * span)(random_));
        }
        if (chance(40)) {
            // Now, more often than a time: a malfunction armed for minutes
            // ahead may never start in a run of seconds.
            QTest::keyClick(when, Qt::Key_Home);
            events_ += 2;
        } else if (chance(60)) {
            choose_in(when);
        }
        const std::uint64_t now = clock_->step();
        if (time->isEnabled() && chance(70)) {
            std::string text;
            long seconds = 0;
            if (when->currentIndex() == 1 && chance(50)) {
                // Near the plant's time now: just passed, now or soon.
                seconds = std::max(0L, static_cast<long>(now / kStepsPerSecond) + between(-20, 40));
                text = minutes_seconds(seconds);
            } else {
                const TimeText& t = kTimes[pick(std::size(kTimes))];
                text = t.text;
                seconds = t.seconds;
            }
            time_texts_[text] = seconds;
            key(time, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(time, QString::fromStdString(text));
            events_ += 2 * static_cast<long>(text.size());
        }

        // What the controls describe, and whether the plant must take it.
        Command command{now, Action::fail, targets->currentText().toStdString(),
                        value->isEnabled() ? value->value() : 0.0,
                        static_cast<FaultKind>(kinds->currentData().toInt())};
        bool takes = true;
        if (when->currentIndex() != 0) {
            const auto typed = time_texts_.find(time->text().toStdString());
            if (typed == time_texts_.end()) {
                fail("the time field shows a text not typed: " + time->text().toStdString());
                return;
            }
            const std::uint64_t step =
                static_cast<std::uint64_t>(std::max(typed->second, 0L)) * kStepsPerSecond;
            command.step = when->currentIndex() == 1 ? step : now + step;
            takes = typed->second >= 0 && command.step >= now;
        }
        takes = takes && check_command(command).ok();

        const std::vector<Fault> before = active_faults(clock_->runner().circuit());
        if (time->isEnabled() && chance(20)) {
            key(time, Qt::Key_Return);
        } else {
            QTest::mouseClick(instructor_part<QPushButton>("faultStart"), Qt::LeftButton);
            events_ += 2;
        }
        const bool refused = !instructor_part<QLabel>("faultProblem")->text().isEmpty();
        const std::vector<Fault> after = active_faults(clock_->runner().circuit());
        const std::string what = command.target + " " +
                                 std::string(fault_kind_name(*command.fault)) + " at step " +
                                 std::to_string(command.step) + " (now " + std::to_string(now) +
                                 ", time '" + time->text().toStdString() + "')";
        if (refused != !takes) {
            fail(std::string(takes ? "the plant refused " : "the plant took ") + what);
            return;
        }
        if (refused) {
            count("malfunctions: refused");
            if (after != before) {
                fail("a refused malfunction changed the active ones: " + what);
            }
        } else if (command.step == now) {
            count("malfunctions: started now");
            const bool active =
                std::find_if(after.begin(), after.end(), [&](const Fault& f) {
                    return f.target == command.target && f.kind == *command.fault &&
                           (f.kind == FaultKind::frozen || f.value == command.value);
                }) != after.end();
            if (!active) {
                fail("a malfunction started now is not active: " + what);
            }
        } else {
            count("malfunctions: armed");
            const auto at = std::upper_bound(
                scheduled_.begin(), scheduled_.end(), command.step,
                [](std::uint64_t step, const Command& c) { return step < c.step; });
            scheduled_.insert(at, command);
        }
        check_schedule("starting " + what);
        keep_state_if_chosen();
    }

    static std::string faults_text(const std::vector<Fault>& faults) {
        std::string text = "{";
        for (const Fault& f : faults) {
            text += " " + f.target + ":" + std::string(fault_kind_name(f.kind)) + ":" + g6(f.value);
        }
        return text + " }";
    }

    // Clicks the row `row` of the list `tree`.
    void click_row(QTreeWidget* tree, int row) {
        QTreeWidgetItem* item = tree->topLevelItem(row);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier,
                          tree->visualItemRect(item).center());
        events_ += 2;
        if (tree->currentItem() != item) {
            fail("a click on a malfunction's row did not choose it");
        }
    }

    // Cancels an armed malfunction chosen with a click, or clicks Cancel
    // with none armed.
    void cancel_malfunction() {
        auto* armed = instructor_part<QTreeWidget>("armedFaults");
        const std::vector<Command> pending = clock_->runner().pending();
        if (static_cast<std::size_t>(armed->topLevelItemCount()) != pending.size()) {
            fail("the armed list does not show every armed command");
            return;
        }
        if (pending.empty()) {
            count("malfunctions: Cancel with none armed");
        } else {
            count("malfunctions: cancelled");
            const int row = static_cast<int>(pick(pending.size()));
            click_row(armed, row);
            const Command& gone = pending[static_cast<std::size_t>(row)];
            const auto it = std::find_if(
                scheduled_.begin(), scheduled_.end(),
                [&](const Command& c) { return c.step > clock_->step() && c == gone; });
            if (it != scheduled_.end()) {
                scheduled_.erase(it);
            }
        }
        QTest::mouseClick(instructor_part<QPushButton>("faultCancel"), Qt::LeftButton);
        events_ += 2;
        check_schedule("a cancel");
        keep_state_if_chosen();
    }

    // Repairs an active malfunction chosen with a click: that one ends, the
    // others stay. With none active, Repair changes nothing.
    void repair_malfunction() {
        auto* active = instructor_part<QTreeWidget>("activeFaults");
        std::vector<Fault> expected = active_faults(clock_->runner().circuit());
        if (static_cast<std::size_t>(active->topLevelItemCount()) != expected.size()) {
            fail("the active list does not show every active malfunction");
            return;
        }
        if (expected.empty()) {
            count("malfunctions: Repair with none active");
        } else {
            count("malfunctions: repaired");
            const int row = static_cast<int>(pick(expected.size()));
            click_row(active, row);
            expected.erase(expected.begin() + row);
        }
        QTest::mouseClick(instructor_part<QPushButton>("faultRepair"), Qt::LeftButton);
        events_ += 2;
        const std::vector<Fault> after = active_faults(clock_->runner().circuit());
        if (after != expected) {
            fail("Repair did not end exactly the malfunction chosen: " + faults_text(after) +
                 " active, " + faults_text(expected) + " expected");
        }
    }

    // Chooses a backtrack point with a click and goes back to it with the
    // button, a double click or Return.
    void go_back() {
        auto* list = instructor_part<QListWidget>("backtrackList");
        if (list->count() == 0) {
            count("Go back without points");
            QTest::mouseClick(instructor_part<QPushButton>("backButton"), Qt::LeftButton);
            events_ += 2;
            return;
        }
        QListWidgetItem* item = list->item(static_cast<int>(pick(list->count())));
        list->scrollToItem(item);
        const QPoint at = list->visualItemRect(item).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        events_ += 2;
        if (list->currentItem() != item) {
            fail("a click on a backtrack point did not choose it");
            return;
        }
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        // A lesson's checkpoints are listed after the points.
        const bool checkpoint = item->data(Qt::UserRole + 2).toBool();
        const std::size_t points =
            checkpoint ? clock_->checkpoints().size() : clock_->backtrack_points().size();
        if (index >= points) {
            fail("a backtrack point listed that the clock does not have");
            return;
        }
        if (checkpoint) {
            count("Go back to a lesson's checkpoint");
        }
        // Going back keeps the schedule: what it holds after the point's
        // step is armed again.
        snapshot::PlantState point =
            checkpoint ? clock_->checkpoints()[index] : clock_->backtrack_points()[index];
        point.armed = armed_after(point.step);
        restore_ = {true, "going back", snapshot::to_text(point), std::nullopt};
        const int r = between(0, 99);
        if (r < 60) {
            count("Go back by button");
            QTest::mouseClick(instructor_part<QPushButton>("backButton"), Qt::LeftButton);
        } else if (r < 80) {
            count("Go back by double click");
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
        } else {
            count("Go back by Return");
            QTest::keyClick(list, Qt::Key_Return);
        }
        events_ += 2;
        if (restore_.asked) {
            restore_.asked = false;
            fail("going back to a chosen point did not restore the plant");
        }
    }

    // In the file dialog: a file's name typed and Return, or cancelled, or
    // a click on the window behind it.
    void in_file_dialog(QFileDialog* dialog) {
        auto* name_field = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name_field == nullptr) {
            fail("the file dialog has no field for the file's name");
            key(dialog, Qt::Key_Escape);
            return;
        }
        const int r = between(0, 99);
        if (r < 75) {
            std::string name;
            if (lesson_action_ == LessonAction::opening) {
                const QString& lesson = lessons_[pick(lessons_.size())];
                count("lesson: typed " + QFileInfo(lesson).fileName().toStdString());
                name_field->setText(lesson);
                key(name_field, Qt::Key_Return);
                return;
            }
            if (lesson_action_ == LessonAction::saving) {
                name = std::string("lessons/") + kLessonNames[pick(std::size(kLessonNames))];
            } else if (dialog->acceptMode() == QFileDialog::AcceptSave) {
                name = kSaveNames[pick(std::size(kSaveNames))];
            } else {
                const std::size_t n = good_files_.size() + std::size(kBadFiles);
                const std::size_t i = pick(n);
                name = i < good_files_.size() ? good_files_[i] : kBadFiles[i - good_files_.size()];
            }
            count("typed: " + name);
            name_field->setText(QString::fromStdString((dir_ / name).string()));
            key(name_field, Qt::Key_Return);
        } else if (r < 85) {
            key(dialog, Qt::Key_Escape);
        } else if (r < 92) {
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            events_ += 2;
        } else {
            // Blocked by the dialog, as a user's click would be.
            window_click(press_point(), pick_button());
        }
    }

    // A message box: the overwrite question answered, any other closed.
    void in_message_box(QMessageBox* box) {
        if (box->windowTitle() == QStringLiteral("Lesson ended")) {
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
            events_ += 2;
            return;
        }
        if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
            QTest::mouseClick(chance(70) ? yes : box->button(QMessageBox::No), Qt::LeftButton);
            events_ += 2;
            return;
        }
        const int r = between(0, 99);
        if (r < 40) {
            key(box, Qt::Key_Escape);
        } else if (r < 70) {
            QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            events_ += 2;
        } else if (r < 85) {
            key(box, Qt::Key_Return);
        } else {
            box->close();
        }
    }

    void in_menu(QMenu* menu) {
        const int r = between(0, 99);
        const QList<QAction*> items = menu->actions();
        if (r < 35) {
            // By key: down to an item, then Return or Enter.
            const int downs = between(1, 4);
            for (int i = 0; i < downs; ++i) {
                key(menu, chance(75) ? Qt::Key_Down : Qt::Key_Up);
            }
            key(menu, chance(50) ? Qt::Key_Return : Qt::Key_Enter);
        } else if (r < 65) {
            // By click on an item.
            QAction* item = items.at(static_cast<int>(pick(items.size())));
            QTest::mouseClick(menu, chance(80) ? Qt::LeftButton : pick_button(), Qt::NoModifier,
                              menu->actionGeometry(item).center());
            events_ += 2;
        } else if (r < 75) {
            key(menu, Qt::Key_Escape);
        } else if (r < 85) {
            // Pressed elsewhere: the menu closes, or another opens.
            window_click(press_point(), pick_button());
        } else if (r < 93) {
            post_press(press_point(), pick_button());
        } else {
            key(menu, kStrayKeys[pick(std::size(kStrayKeys))]);
        }
    }

    void in_dialog(ui::Gtid* dialog) {
        QPointer<NumericUpDown> field =
            dialog->findChild<NumericUpDown*>(QStringLiteral("gt_updown"));
        QPushButton* ok = dialog->findChild<QPushButton*>(QStringLiteral("OK_button"));
        QPushButton* cancel = dialog->findChild<QPushButton*>(QStringLiteral("Cancel_button"));
        const int r = between(0, 99);
        if (r < 30) {
            if (chance(70)) {
                key(field, Qt::Key_A, Qt::ControlModifier);
            }
            type(field,
                 chance(80) ? QString::fromLatin1(kTexts[pick(std::size(kTexts))]) : long_text());
        } else if (r < 40) {
            const Qt::Key keys[] = {Qt::Key_Up,       Qt::Key_Down,      Qt::Key_PageUp,
                                    Qt::Key_PageDown, Qt::Key_Backspace, Qt::Key_Delete,
                                    Qt::Key_Home,     Qt::Key_End,       Qt::Key_Return,
                                    Qt::Key_Enter,    Qt::Key_Tab};
            key(field, keys[pick(std::size(keys))]);
        } else if (r < 43) {
            key(field, Qt::Key_unknown, Qt::NoModifier,
                chance(50) ? QStringLiteral("\u00f6") : QStringLiteral("\u00bd"));
        } else if (r < 60) {
            QTest::mouseClick(ok, Qt::LeftButton);
            events_ += 2;
        } else if (r < 70) {
            QTest::mouseClick(cancel, Qt::LeftButton);
            events_ += 2;
        } else if (r < 80) {
            key(chance(50) ? static_cast<QObject*>(field.data()) : dialog, Qt::Key_Escape);
        } else if (r < 85) {
            dialog->close();
        } else if (r < 90) {
            // A focused button takes Space as a click.
            QPushButton* button = chance(50) ? ok : cancel;
            button->setFocus();
            key(button, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        } else if (r < 95) {
            window_click(press_point(), pick_button());
        } else {
            post_press(press_point(), pick_button());
        }
    }

    // Winds down: closes open menus and dialogs, then lets every queued
    // event arrive, and finishes once nothing is open and nothing queued.
    void close_everything() {
        closing_ = true;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            key(menu, Qt::Key_Escape);
            return;
        }
        if (QWidget* modal = QApplication::activeModalWidget()) {
            key(modal, Qt::Key_Escape);
            return;
        }
        if (!drained_) {
            // Delivered after everything queued before it.
            QMetaObject::invokeMethod(
                this, [this] { drained_ = true; }, Qt::QueuedConnection);
            return;
        }
        if (QApplication::activePopupWidget() == nullptr &&
            QApplication::activeModalWidget() == nullptr && !file_action_) {
            finished_ = true;
        } else {
            drained_ = false;
        }
    }

    ui::Form1& form_;
    WindowLog& logg_;
    std::mt19937_64 random_;
    long target_;
    fs::path dir_;            // the bad files, and the snapshots saved
    std::string start_text_;  // the state Reset returns to
    QTimer* timer_ = nullptr;
    ui::PlantClock* clock_ = nullptr;
    QPointer<ui::InstructorWindow> instructor_;
    QMenu* valve_menu_ = nullptr;
    QMenu* pump_menu_ = nullptr;
    FILTER* filter_ = nullptr;
    std::vector<VVS*> commanded_;      // the five valves and the pump
    std::map<VVS*, double> known_gt_;  // each one's constant as last logged
    VVS* dialog_for_ = nullptr;        // the component of the dialog about to open
    bool backflush_ = false;
    std::uint64_t backflushes_commanded_ = 0;  // the filter's count, as followed
    std::string expected_;
    std::string failure_;
    long events_ = 0;
    long ticks_ = 0;
    long commands_ = 0;
    long dialogs_ = 0;
    long backflushes_ = 0;  // starts and ends of the filter's backflush
    long next_log_check_ = 1000;
    bool closing_ = false;
    bool drained_ = false;
    bool finished_ = false;

    // A restore the driver asked for, with its name and the state it must
    // put the plant into; `asked` until it happens.
    struct Restore {
        bool asked = false;
        std::string what;
        std::string text;
        // The armed commands afterwards; nothing if they stay as they are.
        std::optional<std::vector<Command>> schedule;
    };
    Restore restore_;
    std::vector<std::string> good_files_;  // the snapshots saved in this run
    bool file_action_ = false;             // Ctrl+S or Ctrl+O is being handled
    int retries_ = 0;                      // steps left to press a key once a window is activated
    QPointer<QFileDialog> followed_dialog_;
    QString chosen_;  // the file a file dialog accepted, until saved or loaded
    bool saving_ = false;
    std::vector<std::string> states_since_chosen_;  // the plant's, since then
    std::map<std::string, long> actions_;           // of each kind

    // Every command armed through the panel and not cancelled, given or
    // not, in the plant's order: those after the plant's step are armed.
    std::vector<Command> scheduled_;
    std::map<std::string, long> time_texts_;  // typed into the time field, in seconds
    std::map<std::string, double> stuck_at_;  // each stuck valve's opening when last seen
    std::optional<double> tripped_speed_;     // the tripped pump's speed when last seen

    // The lesson dialogs under way, if any.
    enum class LessonAction { none, opening, saving };
    LessonAction lesson_action_ = LessonAction::none;
    std::vector<QString> lessons_;         // the files to open: written, shipped and saved
    QString lesson_chosen_;                // the file the lesson's file dialog accepted
    std::string lesson_before_;            // the lesson file to be saved, as it was then
    std::optional<Restore> lesson_start_;  // what opening it restores, if it loads
    bool name_taken_ = false;              // the name typed is one a trainee may have
};

// `text` with the value of its line `field` replaced by `value`.
std::string with_value(std::string text, const std::string& field, const std::string& value) {
    const std::size_t at = text.find("\n" + field + " ") + field.size() + 2;
    return text.replace(at, text.find('\n', at) - at, value);
}

// The bad files of the load dialog, in `dir`, made from the start state's
// text, and the lessons the driver writes, in its folder "lessons"; the
// named pipe is made by the caller.
void write_bad_files(const fs::path& dir, const std::string& start_text) {
    std::ofstream(dir / "huge-step.morvika", std::ios::binary)
        << with_value(start_text, "step", "18446744073709551615");
    std::ofstream(dir / "extreme.morvika", std::ios::binary)
        << with_value(start_text, "N5.i_fak", "1.7976931348623157e308");
    std::ofstream(dir / "empty.morvika", std::ios::binary);
    fs::create_directory(dir / "folder.morvika");
    fs::create_directory(dir / "lessons");
    std::ofstream(dir / "lessons" / "small.toml") << kSmallLesson;
    std::ofstream(dir / "lessons" / "refused.toml") << kRefusedLesson;
}

std::uint64_t monkey_seed() {
    bool ok = false;
    const qulonglong given = qEnvironmentVariable("MORVIKA_MONKEY_SEED").toULongLong(&ok);
    if (ok) {
        return given;
    }
    std::random_device device;
    return (std::uint64_t{device()} << 32) | device();
}

long monkey_events() {
    bool ok = false;
    const long given = qEnvironmentVariable("MORVIKA_MONKEY_EVENTS").toLong(&ok);
    return ok && given > 0 ? given : kDefaultEvents;
}

}  // namespace

class MonkeyTest : public QObject {
    Q_OBJECT

  private slots:
    void random_events_keep_the_window_whole();
};

void MonkeyTest::random_events_keep_the_window_whole() {
    const std::uint64_t seed = monkey_seed();
    const long target = monkey_events();
    std::printf("monkey: seed %llu (replay with MORVIKA_MONKEY_SEED=%llu)\n",
                static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
    std::fflush(stdout);

    WindowLog logg;
    ui::Form1 form(logg.sink(), &linked_instructor);
    // Before the first tick: the state Reset returns to.
    const std::string start_text = snapshot::to_text(form.findChild<ui::PlantClock*>()->capture());
    TempDir dir;
    write_bad_files(dir.path(), start_text);
    // Should loading it wait for a writer, the guard frees the reader
    // before ctest's limit, and the test fails.
    NamedPipe pipe(dir.path() / "pipe.morvika", std::chrono::seconds(140));
    // The window takes the keys, as the program's window does once shown.
    form.show();
    form.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QElapsedTimer clock;
    clock.start();
    {
        Monkey monkey(form, logg, seed, target, dir.path(), start_text);
        monkey.start();
        const bool ended = QTest::qWaitFor([&] { return monkey.finished(); }, 120000);
        form.findChild<QTimer*>(QStringLiteral("timer"))->stop();
        monkey.check();
        std::printf(
            "monkey: %ld events, %ld ticks, %ld menu commands, %ld dialogs, %ld backflush "
            "starts and ends, %zu log bytes in %.1f s\n",
            monkey.events(), monkey.ticks(), monkey.commands(), monkey.dialogs(),
            monkey.backflushes(), monkey.expected_log().size(),
            static_cast<double>(clock.elapsed()) / 1000.0);
        std::string actions;
        for (const auto& [what, n] : monkey.actions()) {
            actions += (actions.empty() ? "" : ", ") + what + " " + std::to_string(n);
        }
        std::printf("monkey: instructor: %s\n", actions.c_str());
        std::fflush(stdout);
        QVERIFY2(!pipe.done(), "loading the named pipe waited for a writer");
        QVERIFY2(ended, "the monkey did not finish in time");
        QVERIFY2(monkey.failure().empty(),
                 (monkey.failure() + "\n seed " + std::to_string(seed)).c_str());
        QVERIFY(monkey.events() >= target);
    }
}

int run_monkey_test(int argc, char** argv) {
    MonkeyTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "MonkeyTest.moc"

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LessonPanel.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "base/QuoteText.h"
#include "model/PlantTime.h"
#include "model/Steg.h"
#include "ui/Debrief.h"
#include "ui/LessonSession.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/TextLabel.h"

namespace ui {

namespace {

// At most this many refreshes a real second.
constexpr int kRefreshMs = 250;

// A lesson's plant time, exact to the step as the lesson file writes it.
QString plant_time(std::uint64_t step) {
    return QString::fromStdString(::plant_time_text(step));
}

// What an event does, in a line.
QString actions_text(const lesson::LessonEvent& event) {
    // The parts keep the order of the event's actions: a message "Look at the pump" followed by a
    // freeze gives "message: Look at the pump; freeze". An event without actions gives an empty
    // text.
    QStringList parts;
    for (const lesson::LessonAction& action : event.actions) {
        switch (action.kind) {
            case lesson::LessonAction::Kind::command:
                parts.append(QString::fromStdString(lesson::action_text(action.command)));
                break;
            case lesson::LessonAction::Kind::message:
                // Free functions have no tr of their own; borrowing the panel's keeps these texts
                // in the same translation context as the rest of the panel.
                parts.append(LessonPanel::tr("message: %1").arg(isolated(shown_text(action.text))));
                break;
            case lesson::LessonAction::Kind::freeze:
                parts.append(LessonPanel::tr("freeze"));
                break;
            case lesson::LessonAction::Kind::checkpoint:
                // A checkpoint is always named by its English text, whereas a message goes through
                // shown_text.
                parts.append(LessonPanel::tr("checkpoint %1")
                                 .arg(isolated(QString::fromStdString(action.text.english()))));
                break;
        }
    }
    return parts.join(QStringLiteral("; "));
}

QString points(double value) {
    // One decimal, with the user's decimal sign: 12.34 reads "12.3" in English and "12,3" in
    // German.
    return QLocale().toString(value, 'f', 1);
}

}  // namespace

LessonDialogs qt_lesson_dialogs() {
    LessonDialogs d;
    d.open_lesson = [](QWidget* parent, const QString& directory) {
        return QFileDialog::getOpenFileName(parent, LessonPanel::tr("Open lesson"), directory,
                                            LessonPanel::tr("Lessons (*.toml);;All files (*)"));
    };
    d.trainee_name = [](QWidget* parent) -> std::optional<QString> {
        QInputDialog dialog(parent);
        dialog.setWindowTitle(LessonPanel::tr("Open lesson"));
        dialog.setLabelText(LessonPanel::tr("The trainee's name:"));
        // The mode is set before the search below, because findChild can only find a text field
        // the dialog has already made.
        dialog.setInputMode(QInputDialog::TextInput);
        // No longer a name than the session takes, typed or pasted.
        if (auto* field = dialog.findChild<QLineEdit*>()) {
            field->setMaxLength(kTraineeNameLength);
        }
        if (dialog.exec() != QDialog::Accepted) {
            return std::nullopt;
        }
        // An accepted but blank name comes back as an empty text, not as nothing, so open_lesson
        // doesn't take it for a cancel and passes it on to the session.
        return dialog.textValue().trimmed();
    };
    d.save_file = [](QWidget* parent, const QString& title, const QString& filter,
                     const QString& suffix, const QString& proposed) {
        QFileDialog dialog(parent, title, QString(), filter);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The suffix is set before the dialog runs, so its own question about replacing a file is
        // about the full name.
        dialog.setDefaultSuffix(suffix);
        // The proposal is split in two: "/docs/run.pdf" opens the folder "/docs" with "run.pdf"
        // filled in. An empty one leaves the folder and the name to the dialog.
        if (!proposed.isEmpty()) {
            dialog.setDirectory(QFileInfo(proposed).absolutePath());
            dialog.selectFile(QFileInfo(proposed).fileName());
        }
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
            return QString();
        }
        return dialog.selectedFiles().constFirst();
    };
    d.ask = &ask_plainly;
    d.warn = &warn_plainly;
    return d;
}

LessonDialogs& lesson_dialogs() {
    // Made at the first call and then shared. Because a reference is returned, assigning to a
    // member changes that dialog for every later caller.
    static LessonDialogs dialogs = qt_lesson_dialogs();
    return dialogs;
}

FilesToSave files_to_save(const QString& chosen, const QString& suffix,
                          const QStringList& companions) {
    FilesToSave files{chosen, {}};
    // Only the part after the last dot counts as a suffix. With "toml", the name "run" becomes
    // "run.toml", but "run.v2" already has the suffix "v2" and stays as it is.
    if (QFileInfo(chosen).suffix().isEmpty()) {
        files.path += QLatin1Char('.') + suffix;
        // The dialog asked about the name as chosen. Once a suffix is added here, the file is a
        // different one, and the question about replacing it is still open.
        if (QFileInfo::exists(files.path)) {
            files.unasked.append(files.path);
        }
    }
    QString base = files.path;
    // Companions replace the suffix and don't follow it: "run.toml" loses five characters, the dot
    // included, and gives "run.solution". A name with another ending is kept whole, so "run.v2"
    // gives "run.v2.solution".
    if (base.endsWith(QLatin1Char('.') + suffix)) {
        base.chop(suffix.size() + 1);
    }
    for (const QString& companion : companions) {
        const QString path = base + QLatin1Char('.') + companion;
        if (QFileInfo::exists(path)) {
            files.unasked.append(path);
        }
    }
    return files;
}

namespace {

// File names in questions are cut only when much longer than a line.
constexpr std::size_t kNameLength = 120;

// The file to write, asked for with `title` and `filter`, and whether to
// replace any files the dialog did not ask about: the file with `suffix`
// added to a name typed without one, and its `companions` (see
// files_to_save), `proposed` offered. Empty if the instructor cancelled or
// said No.
QString ask_file_to_write(QWidget* parent, const QString& title, const QString& filter,
                          const QString& suffix, const QString& proposed,
                          const QStringList& companions = {}) {
    LessonDialogs& dialogs = lesson_dialogs();
    const QString chosen = dialogs.save_file(parent, title, filter, suffix, proposed);
    if (chosen.isEmpty()) {
        return {};
    }
    const FilesToSave files = files_to_save(chosen, suffix, companions);
    // Nothing is left to ask when the dialog's own question covered all the files, so the
    // instructor isn't asked twice.
    if (files.unasked.isEmpty()) {
        return files.path;
    }
    QStringList names;
    for (const QString& path : files.unasked) {
        // Only the file names are listed, without the folder: the companions are always in the
        // same folder as the chosen file.
        names.append(QString::fromStdString(
            quote_text(QFileInfo(path).fileName().toStdString(), kNameLength)));
    }
    const QString question =
        LessonPanel::tr("These files exist and would be replaced:\n\n%1\n\nReplace them?")
            .arg(names.join(QLatin1Char('\n')));
    // A No gives the same empty text as a cancelled dialog, so callers have one case to test, and
    // no file has been touched by then.
    return dialogs.ask(parent, title, question) ? files.path : QString();
}

}  // namespace

LessonPanel::LessonPanel(PlantClock& clock, LessonSession& session, const EventRecorder& events,
                         QWidget* parent)
    : QWidget(parent), clock_(clock), session_(session), events_(events) {
    setObjectName(QStringLiteral("lessonPanel"));
    title_ = new TextLabel(TextLabel::Fit::wrap, this);
    title_->setObjectName(QStringLiteral("lessonTitle"));
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    trainee_ = new TextLabel(TextLabel::Fit::elide, this);
    trainee_->setObjectName(QStringLiteral("lessonTrainee"));
    state_ = new QLabel(this);
    state_->setObjectName(QStringLiteral("lessonState"));
    // QLabel guesses the format of a text by default; as plain text, nothing in it can be taken
    // for markup.
    state_->setTextFormat(Qt::PlainText);
    state_->setWordWrap(true);

    events_list_ = new QTreeWidget(this);
    events_list_->setObjectName(QStringLiteral("lessonEvents"));
    events_list_->setHeaderLabels({tr("When"), tr("What")});
    events_list_->setRootIsDecorated(false);
    events_list_->setColumnWidth(0, 140);
    checks_ = new QTreeWidget(this);
    checks_->setObjectName(QStringLiteral("lessonChecks"));
    checks_->setHeaderLabels({tr("Check"), tr("Weight"), tr("So far"), tr("Deduction")});
    checks_->setRootIsDecorated(false);
    checks_->setColumnWidth(0, 170);

    auto* open = new QPushButton(tr("Open lesson\u2026"), this);
    open->setObjectName(QStringLiteral("openLessonButton"));
    open->setToolTip(tr("Start a lesson from its file for a trainee (Ctrl+L)"));
    // Kept as a member, unlike the other two buttons, because refresh enables it only while the
    // session has a lesson.
    debrief_ = new QPushButton(tr("Debrief (PDF)\u2026"), this);
    debrief_->setObjectName(QStringLiteral("debriefButton"));
    debrief_->setToolTip(tr("Write the lesson's debrief as a PDF"));
    auto* save = new QPushButton(tr("Save as lesson\u2026"), this);
    save->setObjectName(QStringLiteral("saveLessonButton"));
    save->setToolTip(
        tr("Write the run so far as a lesson: its malfunctions as events, the operator's "
           "commands as its solution (Ctrl+Shift+S)"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(open);
    buttons->addWidget(debrief_);
    buttons->addStretch();
    buttons->addWidget(save);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(title_);
    layout->addWidget(trainee_);
    layout->addWidget(state_);
    layout->addWidget(new QLabel(tr("Events to come"), this));
    layout->addWidget(events_list_, 1);
    layout->addWidget(new QLabel(tr("Checks"), this));
    layout->addWidget(checks_, 1);

    refresh_timer_ = new QTimer(this);
    refresh_timer_->setInterval(kRefreshMs);
    // The timer is set up here but started by showEvent. However many steps fall between two
    // ticks, they cost one rebuild, and a tick with no change costs none.
    connect(refresh_timer_, &QTimer::timeout, this, [this] {
        if (dirty_) {
            refresh();
        }
    });
    // The plant can step far more often than the panel is worth redrawing, so these two signals
    // only mark it as out of date and leave the work to the timer.
    connect(&clock_, &PlantClock::stepped, this, [this] { dirty_ = true; });
    connect(&session_, &LessonSession::changed, this, [this] { dirty_ = true; });
    // The end of a lesson doesn't wait for the timer, and it is handled even while the panel is
    // hidden.
    connect(&session_, &LessonSession::ended, this, &LessonPanel::lesson_ended);
    connect(open, &QPushButton::clicked, this, &LessonPanel::open_lesson);
    connect(debrief_, &QPushButton::clicked, this, &LessonPanel::write_debrief);
    connect(save, &QPushButton::clicked, this, &LessonPanel::save_as_lesson);
    // Gives the labels their first texts and the debrief button its first state, before any signal
    // has come.
    refresh();
}

void LessonPanel::add_keys(QWidget* window) {
    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), window);
    // The shortcut belongs to the window and works anywhere in it, while the slot belongs to the
    // panel. If the panel is deleted first, Qt drops the connection.
    open->setContext(Qt::WindowShortcut);
    connect(open, &QShortcut::activated, this, &LessonPanel::open_lesson);
    auto* save = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), window);
    save->setContext(Qt::WindowShortcut);
    connect(save, &QShortcut::activated, this, &LessonPanel::save_as_lesson);
}

void LessonPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The timer stands still while the panel is hidden, so what it shows may be old by now;
    // refreshing here avoids a wait for the first tick.
    refresh();
    refresh_timer_->start();
}

void LessonPanel::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // Steps and session changes go on setting dirty_ while the panel is hidden, but nothing is
    // rebuilt until it is shown again.
    refresh_timer_->stop();
}

void LessonPanel::open_lesson() {
    LessonDialogs& dialogs = lesson_dialogs();
    const QString path = dialogs.open_lesson(this, lessons_directory());
    // The session is touched only after both answers are in, so a cancel at either dialog leaves
    // the present lesson as it was.
    if (path.isEmpty()) {
        return;
    }
    const std::optional<QString> name = dialogs.trainee_name(this);
    if (!name) {
        return;
    }
    // start gives back the text of a problem, and an empty text means the lesson has begun.
    if (const QString problem = session_.start(path, *name); !problem.isEmpty()) {
        dialogs.warn(this, tr("Open lesson"), problem);
        return;
    }
    refresh();
}

void LessonPanel::write_debrief() {
    // The button is disabled without a lesson, but this method is public and lesson_ended calls it
    // too, so it checks for itself.
    if (!session_.has_lesson()) {
        return;
    }
    // Named for the lesson, the trainee and the day, in the documents
    // folder: never beside the installed lessons the file dialog last saw.
    const QString path = ask_file_to_write(this, tr("Write the debrief"), tr("PDF files (*.pdf)"),
                                           QStringLiteral("pdf"), proposed_debrief_path(session_));
    if (path.isEmpty()) {
        return;
    }
    // The ui:: is needed: inside the class, the member of the same name hides the free function.
    if (const QString problem = ui::write_debrief(path, session_, clock_, events_);
        !problem.isEmpty()) {
        lesson_dialogs().warn(this, tr("Write the debrief"), problem);
    }
}

void LessonPanel::save_as_lesson() {
    // The solution beside the lesson, and the snapshot it starts from.
    QStringList companions{QStringLiteral("solution")};
    // The companions listed here decide which existing files the question names. Saving as
    // "run.toml" checks run.solution, and run.morvika too if the record has a start.
    if (session_.record().start()) {
        companions.append(QStringLiteral("morvika"));
    }
    const QString path = ask_file_to_write(this, tr("Save as lesson"), tr("Lessons (*.toml)"),
                                           QStringLiteral("toml"), QString(), companions);
    if (path.isEmpty()) {
        return;
    }
    // The dialogs run an event loop of their own, so the plant may have moved on while they were
    // open. The record's contents and the clock's step are both read afterwards and belong to the
    // same moment.
    const lesson::RunRecord& record = session_.record();
    const Status written = lesson::write_lesson(
        QFile::encodeName(path).toStdString(), QFileInfo(path).completeBaseName().toStdString(),
        record.start(), record.alarms(), record.commands(), clock_.step());
    if (!written.ok()) {
        lesson_dialogs().warn(this, tr("Save as lesson"), problem_text(written));
    }
}

void LessonPanel::lesson_ended() {
    // Refreshed first, so that the final result already stands in the panel when the question
    // comes up.
    refresh();
    // This runs straight from the session's signal: whoever emitted it gets control back only
    // after the question, and any debrief that follows, has been dealt with.
    if (lesson_dialogs().ask(this, tr("Lesson ended"),
                             tr("The lesson has ended. Write its debrief now?"))) {
        write_debrief();
    }
}

void LessonPanel::refresh() {
    // Cleared at the start, so a change signalled during the rebuild marks the panel again and
    // isn't lost.
    dirty_ = false;
    debrief_->setEnabled(session_.has_lesson());
    // Both lists are emptied before the test for a lesson, so no rows of an earlier one remain
    // once there is none.
    events_list_->clear();
    checks_->clear();
    if (!session_.has_lesson()) {
        title_->setText(tr("No lesson"));
        trainee_->clear();
        state_->setText(tr("Open a lesson with Ctrl+L."));
        return;
    }
    const lesson::Lesson& lesson = session_.lesson();
    const lesson::LessonRun& run = session_.run();
    // Taken once, so the score, the verdict and the rows of checks below all come from the same
    // result.
    const lesson::LessonResult result = run.result();
    title_->setText(shown_text(lesson.title));
    title_->setToolTip(tool_tip_text(shown_text(lesson.description)));
    trainee_->setText(tr("Trainee: %1").arg(isolated(session_.trainee())));
    // As many decimals as the verdict needs: 79.96 against 80 is not "80.0".
    const int decimals = lesson::score_decimals(result.score, lesson.pass_mark);
    const QString score =
        tr("Score %1 % of %2 points (pass mark %3 %)")
            .arg(QLocale().toString(result.score, 'f', decimals), points(result.total),
                 QLocale().toString(lesson.pass_mark, 'f', decimals));
    // The order of the tests matters: an abandoned run is shown as such even if it also counts as
    // finished, and the briefing is looked at only when neither holds.
    if (result.abandoned) {
        state_->setText(
            tr("Abandoned: the plant was reset, a snapshot loaded or the run taken back before "
               "the lesson's start. %1")
                .arg(score));
    } else if (result.finished) {
        state_->setText(tr("Ended at %1: %2. %3")
                            .arg(plant_time(result.end_step),
                                 result.passed ? tr("PASSED") : tr("FAILED"), score));
    } else if (session_.briefing()) {
        state_->setText(tr("Briefing: the trainee reads the task; the plant runs when they "
                           "press Start. %1")
                            .arg(score));
    } else {
        state_->setText(tr("Running. %1").arg(score));
    }

    const std::uint64_t now = clock_.step();
    for (std::size_t i = 0; i < lesson.events.size(); ++i) {
        const lesson::LessonEvent& event = lesson.events[i];
        // The comparison is strict: an event due at step 600 is still listed at step 600 unless
        // the run has marked it done, and leaves the list at 601. An event on a condition has no
        // time and leaves only when done.
        if (run.event_done(i) || (event.at && *event.at < now)) {
            continue;  // past
        }
        QString when;
        if (event.at) {
            when = plant_time(*event.at);
        } else {
            // The steps held are turned into seconds as a fraction: three halves of
            // kStepsPerSecond read "1.5 s", which whole-number division would cut to 1. With no
            // hold, the text names the condition alone.
            when = event.hold_steps > 0
                       ? tr("when %1 for %2 s")
                             .arg(QString::fromStdString(event.when.text()))
                             .arg(static_cast<double>(event.hold_steps) /
                                  static_cast<double>(kStepsPerSecond))
                       : tr("when %1").arg(QString::fromStdString(event.when.text()));
        }
        // Built with the list as its parent, the row adds itself at the end and belongs to the
        // list, so the clear() above deletes it at the next refresh.
        auto* row = new QTreeWidgetItem(events_list_, {when, actions_text(event)});
        row->setToolTip(1, tool_tip_text(row->text(1)));
    }
    // Result i belongs to the lesson's check i, and the loop stops at the shorter of the two
    // lists, so neither is read past its end.
    for (std::size_t i = 0; i < result.checks.size() && i < lesson.checks.size(); ++i) {
        const lesson::CheckResult& check = result.checks[i];
        // The deduction is held as a positive number and gets its minus sign here: 2.5 points lost
        // read "-2.5".
        auto* row =
            new QTreeWidgetItem(checks_, {check_name(lesson.checks[i]), points(check.weight),
                                          check_figure_text(check.measured),
                                          QStringLiteral("-%1").arg(points(check.deduction))});
        row->setToolTip(0, tool_tip_text(row->text(0)));
    }
}

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/LessonSession.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include "ui/ModelTexts.h"
#include "ui/PlantClock.h"

namespace ui {

// Finds the lessons on disk, picks the forms their texts are shown in, and runs one lesson at a
// time on the plant's clock. start() checks the trainee's name and the file before it touches
// anything, then takes the old run off the clock and the runner, builds the new one and announces
// it. After that the clock's signals and the runner's restores lead to note_speed(), noted() and
// plant_restored(), the last two telling the windows through signals. run_, listening_ and the
// clock's lesson have to change together, which is why stop() comes before run_ is reset.
QString lessons_directory() {
    const QDir bin(QCoreApplication::applicationDirPath());
    // Resolved against the program's directory, not the working directory: /opt/m/bin gives
    // /opt/m/bin/../share/morvika/lessons, which cleanPath() shortens to
    // /opt/m/share/morvika/lessons.
    const QString installed = bin.absoluteFilePath(QStringLiteral("../share/morvika/lessons"));
    if (QFileInfo(installed).isDir()) {
        return QDir::cleanPath(installed);
    }
#ifdef MORVIKA_SOURCE_LESSONS
    const QString source = QStringLiteral(MORVIKA_SOURCE_LESSONS);
    if (QFileInfo(source).isDir()) {
        return source;
    }
#endif
    return {};
}

std::string desktop_language() {
    // A locale name such as "sv_SE" is cut to "sv"; the C locale's name is the single letter "C".
    return QLocale().name().left(2).toStdString();
}

QString shown_text(const lesson::Text& text) {
    return QString::fromStdString(text.in(desktop_language()));
}

QString check_name(const lesson::LessonCheck& check) {
    if (!check.name_sv.empty() && desktop_language() == "sv") {
        return QString::fromStdString(check.name_sv);
    }
    return QString::fromStdString(check.name);
}

QString trainee_name_problem(const QString& name) {
    if (name.size() > kTraineeNameLength) {
        return LessonSession::tr("The trainee's name is longer than %1 characters.")
            .arg(kTraineeNameLength);
    }
    for (const char32_t c : name.toUcs4()) {
        const QChar::Category category = QChar::category(c);
        if (category == QChar::Other_Control || category == QChar::Separator_Line ||
            category == QChar::Separator_Paragraph) {
            // The code is padded to four hexadecimal digits: a tab is 9, shown as U+0009, and a
            // line separator is shown as U+2028.
            return LessonSession::tr(
                       "The trainee's name holds the control character U+%1, which does not "
                       "show: write the name without it.")
                .arg(QString::number(c, 16).toUpper().rightJustified(4, QLatin1Char('0')));
        }
    }
    return {};
}

LessonSession::LessonSession(PlantClock& clock, const AlarmHistory& alarm_history, QObject* parent)
    : QObject(parent), clock_(clock), record_(clock.runner()), alarm_history_(alarm_history) {
    connect(&clock_, &PlantClock::lesson_noted, this, &LessonSession::noted);
    connect(&clock_, &PlantClock::stepped, this, &LessonSession::note_speed);
    // The briefing ends when the plant first runs, by Start or by the
    // instructor.
    connect(&clock_, &PlantClock::controls_changed, this, [this] {
        if (briefing_ && clock_.running()) {
            briefing_ = false;
            emit changed();
        }
    });
}

// stop() has to run while run_ still exists, as the clock and the runner hold on to this session
// and its run until then.
LessonSession::~LessonSession() {
    stop();
}

void LessonSession::stop() {
    // Only this session's own run is taken off the clock; another lesson set there stays.
    if (clock_.lesson() == run_.get()) {
        clock_.set_lesson(nullptr);
    }
    if (listening_) {
        clock_.runner().remove_listener(this);
        listening_ = false;
    }
}

QString LessonSession::start(const QString& path, const QString& trainee) {
    if (const QString problem = trainee_name_problem(trainee); !problem.isEmpty()) {
        return problem;
    }
    Result<lesson::Lesson> read = lesson::load_lesson(QFile::encodeName(path).toStdString());
    if (!read) {
        return problem_text(read.status());
    }
    // Sent while the old lesson, run and trainee are still in place, so that a receiver called
    // directly can still read them.
    emit starting();
    stop();
    // The old run goes before the lesson it was built from is replaced.
    run_.reset();
    lesson_ = std::make_unique<lesson::Lesson>(std::move(*read));
    trainee_ = trainee;
    started_at_ = QDateTime::currentDateTime();
    end_told_ = false;
    speeds_used_ = 0;
    // The run puts the plant into the lesson's start; the session hears the
    // runner after it, so that it sees the run's own view of a restore.
    run_ = std::make_unique<lesson::LessonRun>(*lesson_, clock_.runner());
    clock_.runner().add_listener(this);
    listening_ = true;
    clock_.set_lesson(run_.get());
    // The trainee reads the task before the plant moves.
    briefing_ = false;
    clock_.set_running(false);
    // A lesson already finished at its start gets no briefing.
    briefing_ = !run_->finished();
    emit changed();
    emit messages_changed();
    if (briefing_) {
        emit briefing_started();
    }
    // Comes after the start is announced, so that a lesson finished at once still sends ended(),
    // and sends it last.
    noted();
    return {};
}

void LessonSession::note_speed() {
    if (run_ != nullptr && !run_->abandoned() && !run_->finished() && clock_.running()) {
        // Speeds 0 and 2 set bits 1 and 4, so speeds_used_ becomes 5 and speeds_used() lists those
        // two labels.
        speeds_used_ |= 1U << static_cast<unsigned>(clock_.speed_index());
    }
}

QStringList LessonSession::speeds_used() const {
    QStringList speeds;
    for (std::size_t i = 0; i < PlantClock::kSpeeds.size(); ++i) {
        if ((speeds_used_ & (1U << i)) != 0) {
            speeds.append(QString::fromUtf8(PlantClock::kSpeeds[i].label));
        }
    }
    return speeds;
}

std::optional<std::uint64_t> LessonSession::shortest_time_limit() const {
    std::optional<std::uint64_t> shortest;
    if (lesson_ == nullptr) {
        return shortest;
    }
    const auto take = [&shortest](std::uint64_t steps) {
        // Zero steps counts as no limit.
        if (steps > 0 && (!shortest || steps < *shortest)) {
            shortest = steps;
        }
    };
    for (const lesson::LessonCheck& check : lesson_->checks) {
        if (check.kind == lesson::LessonCheck::Kind::acknowledged) {
            take(check.within);
        } else if (check.kind == lesson::LessonCheck::Kind::action && check.by &&
                   *check.by > lesson_->start_step()) {
            // With a start at step 100 and an action due by 400, the limit is 300 steps. The test
            // above keeps this unsigned subtraction from wrapping.
            take(*check.by - lesson_->start_step());
        }
    }
    return shortest;
}

QStringList LessonSession::messages() const {
    QStringList texts;
    if (run_ != nullptr && !run_->abandoned()) {
        for (const lesson::LessonNote& note : run_->notes()) {
            if (note.kind == lesson::LessonAction::Kind::message) {
                texts.append(shown_text(note.text));
            }
        }
    }
    return texts;
}

QString LessonSession::checkpoint_name(std::size_t index) const {
    if (run_ != nullptr) {
        for (const lesson::LessonNote& note : run_->notes()) {
            if (note.kind == lesson::LessonAction::Kind::checkpoint && note.checkpoint == index) {
                return QString::fromStdString(note.text.english());
            }
        }
    }
    return {};
}

void LessonSession::noted() {
    if (run_ == nullptr) {
        return;
    }
    emit messages_changed();
    emit changed();
    // A backtrack can take the end back and the lesson can finish again; end_told_ stays set until
    // the next start(), so ended() is not repeated.
    if (run_->finished() && !end_told_) {
        end_told_ = true;
        emit ended();
    }
}

// run_ needs no null test here: the session listens to the runner only between the making of a run
// and the stop() before its reset.
void LessonSession::plant_restored(std::uint64_t /*step*/, bool /*new_run*/) {
    // The run has taken its notes back, or given the lesson up.
    if (run_->abandoned()) {
        // Not from inside the runner's call: a listener is not removed there.
        clock_.set_lesson(nullptr);
        briefing_ = false;
    }
    emit messages_changed();
    emit changed();
}

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The class server's results beyond class.csv and the solutions: the saves
// that --resume brings back, and the debriefs.

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "base/FileWrite.h"
#include "classroom/ClassServer.h"
#include "model/Snapshot.h"

namespace classroom {

namespace {

// For each of the trainee's commands, whether the teacher armed it ahead.
std::vector<bool> armed_ahead(const Trainee& trainee) {
    // Each flag is the opposite of the one it comes from, in the same order: given_live() of
    // {true, false} gives {false, true}. resume() takes this list beside the commands, so the two
    // must stay in step.
    std::vector<bool> armed;
    armed.reserve(trainee.given_live().size());
    for (const bool live : trainee.given_live()) {
        armed.push_back(!live);
    }
    return armed;
}

}  // namespace

// Trainees are written in the order of seats_, which resume() keeps, so the joining order outlives
// a save.
SavedClass ClassServer::saved_class() const {
    SavedClass saved;
    // The path is made absolute so that resume() compares alike whatever working directory either
    // server was started in. Without a lesson both fields stay empty.
    if (lesson_ != nullptr) {
        saved.lesson_path = QFileInfo(QString::fromStdString(lesson_->path)).absoluteFilePath();
        saved.lesson_sha256 = lesson_sha256_;
    }
    saved.speed_index = options_.speed_index;
    saved.code = options_.code;
    for (const auto& seat : seats_) {
        const Trainee& trainee = *seat->trainee;
        // Commands, step and snapshot are read together, with no tick between them. They must
        // describe the same moment, since resume() replays the commands and compares the outcome
        // with the snapshot.
        saved.trainees.push_back({
            .name = trainee.name(),
            .file_stem = trainee.file_stem(),
            .token = trainee.token(),
            .language = seat->language.isEmpty() ? QStringLiteral("en") : seat->language,
            .step = trainee.runner().step(),
            .briefing = trainee.in_briefing(),
            .held = trainee.held(),
            .commands = trainee.commands(),
            .armed = armed_ahead(trainee),
            .snapshot = snapshot::to_text(trainee.runner().capture()),
            .frozen = trainee.frozen(),
            .speed_index = trainee.speed_index(),
            .teacher_messages = trainee.teacher_messages(),
        });
    }
    return saved;
}

// With both folders given save_dir wins. The reference is to a member of options_, so it lasts as
// long as the server.
const QString& ClassServer::save_folder() const {
    return options_.save_dir.isEmpty() ? options_.results_dir : options_.save_dir;
}

Status ClassServer::save() {
    // QDir takes an empty path for the current directory, so without this check the save would
    // land wherever the program was started.
    if (save_folder().isEmpty()) {
        return Status::error("no results folder to save the class into");
    }
    return save_to(save_folder());
}

Status ClassServer::save_to(const QString& dir) const {
    const QString path = QDir(dir).filePath(QLatin1String(kSaveFileName));
    if (Status saved =
            replace_file(QFile::encodeName(path).toStdString(), saved_class_text(saved_class()));
        !saved) {
        return Status::error(QStringLiteral("cannot save the class to '%1': %2")
                                 .arg(path, QString::fromStdString(saved.message()))
                                 .toStdString());
    }
    return {};
}

// Everything is checked and built in locals first, and the members change only at the end, so a
// failure at any trainee leaves the server as it was.
Status ClassServer::resume(const SavedClass& saved) {
    // The seats are replaced whole below, which would destroy the seats of trainees already here
    // while clients still point to them.
    if (!seats_.empty()) {
        return Status::error("a class with trainees cannot be resumed");
    }
    // Without a lesson this is a null string, which equals the empty path of a class saved without
    // one; a lesson on one side only is refused.
    const QString lesson_path =
        lesson_ != nullptr ? QFileInfo(QString::fromStdString(lesson_->path)).absoluteFilePath()
                           : QString();
    if (lesson_path != saved.lesson_path) {
        return Status::error(QStringLiteral("the class was saved with the lesson '%1', not '%2'")
                                 .arg(saved.lesson_path, lesson_path)
                                 .toStdString());
    }
    if (lesson_ != nullptr && lesson_sha256_ != saved.lesson_sha256) {
        return Status::error(QStringLiteral("the lesson '%1' has changed since the class was saved")
                                 .arg(lesson_path)
                                 .toStdString());
    }
    std::vector<std::unique_ptr<Seat>> seats;
    QSet<QString> stems;
    for (const SavedTrainee& trainee : saved.trainees) {
        auto seat = std::make_unique<Seat>();
        // The trainee starts at this server's speed; their own saved speed follows in
        // restore_teacher(). The seat's socket stays null until they rejoin.
        seat->trainee = std::make_unique<Trainee>(trainee.name, trainee.token, trainee.file_stem,
                                                  lesson_, options_.speed_index);
        seat->language = trainee.language;
        if (Status resumed =
                seat->trainee->resume(trainee.commands, trainee.armed, trainee.step,
                                      trainee.briefing, trainee.held, trainee.snapshot);
            !resumed) {
            return Status::error(QStringLiteral("the trainee '%1': %2")
                                     .arg(trainee.name, QString::fromStdString(resumed.message()))
                                     .toStdString());
        }
        // These are not among the arguments of the replay above, so they are put back separately
        // once it has succeeded.
        seat->trainee->restore_teacher(trainee.frozen, trainee.speed_index,
                                       trainee.teacher_messages);
        // Folding makes the stems "Ann" and "ann" one entry, as their files would be one on a file
        // system that ignores case.
        stems.insert(trainee.file_stem.toCaseFolded());
        seats.push_back(std::move(seat));
    }
    seats_ = std::move(seats);
    stems_ = std::move(stems);
    return {};
}

bool ClassServer::queue_debrief(const Seat& seat, const QString& dir) {
    const Trainee& trainee = *seat.trainee;
    // The lesson check also guards the use of lesson_->path below.
    if (dir.isEmpty() || lesson_ == nullptr || trainee.lesson_run() == nullptr) {
        return false;
    }
    const QDir folder(dir);
    // Both files share the stem and folder: "ann" gives ann.pdf, made from ann.solution, so the
    // solutions must be written to `dir` beforehand.
    debriefs_.write({
        .trainee = trainee.name(),
        .pdf = folder.filePath(trainee.file_stem() + QStringLiteral(".pdf")),
        .lesson = QString::fromStdString(lesson_->path),
        .solution = folder.filePath(trainee.file_stem() + QStringLiteral(".solution")),
        .language = seat.language.isEmpty() ? QStringLiteral("en") : seat.language,
    });
    return true;
}

// A name in the list means only that the debrief was asked for; a later failure is told by
// debrief_failed. An empty `dir` gives an empty list.
QStringList ClassServer::write_debriefs_to(const QString& dir) {
    QStringList asked;
    for (const auto& seat : seats_) {
        if (queue_debrief(*seat, dir)) {
            asked.append(seat->trainee->name());
        }
    }
    return asked;
}

// Since the event loop runs meanwhile, ticks and client messages are still handled if the server
// has not been stopped, so a caller should not count on the roster staying the same across this
// call.
bool ClassServer::wait_for_debriefs(int ms) {
    return debriefs_.wait(ms);
}

}  // namespace classroom

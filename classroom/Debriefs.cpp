// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/Debriefs.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <algorithm>

namespace classroom {

namespace {

// The longest part of a failed program's message kept for the report.
constexpr qsizetype kMaxReasonLength = 400;

// The running program's directory is known only once an application object exists, so without one
// that place is skipped. A file that cannot be executed is passed over. An empty result makes
// start_next() fail each request it takes up.
QString find_program() {
    if (QCoreApplication::instance() != nullptr) {
        const QString beside =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("morvika"));
        if (QFileInfo(beside).isExecutable()) {
            return beside;
        }
    }
#ifdef MORVIKA_BUILD_PROGRAM
    const QString built = QStringLiteral(MORVIKA_BUILD_PROGRAM);
    if (QFileInfo(built).isExecutable()) {
        return built;
    }
#endif
    return {};
}

// The last line the program wrote to its standard error, shortened.
QString last_line(const QByteArray& error) {
    // Skipping empty parts drops the piece after a closing line end: "a\nb\n" gives "b", not an
    // empty reason.
    const QStringList lines = QString::fromUtf8(error).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lines.isEmpty()) {
        return {};
    }
    return lines.back().left(kMaxReasonLength);
}

}  // namespace

Debriefs::Debriefs(QObject* parent) : QObject(parent), program_(find_program()) {}

Debriefs::~Debriefs() {
    for (const auto& running : running_) {
        // Disconnected before the kill, so that its finished() does not reach ended(), which would
        // emit signals and start the next waiting request during destruction.
        running->process->disconnect(this);
        running->process->kill();
        running->process->waitForFinished(1000);
    }
}

void Debriefs::write(DebriefRequest request) {
    // A request for the same PDF is overwritten where it stands, so it keeps its turn in the
    // queue.
    const auto same = std::find_if(waiting_.begin(), waiting_.end(),
                                   [&](const DebriefRequest& r) { return r.pdf == request.pdf; });
    if (same != waiting_.end()) {
        *same = std::move(request);
    } else {
        waiting_.push_back(std::move(request));
    }
    start_next();
}

void Debriefs::fail(const DebriefRequest& request, const QString& reason) {
    emit failed(request.trainee, reason);
}

void Debriefs::start_next() {
    while (running_.size() < static_cast<std::size_t>(kMaxRunning)) {
        // The first whose PDF is not being written: two writers of one file
        // would race.
        const auto next = std::find_if(waiting_.begin(), waiting_.end(), [this](const auto& r) {
            // A request whose PDF is being written is stepped over, not waited for, so later ones
            // for other PDFs may overtake it.
            return std::none_of(running_.begin(), running_.end(), [&r](const auto& running) {
                return running->request.pdf == r.pdf;
            });
        });
        if (next == waiting_.end()) {
            return;
        }
        // Moved out first, since erase() destroys the element.
        DebriefRequest request = std::move(*next);
        waiting_.erase(next);
        // Without a program the loop goes on to the next request, so the waiting ones fail one
        // after another, and write() has already emitted failed() when it returns.
        if (program_.isEmpty()) {
            fail(request, QStringLiteral("the program 'morvika', which writes debriefs, is not "
                                         "installed beside morvika-class"));
            continue;
        }
        auto running = std::make_unique<Running>();
        running->request = std::move(request);
        auto* process = new QProcess(this);
        running->process = process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG and would override the
        // language set below. Without the two display variables the child inherits no X11 or
        // Wayland display.
        for (const char* name :
             {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        environment.insert(QStringLiteral("LANG"), running->request.language == QStringLiteral("sv")
                                                       ? QStringLiteral("sv_SE.UTF-8")
                                                       : QStringLiteral("en_GB.UTF-8"));
        process->setProcessEnvironment(environment);
        process->setProcessChannelMode(QProcess::SeparateChannels);
        // Only standard error is kept, on its own channel, for ended() to take the reason from.
        // The null device gives the child an immediate end of input.
        process->setStandardInputFile(QProcess::nullDevice());
        process->setStandardOutputFile(QProcess::nullDevice());
        running->deadline = new QTimer(process);
        running->deadline->setSingleShot(true);
        // The Running lives on the heap, so this pointer stays good when its owner is moved into
        // running_ and when that vector grows.
        Running* kept = running.get();
        connect(running->deadline, &QTimer::timeout, this, [kept] {
            // The reason is set before the kill: a killed process also reports an abnormal exit,
            // and ended() tells the two apart by this text.
            kept->killed = QStringLiteral("'morvika --debrief' took longer than %1 s and was ended")
                               .arg(kTimeoutMs / 1000);
            kept->process->kill();
        });
        connect(process, &QProcess::finished, this, [this, process] { ended(process); });
        // QProcess sends no finished() for a program that did not start, so that error alone is
        // passed on here; a crash arrives through finished().
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError e) {
            if (e == QProcess::FailedToStart) {
                ended(process);
            }
        });
        const QStringList arguments = {
            QStringLiteral("--debrief"), running->request.pdf,         QStringLiteral("--lesson"),
            running->request.lesson,     QStringLiteral("--solution"), running->request.solution,
            QStringLiteral("--trainee"), running->request.trainee,
        };
        // Listed before start(), as ended() finds the entry by its process and a failed start may
        // be reported at once.
        running_.push_back(std::move(running));
        kept->deadline->start(kTimeoutMs);
        process->start(program_, arguments);
    }
}

void Debriefs::ended(QProcess* process) {
    const auto found = std::find_if(running_.begin(), running_.end(),
                                    [process](const auto& r) { return r->process == process; });
    // An end already dealt with finds no entry, so a request is reported once.
    if (found == running_.end()) {
        return;
    }
    // Taken over here, so that the request and the reason outlive the erase.
    const std::unique_ptr<Running> done = std::move(*found);
    running_.erase(found);
    process->disconnect(this);
    // Deleted later, not now, because this runs inside one of the process's own signals.
    process->deleteLater();
    const DebriefRequest& request = done->request;
    // Our own ending is asked about first; tested later, it would be reported as a crash.
    if (!done->killed.isEmpty()) {
        fail(request, done->killed);
    } else if (process->error() == QProcess::FailedToStart) {
        fail(request,
             QStringLiteral("'%1' could not be started: %2").arg(program_, process->errorString()));
    } else if (process->exitStatus() != QProcess::NormalExit) {
        fail(request, QStringLiteral("'morvika --debrief' crashed"));
    } else if (process->exitCode() != 0) {
        QString reason = last_line(process->readAllStandardError());
        if (reason.isEmpty()) {
            reason =
                QStringLiteral("'morvika --debrief' ended with status %1").arg(process->exitCode());
        }
        fail(request, reason);
    } else {
        emit written(request.trainee, request.pdf);
    }
    start_next();
}

bool Debriefs::wait(int ms) {
    const QDeadlineTimer deadline(ms);
    while (pending() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    }
    if (pending() == 0) {
        return true;
    }
    for (const DebriefRequest& request : waiting_) {
        fail(request, QStringLiteral("the class ended before its turn came"));
    }
    // Emptied before the kills below: each ended() calls start_next(), which would otherwise start
    // a waiting request.
    waiting_.clear();
    while (!running_.empty()) {
        QProcess* process = running_.front()->process;
        running_.front()->killed = QStringLiteral("the class ended before it was written");
        process->kill();
        // Its end, told by ended(), takes it off the list.
        process->waitForFinished(1000);
        // Still at the front means that ended() did not run within the second. The entry is then
        // reported and removed here, without which the loop would not finish.
        if (!running_.empty() && running_.front()->process == process) {
            process->disconnect(this);
            fail(running_.front()->request, running_.front()->killed);
            process->deleteLater();
            running_.erase(running_.begin());
        }
    }
    return false;
}

}  // namespace classroom

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A class under load, measured from outside: the built morvika-class on the
// loopback with N scripted trainees, each a WebSocket client of Qt's, who
// join, press Start on the lesson's briefing (bench/class-load.toml) and
// give a command every five seconds or so. For each run it prints, beside
// its goal:
//  - the server's CPU, user and system time from /proc/PID/stat per wall
//    second, as a percentage of one core;
//  - what the server sends, per trainee and wall second: every message the
//    trainees receive, text or binary, counted as its frame (header and
//    payload), and every byte the server's TCP connections had acknowledged
//    (from `ss`, when it can read them: everything on the wire, whatever it
//    is);
//  - the pace: the steps each plant gained per wall second, from its state
//    messages, against the speed's (5 a second at x1);
//  - a command's way: each is sent as soon as a state message arrives, so
//    the plant stands at that state's step when it is sent; the time until
//    the server's "given", and how many ticks the step it reports is past
//    the state's. Within one tick, the command acts in the step after its
//    arrival.
//
//   class_load [--run TRAINEES:SPEED]... [--seconds S] [--server PATH]
//
// Without --run, the three runs that have goals: 30 trainees at x1, 30 at
// x10 and 200 at x1, each measured for 30 s after all have started (about
// two minutes in all). The server listens on 127.0.0.1 only, on a free
// port, and ends with the run (SIGTERM; SIGKILL if this program dies).
// Exit status: 0 when every goal is met, 1 when one is missed, 2 when a run
// could not be made.

#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebSocket>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <random>
#include <vector>

#include "classroom/ClassServer.h"
#include "lesson/PlantPace.h"

namespace {

using classroom::ClassServer;

constexpr int kMaxTrainees = 500;
constexpr int kMaxSeconds = 600;
constexpr int kCommandPeriodMs = 5000;
constexpr int kWarmUpMs = 3000;
// How long the trainees may take to join and start, and the server to end.
constexpr int kStartMs = 60000;
constexpr int kEndMs = 10000;
const QString kCode = QStringLiteral("424242");

// What the trainees give, in turn, after starting the pump.
const char* const kCommands[] = {"gt:V3:0.5", "close:V3", "open:V3", "gt:V3:1", "ack:all"};

struct Run {
    int trainees = 0;
    int speed_index = lesson::kNormalSpeed;
    std::optional<double> cpu_goal;    // % of one core
    std::optional<double> bytes_goal;  // bytes per trainee and second
};

// The runs of the goals; a run asked for on the command line takes the
// goals of the one it matches, if any.
const Run kGoalRuns[] = {
    {30, 2, 5.0, 4000.0},
    {30, 5, 15.0, std::nullopt},
    {200, 2, std::nullopt, 4000.0},
};
// Each plant gains at least this share of its speed's steps.
constexpr double kPaceGoal = 0.99;

QString speed_label(int index) {
    return QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label);
}

int steps_per_tick(int index) {
    return lesson::kSpeeds[static_cast<std::size_t>(index)].steps;
}

// Steps per wall second at the speed.
double nominal_pace(int index) {
    const lesson::Speed& speed = lesson::kSpeeds[static_cast<std::size_t>(index)];
    return 1000.0 / ClassServer::kTickMs * speed.steps / speed.ticks;
}

// The size of a frame from the server carrying `payload` bytes: the server
// does not mask, so 2 bytes of header, 2 or 8 more for a longer payload.
quint64 frame_bytes(qsizetype payload) {
    const auto size = static_cast<quint64>(payload);
    return size + (size < 126 ? 2 : size <= 0xffff ? 4 : 10);
}

// Processes events until `done`, or for at most `ms`; whether it is done.
bool wait_for(const std::function<bool()>& done, int ms) {
    QTimer wake;  // so that the wait ends even if nothing else happens
    wake.start(20);
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

void pause(int ms) {
    wait_for([] { return false; }, ms);
}

// What the trainees measure while the window is open.
struct Tally {
    bool open = false;
    std::vector<double> reply_ms;  // command sent to its "given"
    std::vector<int> late_steps;   // the given step past the state's
    int errors = 0;
    int dropped = 0;
    QString first_error;
};

class ScriptedTrainee {
  public:
    ScriptedTrainee(int number, quint16 port, Tally& tally, const QElapsedTimer& clock,
                    std::mt19937& random)
        : number_(number), tally_(tally), clock_(clock) {
        // The first command comes at a different moment for each trainee.
        first_command_ms_ = std::uniform_int_distribution<int>(1000, kCommandPeriodMs)(random);
        QObject::connect(&socket_, &QWebSocket::connected, [this] { join(); });
        QObject::connect(&socket_, &QWebSocket::textMessageReceived,
                         [this](const QString& text) { received(text); });
        QObject::connect(&socket_, &QWebSocket::binaryMessageReceived,
                         [this](const QByteArray& data) { bytes_ += frame_bytes(data.size()); });
        QObject::connect(&socket_, &QWebSocket::disconnected, [this] {
            if (!leaving_) {
                ++tally_.dropped;
            }
        });
        socket_.open(QUrl(QStringLiteral("ws://127.0.0.1:%1/ws").arg(port)));
    }

    bool running() const { return running_; }
    quint64 bytes() const { return bytes_; }
    // The last state message: its step and when it came, in ms.
    std::uint64_t state_step() const { return state_step_; }
    double state_ms() const { return state_ms_; }
    void leave() {
        leaving_ = true;
        socket_.abort();
    }

  private:
    double now_ms() const { return static_cast<double>(clock_.nsecsElapsed()) / 1e6; }

    void send(const QJsonObject& message) {
        socket_.sendTextMessage(
            QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }

    void join() {
        send({{QStringLiteral("type"), QStringLiteral("join")},
              {QStringLiteral("code"), kCode},
              {QStringLiteral("name"),
               QStringLiteral("Trainee %1").arg(number_, 3, 10, QLatin1Char('0'))}});
    }

    void received(const QString& text) {
        const QByteArray bytes = text.toUtf8();
        bytes_ += frame_bytes(bytes.size());
        const QJsonObject message = QJsonDocument::fromJson(bytes).object();
        const QString type = message.value(QStringLiteral("type")).toString();
        if (type == QStringLiteral("briefing")) {
            send({{QStringLiteral("type"), QStringLiteral("start")}});
        } else if (type == QStringLiteral("state")) {
            state(message);
        } else if (type == QStringLiteral("given")) {
            given(message);
        } else if (type == QStringLiteral("error")) {
            // A refused command is answered with this instead of "given".
            pending_ = false;
            ++tally_.errors;
            if (tally_.first_error.isEmpty()) {
                tally_.first_error = message.value(QStringLiteral("text")).toString();
            }
        }
    }

    void state(const QJsonObject& message) {
        state_step_ = static_cast<std::uint64_t>(message.value(QStringLiteral("step")).toInteger());
        state_ms_ = now_ms();
        if (!message.value(QStringLiteral("running")).toBool()) {
            return;
        }
        if (!running_) {
            running_ = true;
            next_command_ms_ = state_ms_ + first_command_ms_;
        }
        if (!pending_ && state_ms_ >= next_command_ms_) {
            // The plant stands at the state's step now, until the next tick.
            const char* text = commands_given_ == 0
                                   ? "open:P1"
                                   : kCommands[static_cast<std::size_t>(commands_given_ - 1) %
                                               std::size(kCommands)];
            send({{QStringLiteral("type"), QStringLiteral("command")},
                  {QStringLiteral("text"), QString::fromLatin1(text)}});
            pending_ = true;
            sent_ms_ = state_ms_;
            sent_after_step_ = state_step_;
            counted_ = tally_.open;
            next_command_ms_ = state_ms_ + kCommandPeriodMs;
        }
    }

    void given(const QJsonObject& message) {
        if (!pending_) {
            return;
        }
        pending_ = false;
        ++commands_given_;
        if (counted_ && tally_.open) {
            const auto step =
                static_cast<std::uint64_t>(message.value(QStringLiteral("step")).toInteger());
            tally_.reply_ms.push_back(now_ms() - sent_ms_);
            tally_.late_steps.push_back(static_cast<int>(step - sent_after_step_));
        }
    }

    int number_;
    Tally& tally_;
    const QElapsedTimer& clock_;
    QWebSocket socket_;
    quint64 bytes_ = 0;
    bool running_ = false;
    bool leaving_ = false;
    std::uint64_t state_step_ = 0;
    double state_ms_ = 0;
    int first_command_ms_ = 0;
    double next_command_ms_ = 0;
    int commands_given_ = 0;
    bool pending_ = false;
    bool counted_ = false;
    double sent_ms_ = 0;
    std::uint64_t sent_after_step_ = 0;
};

// User and system time of the process, in seconds.
std::optional<double> cpu_seconds(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray line = stat.readAll();
    // The fields after the command's name, which is in parentheses: the
    // state is the third field, utime the 14th and stime the 15th.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13) {
        return std::nullopt;
    }
    const double ticks = fields[11].toDouble() + fields[12].toDouble();
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The resident memory of the process, in kB.
qint64 resident_kb(qint64 pid) {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').front().toLongLong();
        }
    }
    return -1;
}

// The bytes acknowledged on every established connection from `port`, and
// their number, as `ss` reads them from the kernel; nothing if it cannot.
struct Acked {
    quint64 bytes = 0;
    int connections = 0;
};
std::optional<Acked> acked_from(quint16 port) {
    QProcess ss;
    ss.start(QStringLiteral("ss"),
             {QStringLiteral("-tinHO"), QStringLiteral("state"), QStringLiteral("established"),
              QStringLiteral("( sport = :%1 )").arg(port)});
    if (!ss.waitForFinished(5000) || ss.exitStatus() != QProcess::NormalExit ||
        ss.exitCode() != 0) {
        return std::nullopt;
    }
    static const QRegularExpression kAcked(QStringLiteral("\\bbytes_acked:(\\d+)"));
    Acked acked;
    for (const QByteArray& line : ss.readAllStandardOutput().split('\n')) {
        const QRegularExpressionMatch match = kAcked.match(QString::fromUtf8(line));
        if (match.hasMatch()) {
            acked.bytes += match.captured(1).toULongLong();
            ++acked.connections;
        }
    }
    return acked;
}

double percentile(std::vector<double> values, double share) {
    std::sort(values.begin(), values.end());
    const auto at = static_cast<std::size_t>(share * static_cast<double>(values.size() - 1) + 0.5);
    return values[at];
}

// One figure's line: its name, the figure, the goal and whether it is met.
bool report(const char* name, const QString& figure, const QString& goal, bool met) {
    std::printf("  %-26s %-54s %-12s %s\n", name, qPrintable(figure), qPrintable(goal),
                goal.isEmpty() ? ""
                : met          ? "met"
                               : "MISSED");
    return met || goal.isEmpty();
}

struct Outcome {
    bool made = false;
    bool met = false;
};

Outcome measure(const QString& server_path, const QString& lesson_path, const Run& run,
                int seconds) {
    std::printf("%d trainees at %s, %d s measured after %d s:\n", run.trainees,
                qPrintable(speed_label(run.speed_index)), seconds, kWarmUpMs / 1000);
    std::fflush(stdout);
    QTemporaryDir folder;
    QProcess server;
    server.setWorkingDirectory(folder.path());
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The server does not outlive this program, however it ends.
    server.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server.start(server_path,
                 {QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                  QStringLiteral("--code"), kCode, QStringLiteral("--lesson"), lesson_path,
                  QStringLiteral("--speed"), speed_label(run.speed_index).mid(1)});
    quint16 port = 0;
    QByteArray out;
    static const QRegularExpression kListening(QStringLiteral("listening on 127.0.0.1:(\\d+)\\n"));
    wait_for(
        [&] {
            out += server.readAllStandardOutput();
            const QRegularExpressionMatch match = kListening.match(QString::fromUtf8(out));
            port = match.hasMatch() ? static_cast<quint16>(match.captured(1).toUInt()) : 0;
            return port != 0 || server.state() == QProcess::NotRunning;
        },
        kEndMs);
    if (port == 0) {
        std::fprintf(stderr, "class_load: %s did not start listening: %s\n",
                     qPrintable(server_path), out.constData());
        return {};
    }
    const qint64 pid = server.processId();

    QElapsedTimer clock;
    clock.start();
    Tally tally;
    std::mt19937 random(20260103);
    std::vector<std::unique_ptr<ScriptedTrainee>> trainees;
    // A few connections at a time, as a class comes in, not all in one burst
    // at the listening socket's queue.
    for (int i = 0; i < run.trainees; ++i) {
        trainees.push_back(std::make_unique<ScriptedTrainee>(i + 1, port, tally, clock, random));
        if (i % 10 == 9) {
            pause(20);
        }
    }
    const auto all_running = [&] {
        return std::all_of(trainees.begin(), trainees.end(),
                           [](const auto& trainee) { return trainee->running(); });
    };
    const auto end = [&](Outcome outcome) {
        for (const auto& trainee : trainees) {
            trainee->leave();
        }
        server.terminate();
        if (!server.waitForFinished(kEndMs)) {
            server.kill();
            server.waitForFinished(kEndMs);
            std::fprintf(stderr, "class_load: the server did not end on SIGTERM\n");
            outcome.made = false;
        } else if (server.exitStatus() != QProcess::NormalExit || server.exitCode() != 0) {
            std::fprintf(stderr, "class_load: the server ended with status %d\n",
                         server.exitCode());
            outcome.made = false;
        }
        return outcome;
    };
    if (!wait_for([&] { return all_running() || tally.dropped > 0; }, kStartMs) ||
        tally.dropped > 0) {
        const auto started = std::count_if(trainees.begin(), trainees.end(),
                                           [](const auto& trainee) { return trainee->running(); });
        std::fprintf(stderr, "class_load: %d of %d trainees started, %d dropped; %s\n",
                     static_cast<int>(started), run.trainees, tally.dropped,
                     qPrintable(tally.first_error));
        return end({});
    }
    pause(kWarmUpMs);

    struct Mark {
        quint64 bytes;
        std::uint64_t step;
        double ms;
    };
    const auto marks = [&] {
        std::vector<Mark> all;
        for (const auto& trainee : trainees) {
            all.push_back({trainee->bytes(), trainee->state_step(), trainee->state_ms()});
        }
        return all;
    };
    const std::optional<Acked> acked_before = acked_from(port);
    const std::optional<double> cpu_before = cpu_seconds(pid);
    const double wall_before = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const std::vector<Mark> before = marks();
    tally.open = true;
    pause(seconds * 1000);
    tally.open = false;
    const std::optional<double> cpu_after = cpu_seconds(pid);
    const double wall_after = static_cast<double>(clock.nsecsElapsed()) / 1e9;
    const std::vector<Mark> after = marks();
    const std::optional<Acked> acked_after = acked_from(port);
    const qint64 memory = resident_kb(pid);
    if (!cpu_before || !cpu_after) {
        std::fprintf(stderr, "class_load: cannot read /proc/%lld/stat\n",
                     static_cast<long long>(pid));
        return end({});
    }

    const double wall = wall_after - wall_before;
    bool met = true;
    const double cpu = (*cpu_after - *cpu_before) / wall * 100.0;
    met &= report("server CPU", QStringLiteral("%1 % of one core").arg(cpu, 0, 'f', 2),
                  run.cpu_goal ? QStringLiteral("<= %1 %").arg(*run.cpu_goal) : QString(),
                  !run.cpu_goal || cpu <= *run.cpu_goal);

    quint64 frames = 0;
    double slowest = 1e300;
    double pace_sum = 0;
    for (std::size_t i = 0; i < after.size(); ++i) {
        frames += after[i].bytes - before[i].bytes;
        const double pace = static_cast<double>(after[i].step - before[i].step) /
                            ((after[i].ms - before[i].ms) / 1000.0);
        slowest = std::min(slowest, pace);
        pace_sum += pace;
    }
    const double per_trainee = static_cast<double>(frames) / run.trainees / wall;
    std::optional<double> wire;
    if (acked_before && acked_after && acked_before->connections == run.trainees &&
        acked_after->connections == run.trainees) {
        wire = static_cast<double>(acked_after->bytes - acked_before->bytes) / run.trainees / wall;
    }
    const double sent = wire ? std::max(*wire, per_trainee) : per_trainee;
    const QString sent_text =
        wire ? QStringLiteral("%1 B/s on TCP, %2 B/s in frames")
                   .arg(*wire, 0, 'f', 0)
                   .arg(per_trainee, 0, 'f', 0)
             : QStringLiteral("%1 B/s in frames (ss cannot read TCP)").arg(per_trainee, 0, 'f', 0);
    met &= report("sent per trainee", sent_text,
                  run.bytes_goal ? QStringLiteral("<= %1 B/s").arg(*run.bytes_goal) : QString(),
                  !run.bytes_goal || sent <= *run.bytes_goal);

    const double nominal = nominal_pace(run.speed_index);
    met &= report("steps per wall second",
                  QStringLiteral("slowest plant %1, mean %2")
                      .arg(slowest, 0, 'f', 3)
                      .arg(pace_sum / run.trainees, 0, 'f', 3),
                  QStringLiteral(">= %1").arg(kPaceGoal * nominal, 0, 'f', 2),
                  slowest >= kPaceGoal * nominal);

    if (tally.reply_ms.empty()) {
        report("command to its given", QStringLiteral("no command was answered"),
               QStringLiteral("<= 1 tick"), false);
        met = false;
    } else {
        const int latest = *std::max_element(tally.late_steps.begin(), tally.late_steps.end());
        const double late_ticks = static_cast<double>(latest) / steps_per_tick(run.speed_index);
        const double slowest_reply = percentile(tally.reply_ms, 1.0);
        met &= report("command to its given",
                      QStringLiteral("%1 commands: median %2 ms, 99 % %3 ms, max %4 ms")
                          .arg(tally.reply_ms.size())
                          .arg(percentile(tally.reply_ms, 0.5), 0, 'f', 1)
                          .arg(percentile(tally.reply_ms, 0.99), 0, 'f', 1)
                          .arg(slowest_reply, 0, 'f', 1),
                      QStringLiteral("<= %1 ms").arg(ClassServer::kTickMs),
                      slowest_reply <= ClassServer::kTickMs);
        met &= report("  its step past the state",
                      QStringLiteral("at most %1 tick(s)").arg(late_ticks, 0, 'f', 1),
                      QStringLiteral("<= 1 tick"), late_ticks <= 1.0);
    }
    met &= report(
        "refused or dropped",
        QStringLiteral("%1 errors, %2 dropped%3")
            .arg(tally.errors)
            .arg(tally.dropped)
            .arg(tally.first_error.isEmpty() ? QString()
                                             : QStringLiteral(" (\"%1\")").arg(tally.first_error)),
        QStringLiteral("none"), tally.errors == 0 && tally.dropped == 0);
    report("server memory", QStringLiteral("%1 MB resident").arg(memory / 1024.0, 0, 'f', 1),
           QString(), true);
    std::fflush(stdout);
    return end({.made = true, .met = met});
}

int usage(const char* problem) {
    std::fprintf(stderr,
                 "class_load: %s\n"
                 "Usage: class_load [--run TRAINEES:SPEED]... [--seconds S] [--server PATH]\n",
                 problem);
    return 2;
}

}  // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments();
    arguments.removeFirst();
    QString server_path = QStringLiteral(MORVIKA_CLASS_PATH);
    int seconds = 30;
    std::vector<Run> runs;
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        if (i + 1 >= arguments.size()) {
            return usage("an option lacks its value");
        }
        const QString& option = arguments[i];
        const QString& value = arguments[i + 1];
        if (option == QStringLiteral("--server")) {
            server_path = value;
        } else if (option == QStringLiteral("--seconds")) {
            bool ok = false;
            seconds = value.toInt(&ok);
            if (!ok || seconds < 1 || seconds > kMaxSeconds) {
                return usage("--seconds takes 1 to 600");
            }
        } else if (option == QStringLiteral("--run")) {
            const QStringList parts = value.split(QLatin1Char(':'));
            bool ok = false;
            Run run;
            run.trainees = parts.front().toInt(&ok);
            if (parts.size() != 2 || !ok || run.trainees < 1 || run.trainees > kMaxTrainees) {
                return usage("--run takes TRAINEES:SPEED, 1 to 500 trainees");
            }
            run.speed_index = -1;
            for (std::size_t s = 0; s < lesson::kSpeeds.size(); ++s) {
                if (speed_label(static_cast<int>(s)).mid(1) == parts.back()) {
                    run.speed_index = static_cast<int>(s);
                }
            }
            if (run.speed_index < 0) {
                return usage("the speed is one of 0.25, 0.5, 1, 2, 5, 10 and 50");
            }
            for (const Run& goals : kGoalRuns) {
                if (goals.trainees == run.trainees && goals.speed_index == run.speed_index) {
                    run = goals;
                }
            }
            runs.push_back(run);
        } else {
            return usage("unknown option");
        }
    }
    if (runs.empty()) {
        runs.assign(std::begin(kGoalRuns), std::end(kGoalRuns));
    }
    bool met = true;
    for (const Run& run : runs) {
        const Outcome outcome =
            measure(server_path, QStringLiteral(MORVIKA_CLASS_LOAD_LESSON), run, seconds);
        if (!outcome.made) {
            return 2;
        }
        met &= outcome.met;
    }
    std::printf("%s\n", met ? "Every goal met." : "A goal was missed.");
    return met ? 0 : 1;
}

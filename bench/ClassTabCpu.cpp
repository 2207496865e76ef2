// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The CPU of the Class tab: the class server alone, then the instructor
// window with the same server in its Class tab and the grid showing, each
// with N scripted trainees (a child process of this program, so that their
// own work is not counted) connected over the loopback for S seconds of
// wall time. The teacher's own plant stands frozen in the window run, so
// that the difference is what the tab and its grid cost. Every trainee
// starts their pump as they join, so that every plant's values, and so its
// picture and the grid's miniature, change as it runs. A third run has one
// trainee chosen, their plant shown in the watch view beside the grid (at
// 1366 by 740 scaled down to fit).
//
//   class_tab_cpu [--trainees N] [--seconds S] [--speed X]
//
// Prints the CPU time of each run in percent of one core, and the
// differences.

#include <sys/resource.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QItemSelectionModel>
#include <QListView>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include "classroom/ClassServer.h"
#include "runner/AlarmHistory.h"
#include "tests/classroom/ClassTestClient.h"
#include "ui/ClassTab.h"
#include "ui/EventRecorder.h"
#include "ui/Form1.h"
#include "ui/InstructorModule.h"
#include "ui/InstructorWindow.h"
#include "ui/LessonSession.h"
#include "ui/PlantClock.h"

namespace {

double cpu_seconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Runs the event loop for `ms` of wall time.
void run_for(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// The trainees: joined, then reading what the server sends until killed.
int run_clients(quint16 port, const QString& code, int count) {
    std::vector<std::unique_ptr<classtest::TestClient>> clients;
    for (int i = 0; i < count; ++i) {
        clients.push_back(std::make_unique<classtest::TestClient>(port));
        if (clients.back()->join(code, QStringLiteral("Trainee %1").arg(i + 1)).isEmpty()) {
            std::fprintf(stderr, "class_tab_cpu: trainee %d could not join\n", i + 1);
            return 1;
        }
        clients.back()->send({{QStringLiteral("type"), QStringLiteral("command")},
                              {QStringLiteral("text"), QStringLiteral("open:P1")}});
    }
    QTimer drain;
    // What they are sent is read and dropped, as a page would.
    QObject::connect(&drain, &QTimer::timeout, [&clients] {
        for (auto& client : clients) {
            while (client->next_any(0)) {
            }
        }
    });
    drain.start(1000);
    return QCoreApplication::exec();
}

// The CPU of this process in percent of one core over `seconds`, with
// `count` trainees of a child process connected to `server`.
// `settled`, if given, runs once they all joined, before the measure.
double measure(classroom::ClassServer& server, int count, int seconds, const QString& program,
               const std::function<void()>& settled = {}) {
    QProcess clients;
    clients.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    clients.start(program, {QStringLiteral("--clients"), QString::number(server.port()),
                            server.code(), QString::number(count)});
    QElapsedTimer waited;
    waited.start();
    const auto connected = [&server] {
        int n = 0;
        for (const classroom::Trainee* trainee : server.trainees()) {
            n += trainee->connected() ? 1 : 0;
        }
        return n;
    };
    while (connected() < count && waited.elapsed() < 60000) {
        run_for(100);
    }
    if (connected() < count) {
        std::fprintf(stderr, "class_tab_cpu: only %d trainees joined\n", connected());
        return -1.0;
    }
    if (settled) {
        settled();
    }
    run_for(2000);  // settled
    const double before = cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    run_for(seconds * 1000);
    const double used = cpu_seconds() - before;
    const double percent = 100.0 * used / (static_cast<double>(wall.elapsed()) / 1000.0);
    clients.kill();
    clients.waitForFinished();
    return percent;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && QByteArray(argv[1]) == "--clients") {
        QCoreApplication app(argc, argv);
        return run_clients(static_cast<quint16>(QByteArray(argv[2]).toUShort()),
                           QString::fromLocal8Bit(argv[3]), QByteArray(argv[4]).toInt());
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    int trainees = 30;
    int seconds = 30;
    QString speed = QStringLiteral("\u00d71");
    const QStringList arguments = app.arguments();
    for (qsizetype i = 1; i + 1 < arguments.size(); i += 2) {
        if (arguments[i] == QStringLiteral("--trainees")) {
            trainees = arguments[i + 1].toInt();
        } else if (arguments[i] == QStringLiteral("--seconds")) {
            seconds = arguments[i + 1].toInt();
        } else if (arguments[i] == QStringLiteral("--speed")) {
            speed = QStringLiteral("\u00d7") + arguments[i + 1];
        }
    }
    const QString program = QCoreApplication::applicationFilePath();

    // The server alone.
    double alone = 0.0;
    {
        classroom::ClassOptions options;
        options.address = QHostAddress(QHostAddress::LocalHost);
        options.port = 0;
        options.code = QStringLiteral("123456");
        for (std::size_t i = 0; i < lesson::kSpeeds.size(); ++i) {
            if (QString::fromUtf8(lesson::kSpeeds[i].label) == speed) {
                options.speed_index = static_cast<int>(i);
            }
        }
        classroom::ClassServer server(options, nullptr);
        if (!server.listen()) {
            return 1;
        }
        alone = measure(server, trainees, seconds, program);
    }

    // The instructor window with the Class tab and its grid showing; then
    // with the first trainee chosen.
    double window = 0.0;
    double watching = 0.0;
    for (const bool watch : {false, true}) {
        // The folder the tab's class saves itself in, kept until the window
        // has gone (it saves the class as it closes), then removed.
        const QTemporaryDir classes;
        // Its instructor window is made here, not by F2.
        ui::Form1 form(nullptr, &ui::instructor_library);
        auto* clock = form.findChild<ui::PlantClock*>();
        clock->set_running(false);
        AlarmHistory alarm_history(clock->runner());
        ui::InstructorWindow instructor(*clock, *form.findChild<ui::EventRecorder*>(),
                                        alarm_history, *form.findChild<ui::LessonSession*>(),
                                        &form);
        form.show();
        instructor.resize(1366, 740);
        instructor.show();
        auto* tab = instructor.findChild<ui::ClassTab*>();
        tab->set_saving({.classes = classes.path()});
        instructor.findChild<QTabWidget*>(QStringLiteral("viewTabs"))->setCurrentWidget(tab);
        auto* listen = tab->findChild<QComboBox*>(QStringLiteral("classListen"));
        listen->setCurrentIndex(listen->findData(QStringLiteral("loopback")));
        auto* speeds = tab->findChild<QComboBox*>(QStringLiteral("classSpeed"));
        speeds->setCurrentIndex(speeds->findText(speed));
        tab->findChild<QSpinBox*>(QStringLiteral("classPort"))->setValue(0);
        if (!tab->start_class().isEmpty()) {
            return 1;
        }
        auto* grid = tab->findChild<QListView*>(QStringLiteral("classGrid"));
        const auto choose_first = [grid] {
            grid->selectionModel()->select(grid->model()->index(0, 0),
                                           QItemSelectionModel::ClearAndSelect);
        };
        (watch ? watching : window) =
            measure(*tab->server(), trainees, seconds, program,
                    watch ? std::function<void()>(choose_first) : std::function<void()>());
    }
    std::printf("trainees %d at %s for %d s\n", trainees, speed.toUtf8().constData(), seconds);
    std::printf("server alone:                      %6.2f %% of one core\n", alone);
    std::printf("instructor window, grid showing:   %6.2f %% of one core\n", window);
    std::printf("difference:                        %6.2f %% of one core\n", window - alone);
    std::printf("one trainee watched:               %6.2f %% of one core\n", watching);
    std::printf("difference:                        %6.2f %% of one core\n", watching - alone);
    return alone < 0.0 || window < 0.0 || watching < 0.0 ? 1 : 0;
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor window's Class tab through the real window, with the class
// server inside it and scripted trainees connecting over the loopback: the
// grid follows them, group actions reach exactly the plants chosen at one
// step (checked against the built morvika-sim), and the saved results replay
// in morvika-sim to the scores the tab saved.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "classroom/ClassServer.h"
#include "classroom/Results.h"
#include "display/qt/QtGraphics.h"
#include "lesson/PlantPace.h"
#include "model/Malfunction.h"
#include "model/Snapshot.h"
#include "model/Steg.h"
#include "runner/PlantRunner.h"
#include "tests/classroom/ClassProcess.h"
#include "tests/classroom/ClassTestClient.h"
#include "tests/ui/PlantWindow.h"
#include "ui/ClassGrid.h"
#include "ui/ClassTab.h"
#include "ui/InstructorWindow.h"
#include "ui/MalfunctionPanel.h"
#include "ui/ModelTexts.h"
#include "ui/PlantPicture.h"
#include "ui/QrImage.h"
#include "ui/SignalShutdown.h"
#include "ui/TraineeWatch.h"
#include "ui/Translations.h"

namespace {

using classtest::TestClient;
using classtest::write_lesson;

constexpr int kWaitMs = 15000;

// The instructor window opened with F2, its Class tab shown, the class
// started on the loopback at a free port with `lesson` (empty: none) at
// the speed of the combo's item `speed`.
struct ClassWindow {
    // The classes' own folders are made in here, each saved this often;
    // it outlives the window, which saves the class as it closes.
    QTemporaryDir classes;
    int save_seconds = classroom::kDefaultSaveSeconds;
    PlantWindow plant;
    ui::InstructorWindow* window = nullptr;
    ui::ClassTab* tab = nullptr;
    bool answer = true;  // to the tab's questions
    int asked = 0;
    QString question;  // the last one asked
    QStringList told;

    template <class T>
    T* part(const char* name) {
        return tab->findChild<T*>(QLatin1String(name));
    }

    // The dialogs answered as the test says: `lesson` for a lesson file,
    // `folder` for a folder, `answer` to a question; what the tab tells is
    // kept in `told`.
    ui::ClassTab::Dialogs dialogs(const QString& lesson, const QString& folder = {}) {
        return {
            .open_lesson = [lesson](QWidget*, const QString&) { return lesson; },
            .choose_folder = [folder](QWidget*) { return folder; },
            .ask =
                [this](QWidget*, const QString&, const QString& text) {
                    ++asked;
                    question = text;
                    return answer;
                },
            .choose_saved_class = [folder](QWidget*, const QString&) { return folder; },
            .tell = [this](QWidget*, const QString&, const QString& text) { told.append(text); },
        };
    }

    // Opens the instructor window on its Class tab, not started.
    bool open() {
        window = open_instructor_window(plant);
        if (window == nullptr) {
            return false;
        }
        auto* views = window->findChild<QTabWidget*>(QStringLiteral("viewTabs"));
        tab = window->findChild<ui::ClassTab*>();
        if (views == nullptr || tab == nullptr) {
            return false;
        }
        views->setCurrentWidget(tab);
        tab->set_saving({.classes = classes.path(), .seconds = save_seconds});
        return true;
    }

    bool start(const QString& lesson, const QString& speed) {
        if (!open()) {
            return false;
        }
        tab->set_dialogs(dialogs(lesson));
        auto* lessons = part<QComboBox>("classLesson");
        if (!lesson.isEmpty()) {
            // "Other file…", the last item, asks for the file.
            lessons->setCurrentIndex(lessons->count() - 1);
            emit lessons->activated(lessons->count() - 1);
        }
        auto* speeds = part<QComboBox>("classSpeed");
        speeds->setCurrentIndex(speeds->findText(speed));
        auto* listen = part<QComboBox>("classListen");
        listen->setCurrentIndex(listen->findData(QStringLiteral("loopback")));
        part<QSpinBox>("classPort")->setValue(0);
        QTest::mouseClick(part<QPushButton>("classStart"), Qt::LeftButton);
        return tab->server() != nullptr;
    }

    classroom::ClassServer& server() { return *tab->server(); }
    QListView* grid() { return part<QListView>("classGrid"); }
    const classroom::Trainee* trainee(int row) {
        return static_cast<ui::ClassGridModel*>(grid()->model())->trainee(row);
    }
    int rows() { return grid()->model()->rowCount(); }
    void select(std::initializer_list<int> chosen) {
        QItemSelectionModel* selection = grid()->selectionModel();
        selection->clearSelection();
        for (int row : chosen) {
            selection->select(grid()->model()->index(row, 0), QItemSelectionModel::Select);
        }
    }
    void click(const char* name) { QTest::mouseClick(part<QPushButton>(name), Qt::LeftButton); }
    void click_in(QWidget* in, const char* name) {
        QTest::mouseClick(in->findChild<QPushButton*>(QLatin1String(name)), Qt::LeftButton);
    }
};

std::unique_ptr<TestClient> joined(ClassWindow& c, const QString& name) {
    auto client = std::make_unique<TestClient>(c.server().port());
    return client->join(c.server().code(), name).isEmpty() ? nullptr : std::move(client);
}

// A class of Anna alone with `lessons`' lesson at x1, her results saved
// into `results` and her debrief under way. Nothing after it that does not
// run the event loop ends the debrief: a child process, it is told done
// only by the loop.
void debrief_under_way(ClassWindow& c, QTemporaryDir& lessons, QTemporaryDir& results,
                       std::unique_ptr<TestClient>& anna) {
    const QString lesson = write_lesson(lessons);
    QVERIFY(!lesson.isEmpty());
    QVERIFY(c.start(lesson, QStringLiteral("\u00d71")));
    anna = joined(c, QStringLiteral("Anna"));
    QVERIFY(anna);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 1, kWaitMs);
    c.tab->set_dialogs(c.dialogs(QString(), results.path()));
    c.click("classSaveResults");
    QCOMPARE(c.tab->debriefs_pending(), 1);
}

QStringList csv_fields(const QString& line) {
    // The test's names need no quoting: plain comma-separated fields.
    return line.split(QLatin1Char(','));
}

// The operator window's picture of a plant that got `commands`, stepped as
// the window steps it (one step at a time, each step's labels drawn) to
// `steps`: the window's own surface drawn by a plant runner, as morvika-sim
// runs the plant.
QImage window_picture(const std::vector<Command>& commands, std::uint64_t steps) {
    QtGraphics window(ui::PlantPicture::size());
    PlantRunner runner(window, {.keep_history = false, .keep_backtrack = false});
    for (VVS* k = runner.circuit().first; k != nullptr; k = k->nextkomp()) {
        k->rita();
    }
    redraw_labels(runner.circuit().first);
    std::size_t next = 0;
    while (true) {
        while (next < commands.size() && commands[next].step == runner.step()) {
            if (!runner.give(commands[next++])) {
                return {};
            }
        }
        if (runner.step() >= steps) {
            break;
        }
        lesson::advance_pace(runner, nullptr, 1, true);
    }
    return window.image().copy();
}

}  // namespace

class ClassTabTest : public QObject {
    Q_OBJECT

  private slots:
    void the_grid_follows_joins_drops_and_rejoins();
    void a_group_malfunction_reaches_exactly_those_plants_at_one_step();
    void saved_results_replay_to_their_scores();
    void the_tab_and_its_cells_speak_swedish();
    void thirty_trainees_fit_a_laptop_screen();
    void going_back_on_a_trainee_undoes_what_came_after();
    void a_lesson_gone_back_on_replays_to_its_score();
    void the_watched_plant_and_the_miniatures_are_the_window_s_picture();
    void a_class_saved_by_the_server_resumes_in_the_tab();
    void a_broken_save_is_refused_with_its_reason();
    void a_browser_trainee_beside_scripted_ones();
    void a_class_started_in_the_tab_saves_itself_as_it_goes();
    void stopping_or_closing_while_debriefs_are_written_asks_first();
    void the_watched_plant_fits_a_laptop_screen_and_opens_full_size();
    void the_window_s_controls_steer_the_watched_trainee();
    void a_signal_ends_the_program_without_asking();
};

void ClassTabTest::the_grid_follows_joins_drops_and_rejoins() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    // The installed lessons are offered by their titles, between a cold
    // plant and another file.
    auto* lessons = c.part<QComboBox>("classLesson");
    QCOMPARE(
        lessons->count(),
        2 + QDir(QStringLiteral(MORVIKA_LESSONS)).entryList({QStringLiteral("*.toml")}).size());
    QVERIFY(lessons->findText(QStringLiteral("Pump trip during a backflush")) > 0);
    QVERIFY(lessons->itemData(lessons->findText(QStringLiteral("Pump trip during a backflush")))
                .toString()
                .endsWith(QStringLiteral("/pump-trip.toml")));
    // What to give the trainees: the page's address and the code, and the
    // same address in the QR code.
    const QString url = QStringLiteral("http://127.0.0.1:%1/").arg(c.server().port());
    QVERIFY2(c.part<QLabel>("classAddresses")->text().contains(url),
             qPrintable(c.part<QLabel>("classAddresses")->text()));
    QVERIFY(c.part<QLabel>("classCode")->text().contains(c.server().code()));
    // The QR code shown is the page's address, drawn module by module:
    // the three finder patterns (a dark ring, a light ring, a dark core) in
    // the corners but the lower right, inside four light modules.
    const QImage qr = c.part<QLabel>("classQr")->pixmap().toImage();
    QCOMPARE(qr, ui::qr_image(url, 3).convertToFormat(qr.format()));
    const int modules = qr.width() / 3;
    QCOMPARE(qr.height(), qr.width());
    QVERIFY(modules >= 21 + 8);
    const auto dark = [&qr](int x, int y) { return qGray(qr.pixel(x * 3 + 1, y * 3 + 1)) < 128; };
    // Each of the 7 by 7 modules of a finder pattern at (x0, y0).
    const auto finder = [&dark](int x0, int y0) {
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const int ring = std::max(std::abs(x - 3), std::abs(y - 3));
                if (dark(x0 + x, y0 + y) != (ring != 2)) {
                    return false;
                }
            }
        }
        return true;
    };
    const int far = modules - 4 - 7;  // where a finder pattern starts at the far side
    QVERIFY(finder(4, 4) && finder(far, 4) && finder(4, far));
    QVERIFY(!finder(far, far));
    for (int i = 0; i < modules; ++i) {
        QVERIFY(!dark(i, 0) && !dark(0, i) && !dark(i, modules - 1) && !dark(modules - 1, i));
    }

    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    auto cilla = joined(c, QStringLiteral("Cilla"));
    QVERIFY(anna && bo && cilla);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 3, kWaitMs);
    const QStringList names = {QStringLiteral("Anna"), QStringLiteral("Bo"),
                               QStringLiteral("Cilla")};
    for (int row = 0; row < 3; ++row) {
        const ui::CellText cell = ui::cell_text(*c.trainee(row));
        QCOMPARE(cell.name, names[row]);
        QVERIFY(cell.connected);
        QCOMPARE(cell.speed, QStringLiteral("\u00d71"));
    }
    // A cold plant runs: its time goes on in the cell.
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(1)->runner().step() > 2, kWaitMs);
    QCOMPARE(ui::cell_text(*c.trainee(1)).state, ui::ClassGridModel::tr("running"));

    // Bo drops out: the cell says so and the plant stands still.
    const QString bo_token = c.trainee(1)->token();
    bo.reset();
    QTRY_VERIFY_WITH_TIMEOUT(!ui::cell_text(*c.trainee(1)).connected, kWaitMs);
    QCOMPARE(ui::cell_text(*c.trainee(1)).state, ui::ClassGridModel::tr("away"));
    const std::uint64_t away_at = c.trainee(1)->runner().step();
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(0)->runner().step() > away_at + 3, kWaitMs);
    QCOMPARE(c.trainee(1)->runner().step(), away_at);

    // ... and rejoins with the token, to the same cell.
    bo = std::make_unique<TestClient>(c.server().port());
    bo->send(
        {{QStringLiteral("type"), QStringLiteral("rejoin")}, {QStringLiteral("token"), bo_token}});
    QVERIFY(bo->next(QStringLiteral("joined")));
    QTRY_VERIFY_WITH_TIMEOUT(ui::cell_text(*c.trainee(1)).connected, kWaitMs);
    QCOMPARE(c.rows(), 3);
    QCOMPARE(c.trainee(1)->token(), bo_token);

    // The teacher's message reaches exactly the trainees chosen.
    c.select({0, 2});
    QCOMPARE(c.tab->selected_tokens().size(), 2);
    c.tab->findChild<QLineEdit*>(QStringLiteral("classMessage"))
        ->setText(QStringLiteral("Look at the filter"));
    c.click("classSend");
    for (TestClient* told : {anna.get(), cilla.get()}) {
        const std::optional<QJsonObject> message = told->next(QStringLiteral("teacher"));
        QVERIFY(message);
        QCOMPARE(message->value(QStringLiteral("text")).toString(),
                 QStringLiteral("Look at the filter"));
    }
    QVERIFY(!bo->next(QStringLiteral("teacher"), 500));

    // The teacher's freeze holds whatever the trainee sends; Run lifts it.
    c.select({1});
    c.click("classFreeze");
    const std::uint64_t frozen_at = c.trainee(1)->runner().step();
    bo->send({{QStringLiteral("type"), QStringLiteral("start")}});
    QVERIFY(bo->next_state(
        [](const QJsonObject& state) { return state.value(QStringLiteral("frozen")).toBool(); }));
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(0)->runner().step() > frozen_at + 3, kWaitMs);
    QCOMPARE(c.trainee(1)->runner().step(), frozen_at);
    c.click("classRun");
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(1)->runner().step() > frozen_at, kWaitMs);

    // Restart puts Anna's plant back to its start and tells her page anew.
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    QCOMPARE(c.trainee(0)->commands().size(), 1u);
    c.select({0});
    c.click("classFreeze");
    c.click("classRestart");
    QCOMPARE(c.trainee(0)->runner().step(), 0u);
    QVERIFY(c.trainee(0)->commands().empty());
    QVERIFY(anna->next(QStringLiteral("joined")));
    QVERIFY(anna->next_state([](const QJsonObject& state) {
        return state.value(QStringLiteral("step")).toInteger() == 0;
    }));

    // Removing asks first; "no" keeps everyone.
    c.select({2});
    c.answer = false;
    c.click("classRemove");
    QCOMPARE(c.asked, 1);
    QCOMPARE(c.rows(), 3);
    c.answer = true;
    c.click("classRemove");
    QCOMPARE(c.rows(), 2);
    QVERIFY(cilla->wait_closed());
    QCOMPARE(ui::cell_text(*c.trainee(1)).name, QStringLiteral("Bo"));
}

void ClassTabTest::a_group_malfunction_reaches_exactly_those_plants_at_one_step() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d750")));
    std::vector<std::unique_ptr<TestClient>> clients;
    for (const char* name : {"Anna", "Bo", "Cilla"}) {
        clients.push_back(joined(c, QString::fromLatin1(name)));
        QVERIFY(clients.back());
        // Joined at different times, the plants stand at different steps.
        const int row = static_cast<int>(clients.size()) - 1;
        QTRY_VERIFY_WITH_TIMEOUT(c.rows() > row && c.trainee(row)->runner().step() >= 100, kWaitMs);
    }
    // P1 trips at 2:00 in Anna's and Cilla's plants, not in Bo's.
    c.select({0, 2});
    auto* target = c.tab->findChild<QComboBox*>(QStringLiteral("classFaultTarget"));
    target->setCurrentText(QStringLiteral("P1"));
    auto* kind = c.tab->findChild<QComboBox*>(QStringLiteral("classFaultKind"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::trip)));
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultWhen"))->setCurrentIndex(1);
    auto* time = c.tab->findChild<QLineEdit*>(QStringLiteral("classFaultTime"));
    time->setText(QStringLiteral("2:00"));
    QVERIFY(c.trainee(0)->runner().step() < 600);
    c.click("classGiveFault");
    QCOMPARE(c.part<QLabel>("classProblem")->text(), QString());

    // Frozen all together, each past 2:00, the plants are what morvika-sim
    // makes of the same commands: the trip at step 600 exactly, or none.
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(2)->runner().step() > 700, kWaitMs);
    c.select({0, 1, 2});
    c.click("classFreeze");
    QTemporaryDir dir;
    for (int row = 0; row < 3; ++row) {
        const classroom::Trainee& trainee = *c.trainee(row);
        QVERIFY(!trainee.running());
        QCOMPARE(ui::cell_text(trainee).state, ui::ClassGridModel::tr("frozen by you"));
        const std::vector<std::string> commands =
            row == 1 ? std::vector<std::string>{} : std::vector<std::string>{"600:fail:P1:trip"};
        QCOMPARE(trainee.commands().size(), commands.size());
        if (row != 1) {
            QCOMPARE(trainee.commands().front().origin, Origin::instructor);
        }
        snapshot::PlantState state = trainee.runner().capture();
        // The class's plants carry the default alarms; the simulator's
        // plain run none: only the plant is compared.
        state.alarms.clear();
        QCOMPARE(snapshot::to_text(state),
                 sim_state(trainee.runner().step(), commands, dir.path().toStdString()));
    }
    // Frozen, they stay where they are.
    const std::uint64_t frozen_at = c.trainee(0)->runner().step();
    QTest::qWait(3 * classroom::ClassServer::kTickMs);
    QCOMPARE(c.trainee(0)->runner().step(), frozen_at);

    // A plant time that has passed for one of the group: nobody gets it.
    time->setText(QStringLiteral("0:30"));
    c.click("classGiveFault");
    QVERIFY(c.part<QLabel>("classProblem")->text().contains(QStringLiteral("Anna")));
    for (int row = 0; row < 3; ++row) {
        QCOMPARE(c.trainee(row)->commands().size(), row == 1 ? 0u : 1u);
    }

    // Now: at each plant's own present step, in the same tick.
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultWhen"))->setCurrentIndex(0);
    target->setCurrentText(QStringLiteral("V1"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::stuck)));
    c.select({1});
    c.click("classGiveFault");
    QCOMPARE(c.trainee(1)->commands().size(), 1u);
    QCOMPARE(c.trainee(1)->commands().front().step, c.trainee(1)->runner().step());
    QCOMPARE(c.trainee(0)->commands().size(), 1u);

    // One chosen: the watch shows that plant's malfunction, repairs it
    // through the runner, and saves the plant as a snapshot.
    c.select({0});
    auto* watch = c.tab->findChild<ui::TraineeWatch*>();
    QVERIFY(watch->isVisible());
    QCOMPARE(c.tab->findChild<QLabel*>(QStringLiteral("watchTitle"))->text(),
             QStringLiteral("Anna"));
    auto* list = c.tab->findChild<QTreeWidget*>(QStringLiteral("watchList"));
    const QList<QTreeWidgetItem*> faults =
        list->findItems(QStringLiteral("P1"), Qt::MatchExactly | Qt::MatchRecursive);
    QCOMPARE(faults.size(), 1);
    QCOMPARE(faults.front()->text(1), ui::fault_kind_text(FaultKind::trip));
    // A text cut short in its column can be read whole as its tooltip.
    QCOMPARE(faults.front()->toolTip(0), QStringLiteral("P1"));
    QCOMPARE(faults.front()->toolTip(1), faults.front()->text(1));
    QVERIFY(!active_faults(c.trainee(0)->runner().circuit()).empty());
    QTest::mouseClick(c.tab->findChild<QPushButton*>(QStringLiteral("watchRepairAll")),
                      Qt::LeftButton);
    QCOMPARE(c.trainee(0)->commands().size(), 2u);
    QCOMPARE(command_text(c.trainee(0)->commands().back()),
             std::to_string(c.trainee(0)->runner().step()) + ":repair:all");
    c.select({1, 2});
    c.click("classRun");
    QTRY_VERIFY_WITH_TIMEOUT(active_faults(c.trainee(0)->runner().circuit()).empty(), kWaitMs);
    QVERIFY(!active_faults(c.trainee(2)->runner().circuit()).empty());
    c.select({2});
    const QString file =
        QString::fromStdString((dir.path().toStdString())) + QStringLiteral("/cilla.morvika");
    c.click("classFreeze");
    QCOMPARE(watch->save_snapshot_to(file), QString());
    const Result<snapshot::PlantState> saved = snapshot::load_file(file.toStdString());
    QVERIFY(saved.ok());
    QCOMPARE(snapshot::to_text(*saved), snapshot::to_text(c.trainee(2)->runner().capture()));
}

void ClassTabTest::saved_results_replay_to_their_scores() {
    QTemporaryDir lessons;
    const QString lesson = write_lesson(lessons);
    QVERIFY(!lesson.isEmpty());
    ClassWindow c;
    QVERIFY(c.start(lesson, QStringLiteral("\u00d750")));
    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    QVERIFY(anna && bo);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 2, kWaitMs);
    QCOMPARE(ui::cell_text(*c.trainee(0)).state, ui::ClassGridModel::tr("reading the task"));
    // Both start the pump; the teacher trips Bo's at 0:30, and starts the
    // lesson for both at once.
    for (TestClient* client : {anna.get(), bo.get()}) {
        client->send({{QStringLiteral("type"), QStringLiteral("command")},
                      {QStringLiteral("text"), QStringLiteral("open:P1")}});
        QVERIFY(client->next(QStringLiteral("given")));
    }
    c.select({1});
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultTarget"))
        ->setCurrentText(QStringLiteral("P1"));
    auto* kind = c.tab->findChild<QComboBox*>(QStringLiteral("classFaultKind"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::trip)));
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultWhen"))->setCurrentIndex(1);
    c.tab->findChild<QLineEdit*>(QStringLiteral("classFaultTime"))->setText(QStringLiteral("0:30"));
    c.click("classGiveFault");
    c.click("classSelectAll");
    c.click("classStartLesson");
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(0)->ended() && c.trainee(1)->ended(), kWaitMs);
    QVERIFY(ui::cell_text(*c.trainee(0)).passed);
    QVERIFY(!ui::cell_text(*c.trainee(1)).passed);

    // The summary: the score's average over the class.
    auto* summary = c.tab->findChild<QTableWidget*>(QStringLiteral("classSummary"));
    c.tab->findChild<QTabWidget*>(QStringLiteral("classPages"))->setCurrentIndex(1);
    QCOMPARE(summary->rowCount(), 3);
    const double scores[2] = {c.trainee(0)->lesson_run()->result().score,
                              c.trainee(1)->lesson_run()->result().score};
    QCOMPARE(summary->item(2, 2)->text(), QLocale().toString((scores[0] + scores[1]) / 2, 'f', 1));

    QTemporaryDir results;
    c.tab->set_dialogs(c.dialogs(QString(), results.path()));
    c.click("classSaveResults");
    // The debriefs are written by child processes while the window goes on.
    QVERIFY(c.tab->debriefs_pending() > 0);
    QVERIFY(c.tab->results_note().contains(QStringLiteral("writing the debriefs")));
    QTRY_COMPARE_WITH_TIMEOUT(c.tab->debriefs_pending(), 0, classtest::kSlowWaitMs);
    QCOMPARE(c.tab->results_note(),
             ui::ClassTab::tr("Results and debriefs saved in %1")
                 .arg(QDir::toNativeSeparators(QFileInfo(results.path()).absoluteFilePath())));
    QVERIFY(QFileInfo::exists(results.filePath(QStringLiteral("class.resume"))));
    QFile csv(results.filePath(QStringLiteral("class.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList verdicts;
    for (qsizetype row = 1; row < lines.size(); ++row) {
        const QStringList fields = csv_fields(lines[row]);
        QProcess sim;
        sim.start(QStringLiteral(MORVIKA_SIM_PATH),
                  {QStringLiteral("--lesson"), lesson, QStringLiteral("--solution"),
                   results.filePath(fields[1])});
        QVERIFY(sim.waitForFinished(30000));
        const QString report = QString::fromUtf8(sim.readAllStandardOutput());
        const QRegularExpressionMatch score =
            QRegularExpression(QStringLiteral("Score: ([0-9.]+) %.*: (PASS|FAIL)")).match(report);
        QVERIFY2(score.hasMatch(), qPrintable(report + sim.readAllStandardError()));
        QCOMPARE(score.captured(1), fields[4]);
        QCOMPARE(score.captured(2), fields[5]);
        verdicts.append(fields[0] + QLatin1Char(' ') + fields[5]);
        // The trainee's debrief beside their solution, with their name.
        const QString pdf = classtest::pdf_text(
            results.filePath(QFileInfo(fields[1]).completeBaseName() + QStringLiteral(".pdf")));
        QVERIFY2(pdf.contains(fields[0]) && pdf.contains(QStringLiteral("Start the cooling")),
                 qPrintable(pdf));
    }
    QCOMPARE(verdicts, QStringList({QStringLiteral("Anna PASS"), QStringLiteral("Bo FAIL")}));

    // The README's picture of the grid, with MORVIKA_SCREENSHOTS=dir: more
    // of the class joined at x1, one of them away, one with a pump trip.
    if (const char* dir_for_pictures = std::getenv("MORVIKA_SCREENSHOTS")) {
        std::vector<std::unique_ptr<TestClient>> more;
        for (const char* name : {"Cilla", "David", "Elin", "Fatima", "Gustav", "Hanna", "Ivan",
                                 "Johanna", "Karim", "Linnea"}) {
            more.push_back(joined(c, QString::fromUtf8(name)));
            QVERIFY(more.back());
            more.back()->send({{QStringLiteral("type"), QStringLiteral("command")},
                               {QStringLiteral("text"), QStringLiteral("open:P1")}});
        }
        QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 12, kWaitMs);
        QItemSelectionModel* selection = c.grid()->selectionModel();
        selection->clearSelection();
        for (int row = 2; row < 12; ++row) {
            selection->select(c.grid()->model()->index(row, 0), QItemSelectionModel::Select);
        }
        auto* speed = c.tab->findChild<QComboBox*>(QStringLiteral("classGroupSpeed"));
        speed->setCurrentIndex(speed->findText(QStringLiteral("\u00d71")));
        emit speed->activated(speed->currentIndex());
        c.select({2, 3, 4, 5, 6, 7, 8, 9});
        c.click("classStartLesson");
        c.select({5});
        c.tab->findChild<QComboBox*>(QStringLiteral("classFaultWhen"))->setCurrentIndex(0);
        c.click("classGiveFault");
        more[8].reset();
        QTRY_VERIFY_WITH_TIMEOUT(!ui::cell_text(*c.trainee(10)).connected, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(c.trainee(5)->runner().step() > 60, kWaitMs);
        c.tab->findChild<QTabWidget*>(QStringLiteral("classPages"))->setCurrentIndex(0);
        // The grid with a group chosen, every miniature drawn as it stands;
        // then Fatima's plant, the one with the trip, watched beside the grid.
        c.select({2, 3, 4});
        c.window->resize(1366, 740);
        QTest::qWait(ui::ClassGridModel::kMiniatureMs + 400);
        QVERIFY(c.window->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                                      QStringLiteral("/class-grid.png")));
        c.select({5});
        QTest::qWait(classroom::ClassServer::kTickMs * 3);
        QVERIFY(c.window->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                                      QStringLiteral("/class-watch.png")));
        // And in a window of its own.
        c.click_in(c.tab->findChild<ui::TraineeWatch*>(QStringLiteral("traineeWatch")),
                   "watchOwnWindow");
        auto* own = c.tab->findChild<ui::TraineeWatch*>(QStringLiteral("traineeOwnWindow"));
        QVERIFY(own != nullptr);
        QTest::qWait(classroom::ClassServer::kTickMs * 3);
        QVERIFY(own->grab().save(QString::fromLocal8Bit(dir_for_pictures) +
                                 QStringLiteral("/class-own-window.png")));
    }
}

void ClassTabTest::the_tab_and_its_cells_speak_swedish() {
    const QLocale swedish(QLocale::Swedish, QLocale::Sweden);
    const QLocale before;
    QLocale::setDefault(swedish);
    const ui::Translations catalogues(swedish);
    {
        ClassWindow c;
        // Speeds are written as the language writes numbers.
        QVERIFY(c.start(QString(), QStringLiteral("\u00d70,5")));
        QVERIFY2(c.part<QLabel>("classAddresses")->text().startsWith(QStringLiteral("Eleverna")),
                 qPrintable(c.part<QLabel>("classAddresses")->text()));
        QVERIFY2(c.part<QLabel>("classFolder")->text().startsWith(QStringLiteral("Sparas var")),
                 qPrintable(c.part<QLabel>("classFolder")->text()));
        auto anna = joined(c, QStringLiteral("Anna"));
        QVERIFY(anna);
        QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 1, kWaitMs);
        const ui::CellText cell = ui::cell_text(*c.trainee(0));
        QCOMPARE(cell.state, QStringLiteral("kör"));
        QCOMPARE(cell.speed, QStringLiteral("\u00d70,5"));
        QCOMPARE(c.part<QLabel>("classSelection")->text(), QStringLiteral("0 av 1 markerade"));
        anna.reset();
        QTRY_COMPARE_WITH_TIMEOUT(ui::cell_text(*c.trainee(0)).state, QStringLiteral("borta"),
                                  kWaitMs);
    }
    QLocale::setDefault(before);
}

void ClassTabTest::thirty_trainees_fit_a_laptop_screen() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    std::vector<std::unique_ptr<TestClient>> clients;
    for (int i = 1; i <= 30; ++i) {
        clients.push_back(joined(c, QStringLiteral("Trainee %1").arg(i)));
        QVERIFY(clients.back());
    }
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 30, kWaitMs);
    // The instructor window on a 1366 by 768 screen, less the desktop's bars.
    c.window->resize(1366, 720);
    QApplication::processEvents();
    const QRect shown = c.grid()->viewport()->rect();
    int whole = 0;
    for (int row = 0; row < 30; ++row) {
        const QRect cell = c.grid()->visualRect(c.grid()->model()->index(row, 0));
        whole += shown.contains(cell) ? 1 : 0;
        // Every cell as large as the delegate asks: nothing squeezed.
        QCOMPARE(cell.size(), c.grid()->itemDelegate()->sizeHint({}, {}));
    }
    // Most of the class at a glance, the rest a scroll away (24 whole cells
    // with the fonts of the test machine).
    QVERIFY2(whole >= 20, qPrintable(QString::number(whole)));
}

void ClassTabTest::going_back_on_a_trainee_undoes_what_came_after() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d750")));
    auto anna = joined(c, QStringLiteral("Anna"));
    QVERIFY(anna);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 1, kWaitMs);
    const classroom::Trainee& trainee = *c.trainee(0);
    QTRY_VERIFY_WITH_TIMEOUT(trainee.runner().step() > 200, kWaitMs);
    // The trainee starts the pump; the teacher then fails V1 and arms a
    // pump trip for 10:00.
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    const std::uint64_t opened = trainee.commands().front().step;
    QTRY_VERIFY_WITH_TIMEOUT(trainee.runner().step() > opened + 400, kWaitMs);
    c.select({0});
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultTarget"))
        ->setCurrentText(QStringLiteral("V1"));
    auto* kind = c.tab->findChild<QComboBox*>(QStringLiteral("classFaultKind"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::stuck)));
    c.click("classGiveFault");
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultTarget"))
        ->setCurrentText(QStringLiteral("P1"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::trip)));
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultWhen"))->setCurrentIndex(1);
    c.tab->findChild<QLineEdit*>(QStringLiteral("classFaultTime"))
        ->setText(QStringLiteral("10:00"));
    c.click("classGiveFault");
    QCOMPARE(trainee.commands().size(), 3u);
    // Frozen, so that the point stays in the ring however slow the machine.
    c.click("classFreeze");

    // Back to the first point after the pump's start, before the valve's
    // malfunction: frozen there, the plant is what morvika-sim makes of the
    // pump's start alone, with the trip still armed.
    const std::uint64_t point = (opened / 150 + 1) * 150;
    auto* watch = c.tab->findChild<ui::TraineeWatch*>();
    QTRY_VERIFY_WITH_TIMEOUT(c.tab->findChild<QComboBox*>(QStringLiteral("watchBacktrack"))
                                     ->findData(QVariant::fromValue(point)) >= 0,
                             kWaitMs);
    QCOMPARE(watch->go_back_to(point), QString());
    QCOMPARE(trainee.runner().step(), point);
    QVERIFY(!trainee.running());
    QCOMPARE(ui::cell_text(trainee).state, ui::ClassGridModel::tr("frozen by you"));
    const std::string pump = std::to_string(opened) + ":open:P1";
    const std::string trip = "3000:fail:P1:trip";
    QCOMPARE(QString::fromStdString(classroom::solution_text(trainee))
                 .split(QLatin1Char('\n'))
                 .filter(QRegularExpression(QStringLiteral("^[0-9]"))),
             QStringList({QString::fromStdString(pump), QString::fromStdString(trip)}));
    snapshot::PlantState state = trainee.runner().capture();
    state.alarms.clear();
    QTemporaryDir dir;
    QCOMPARE(snapshot::to_text(state), sim_state(point, {pump, trip}, dir.path().toStdString()));
    // The page is told the plant anew, at the point's step.
    QVERIFY(anna->next_state([point](const QJsonObject& message) {
        return message.value(QStringLiteral("step")).toInteger() == static_cast<qint64>(point);
    }));
}

// A trip the teacher gave after the lesson's point at 0:30 and then went
// back on: the trainee passes, and the solution, without the trip, replays
// in morvika-sim to the same pass.
void ClassTabTest::a_lesson_gone_back_on_replays_to_its_score() {
    QTemporaryDir lessons;
    const QString lesson = write_lesson(lessons);
    QVERIFY(!lesson.isEmpty());
    ClassWindow c;
    QVERIFY(c.start(lesson, QStringLiteral("\u00d75")));
    auto anna = joined(c, QStringLiteral("Anna"));
    QVERIFY(anna);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 1, kWaitMs);
    const classroom::Trainee& trainee = *c.trainee(0);
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    c.select({0});
    c.click("classStartLesson");
    // At x5 the lesson's 1:00 is 12 s away: frozen well before it.
    QTRY_VERIFY_WITH_TIMEOUT(trainee.runner().step() > 160, kWaitMs);
    c.click("classFreeze");
    QVERIFY(trainee.runner().step() < 300);
    c.tab->findChild<QComboBox*>(QStringLiteral("classFaultTarget"))
        ->setCurrentText(QStringLiteral("P1"));
    auto* kind = c.tab->findChild<QComboBox*>(QStringLiteral("classFaultKind"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::trip)));
    c.click("classGiveFault");
    QCOMPARE(trainee.commands().size(), 2u);
    auto* watch = c.tab->findChild<ui::TraineeWatch*>();
    QCOMPARE(watch->go_back_to(150), QString());
    QCOMPARE(trainee.commands().size(), 1u);
    c.click("classRun");
    QTRY_VERIFY_WITH_TIMEOUT(trainee.ended(), 30000);
    QVERIFY(ui::cell_text(trainee).passed);

    QTemporaryDir results;
    QCOMPARE(c.tab->save_results_to(results.path()), QString());
    QFile csv(results.filePath(QStringLiteral("class.csv")));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(csv.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    const QStringList fields = csv_fields(lines[1]);
    QCOMPARE(fields[5], QStringLiteral("PASS"));
    QProcess sim;
    sim.start(QStringLiteral(MORVIKA_SIM_PATH),
              {QStringLiteral("--lesson"), lesson, QStringLiteral("--solution"),
               results.filePath(fields[1])});
    QVERIFY(sim.waitForFinished(30000));
    const QString report = QString::fromUtf8(sim.readAllStandardOutput());
    const QRegularExpressionMatch score =
        QRegularExpression(QStringLiteral("Score: ([0-9.]+) %.*: (PASS|FAIL)")).match(report);
    QVERIFY2(score.hasMatch(), qPrintable(report + sim.readAllStandardError()));
    QCOMPARE(score.captured(1), fields[4]);
    QCOMPARE(score.captured(2), QStringLiteral("PASS"));
}

// A class started in the tab has a folder of its own, the user's alone,
// shown in the tab: it saves itself there as it goes and as it stops, and
// Resume class… brings it back from there, into a folder of its own again.
void ClassTabTest::a_class_started_in_the_tab_saves_itself_as_it_goes() {
    ClassWindow c;
    c.save_seconds = 1;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    const QString folder = c.tab->class_folder();
    QCOMPARE(QFileInfo(folder).absolutePath(), QFileInfo(c.classes.path()).absoluteFilePath());
    QVERIFY2(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d$"))
                 .match(QFileInfo(folder).fileName())
                 .hasMatch(),
             qPrintable(folder));
    QCOMPARE(std::filesystem::status(folder.toStdString()).permissions(),
             std::filesystem::perms::owner_all);
    QVERIFY(c.part<QLabel>("classFolder")->isVisible());
    QVERIFY(c.part<QLabel>("classFolder")->text().contains(QDir::toNativeSeparators(folder)));

    auto anna = joined(c, QStringLiteral("Anna"));
    QVERIFY(anna);
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    // Saved as it goes, without anybody saving: Anna and her command.
    const auto saved_command = [&folder] {
        const Result<classroom::SavedClass> saved = classroom::read_saved_class(folder);
        return saved && saved->trainees.size() == 1 && saved->trainees.front().commands.size() == 1;
    };
    QTRY_VERIFY_WITH_TIMEOUT(saved_command(), kWaitMs);
    Result<classroom::SavedClass> saved = classroom::read_saved_class(folder);
    QCOMPARE(saved->code, c.server().code());
    QCOMPARE(saved->trainees.front().name, QStringLiteral("Anna"));
    QCOMPARE(command_text(saved->trainees.front().commands.front()),
             command_text(c.trainee(0)->commands().front()));

    // Stopped, it is saved as it stood at that moment.
    QTRY_VERIFY_WITH_TIMEOUT(c.trainee(0)->runner().step() > saved->trainees.front().step + 5,
                             kWaitMs);
    const std::uint64_t last_step = c.trainee(0)->runner().step();
    c.click("classStop");
    QCOMPARE(c.asked, 1);
    QVERIFY(c.tab->server() == nullptr);
    // Her page is told that the class has ended.
    QVERIFY(anna->wait_closed());
    QCOMPARE(anna->close_reason(), QStringLiteral("the class has ended"));
    saved = classroom::read_saved_class(folder);
    QVERIFY(saved);
    QCOMPARE(saved->trainees.front().step, last_step);
    QCOMPARE(c.tab->class_folder(), folder);
    QVERIFY(c.part<QLabel>("classSaved")->isVisible());
    QVERIFY(c.part<QLabel>("classSaved")->text().contains(QDir::toNativeSeparators(folder)));

    // Resumed from there: Anna is back where the class stopped, and the
    // class goes on in a new folder, the first left as it was.
    QFile before(folder + QStringLiteral("/class.resume"));
    QVERIFY(before.open(QIODevice::ReadOnly));
    const QByteArray first_save = before.readAll();
    c.tab->set_dialogs(c.dialogs(QString(), folder));
    c.click("classResume");
    QVERIFY2(c.tab->server() != nullptr, qPrintable(c.told.join(QLatin1Char('\n'))));
    QCOMPARE(c.trainee(0)->runner().step(), last_step);
    const QString second = c.tab->class_folder();
    QVERIFY(second != folder);
    QCOMPARE(QFileInfo(second).absolutePath(), QFileInfo(c.classes.path()).absoluteFilePath());
    QTRY_VERIFY_WITH_TIMEOUT(classroom::read_saved_class(second), kWaitMs);
    QCOMPARE(classroom::read_saved_class(second)->trainees.front().step, last_step);
    before.close();
    QVERIFY(before.open(QIODevice::ReadOnly));
    QCOMPARE(before.readAll(), first_save);
}

// Debriefs under way: stopping the class or closing the program's window
// asks first, saying how many; no keeps the class and its debriefs, yes
// ends them unwritten, as the tab then says, and saves the class.
void ClassTabTest::stopping_or_closing_while_debriefs_are_written_asks_first() {
    QTemporaryDir lessons;
    QTemporaryDir results;
    ClassWindow c;
    std::unique_ptr<TestClient> anna;
    debrief_under_way(c, lessons, results, anna);
    if (QTest::currentTestFailed()) {
        return;
    }
    const QString question =
        ui::ClassTab::tr(
            "The debriefs are still being written (%1 left). Stop the class now? "
            "The debriefs not yet written are lost, and every trainee's plant ends.")
            .arg(1);
    c.answer = false;
    c.click("classStop");
    QCOMPARE(c.asked, 1);
    QCOMPARE(c.question, question);
    QVERIFY(c.tab->server() != nullptr);
    QCOMPARE(c.tab->debriefs_pending(), 1);
    QVERIFY(!c.plant.form.close());
    QCOMPARE(c.asked, 2);
    QVERIFY(c.question.contains(QStringLiteral("(1 left)")));
    QVERIFY(c.plant.form.isVisible());
    QVERIFY(c.tab->server() != nullptr);

    c.answer = true;
    QVERIFY(c.plant.form.close());
    QCOMPARE(c.asked, 3);
    QVERIFY(c.tab->server() == nullptr);
    const QString note =
        ui::ClassTab::tr(
            "Results saved in %1; the debriefs not yet written (%2) are lost: "
            "the class was stopped.")
            .arg(QDir::toNativeSeparators(QFileInfo(results.path()).absoluteFilePath()))
            .arg(1);
    QCOMPARE(c.tab->results_note(), note);
    QCOMPARE(c.part<QLabel>("classNote")->text(), note);
    // Lost indeed: the results folder has the CSV, the solution and the
    // save, and no debrief, nor any part of one.
    QStringList files = QDir(results.path()).entryList(QDir::Files | QDir::Hidden);
    files.sort();
    QCOMPARE(files, QStringList({QStringLiteral("Anna.solution"), QStringLiteral("class.csv"),
                                 QStringLiteral("class.resume")}));
    const Result<classroom::SavedClass> saved = classroom::read_saved_class(c.tab->class_folder());
    QVERIFY(saved);
    QCOMPARE(saved->trainees.front().name, QStringLiteral("Anna"));
}

// On a 1366 by 768 screen the watched plant is shown whole, scaled down in
// its proportions, with the list beside it; Own window shows it full size,
// pixel for pixel, in a window that fits that screen and follows that
// trainee whatever the grid chooses, until the trainee leaves or the class
// stops.
void ClassTabTest::the_watched_plant_fits_a_laptop_screen_and_opens_full_size() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    QVERIFY(anna && bo);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 2, kWaitMs);
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    c.select({0});
    c.click("classFreeze");
    c.window->resize(1366, 740);
    QApplication::processEvents();
    auto* watch = c.tab->findChild<ui::TraineeWatch*>(QStringLiteral("traineeWatch"));
    watch->refresh();
    const QSize full = ui::PlantPicture::size();
    const auto shown_as = [](QWidget* view, const QImage& picture) {
        return view->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
               picture.scaled(view->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                   .convertToFormat(QImage::Format_RGB32);
    };

    auto* view = watch->findChild<QWidget*>(QStringLiteral("watchPlant"));
    const QRect place(view->mapTo(c.window, QPoint()), view->size());
    QVERIFY2(c.window->rect().contains(place), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                              .arg(place.x())
                                                              .arg(place.y())
                                                              .arg(place.width())
                                                              .arg(place.height())));
    QVERIFY(view->width() < full.width() && view->width() >= full.width() / 3);
    // In its proportions, to the pixel.
    QVERIFY(std::abs(view->width() * full.height() - view->height() * full.width()) <=
            full.width());
    QVERIFY(shown_as(view, watch->picture()));
    auto* list = watch->findChild<QTreeWidget*>(QStringLiteral("watchList"));
    QVERIFY(list->isVisible());
    QVERIFY(list->x() >= view->x() + view->width() && list->width() >= 200);
    QVERIFY(c.window->rect().contains(QRect(list->mapTo(c.window, QPoint()), list->size())));

    // Anna's own window: full size, and all of it on the screen.
    c.click_in(watch, "watchOwnWindow");
    const auto own_windows = [&c] {
        return c.tab->findChildren<ui::TraineeWatch*>(QStringLiteral("traineeOwnWindow"));
    };
    QCOMPARE(own_windows().size(), 1);
    QPointer<ui::TraineeWatch> own = own_windows().front();
    QVERIFY(own->isWindow() && own->isVisible());
    QVERIFY(own->windowTitle().contains(QStringLiteral("Anna")));
    QVERIFY(own->width() <= 1366 && own->height() <= 740);
    QVERIFY(!own->findChild<QPushButton*>(QStringLiteral("watchOwnWindow"))->isVisible());
    auto* own_view = own->findChild<QWidget*>(QStringLiteral("watchPlant"));
    QCOMPARE(own_view->size(), full);
    QVERIFY(own->picture() == watch->picture());
    QVERIFY(own_view->grab().toImage().convertToFormat(QImage::Format_RGB32) ==
            own->picture().convertToFormat(QImage::Format_RGB32));
    // Asked again, the same window.
    c.click_in(watch, "watchOwnWindow");
    QCOMPARE(own_windows().size(), 1);

    // Bo chosen in the grid, the window stays Anna's and follows her plant.
    const QImage frozen = own->picture().copy();
    c.select({1});
    QCOMPARE(own->findChild<QLabel*>(QStringLiteral("watchTitle"))->text(), QStringLiteral("Anna"));
    c.select({0});
    c.click("classRun");
    QTRY_VERIFY_WITH_TIMEOUT(own->picture() != frozen, kWaitMs);

    // Removed, her window goes with her; Bo's goes when the class stops.
    c.click("classRemove");
    QVERIFY(own.isNull());
    c.select({0});
    c.click_in(watch, "watchOwnWindow");
    QCOMPARE(own_windows().size(), 1);
    own = own_windows().front();
    QCOMPARE(own->findChild<QLabel*>(QStringLiteral("watchTitle"))->text(), QStringLiteral("Bo"));
    c.click("classStop");
    QVERIFY(c.tab->server() == nullptr);
    QVERIFY(own.isNull());
}

int run_class_tab_test(int argc, char** argv) {
    ClassTabTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ClassTabTest.moc"

// Anna starts her pump, Bo does not. Chosen in the grid, Anna's plant is
// shown full size, pixel for pixel the operator window's picture of a plant
// run to her step with her commands, and follows her plant as it steps;
// each cell's miniature is that picture of its own trainee, scaled down.
void ClassTabTest::the_watched_plant_and_the_miniatures_are_the_window_s_picture() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    QVERIFY(anna && bo);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 2, kWaitMs);
    const classroom::Trainee& trainee = *c.trainee(0);
    anna->send({{QStringLiteral("type"), QStringLiteral("command")},
                {QStringLiteral("text"), QStringLiteral("open:P1")}});
    QVERIFY(anna->next(QStringLiteral("given")));
    const std::uint64_t opened = trainee.commands().front().step;
    c.select({0});
    auto* watch = c.tab->findChild<ui::TraineeWatch*>();
    QVERIFY(watch->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(trainee.runner().step() > opened + 5, kWaitMs);
    const QImage early = watch->picture().copy();
    QTRY_VERIFY_WITH_TIMEOUT(trainee.runner().step() > opened + 25, kWaitMs);
    c.click("classFreeze");
    QVERIFY(!trainee.running());
    watch->refresh();
    const QImage shown = watch->picture().copy();
    const QImage expected = window_picture(trainee.commands(), trainee.runner().step());
    QCOMPARE(shown.size(), QSize(790, 571));
    QVERIFY(shown == expected);
    // It followed the plant: the pump's labels moved on since.
    QVERIFY(early != shown);

    // The miniatures: Bo's plant, frozen too, with no command.
    c.select({1});
    c.click("classFreeze");
    const auto* model = static_cast<ui::ClassGridModel*>(c.grid()->model());
    // The size the cells draw them at, on a screen of one pixel a point.
    const QSize place =
        ui::ClassCellDelegate::miniature_place(c.grid()->itemDelegate()->sizeHint({}, {}));
    const QImage bo_expected = window_picture({}, c.trainee(1)->runner().step())
                                   .scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QImage anna_expected =
        expected.scaled(place, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QVERIFY(anna_expected != bo_expected);
    // Drawn anew at most once a second: the frozen plants' pictures show
    // within a while.
    QTRY_VERIFY_WITH_TIMEOUT(model->miniature(0, place) == anna_expected, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(model->miniature(1, place) == bo_expected, kWaitMs);
    // A picture that stands still is not drawn again, however often the
    // grid paints.
    const std::uint64_t drawn = model->miniatures_drawn();
    for (int i = 0; i < 10; ++i) {
        QTest::qWait(ui::ClassGridModel::kMiniatureMs / 5);
        c.grid()->viewport()->repaint();
        model->miniature(0, place);
        model->miniature(1, place);
    }
    QCOMPARE(model->miniatures_drawn(), drawn);
}

// A class run by the built morvika-class, ended with SIGTERM (which saves
// it), is resumed in the tab: the lesson, the speed and the code come from
// the save, Anna is back at her saved step, away, until she rejoins by her
// token and finds her plant with the pump running.
void ClassTabTest::a_class_saved_by_the_server_resumes_in_the_tab() {
    QTemporaryDir lessons;
    QTemporaryDir results;
    const QString lesson = write_lesson(lessons);
    QVERIFY(!lesson.isEmpty());
    QString token;
    std::uint64_t saved_step = 0;
    {
        classtest::ClassProcess server({QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0"),
                                        QStringLiteral("--code"), QStringLiteral("424242"),
                                        QStringLiteral("--lesson"), lesson,
                                        QStringLiteral("--speed"), QStringLiteral("5"),
                                        QStringLiteral("--results"), results.path()});
        QVERIFY2(server.port != 0, qPrintable(server.error_text()));
        TestClient anna(server.port);
        token = anna.join(QStringLiteral("424242"), QStringLiteral("Anna"));
        QVERIFY(!token.isEmpty());
        anna.send({{QStringLiteral("type"), QStringLiteral("start")}});
        anna.send({{QStringLiteral("type"), QStringLiteral("command")},
                   {QStringLiteral("text"), QStringLiteral("open:P1")}});
        QVERIFY(anna.next(QStringLiteral("given")));
        const std::optional<QJsonObject> state = anna.next_state([](const QJsonObject& message) {
            return message.value(QStringLiteral("step")).toInteger() > 40;
        });
        QVERIFY(state);
        QCOMPARE(server.terminate(), 0);
        const Result<classroom::SavedClass> saved = classroom::read_saved_class(results.path());
        QVERIFY(saved);
        QCOMPARE(saved->trainees.size(), 1u);
        saved_step = saved->trainees.front().step;
    }
    ClassWindow c;
    QVERIFY(c.open());
    c.tab->set_dialogs(c.dialogs(QString(), results.path()));
    c.part<QComboBox>("classListen")
        ->setCurrentIndex(c.part<QComboBox>("classListen")->findData(QStringLiteral("loopback")));
    c.part<QSpinBox>("classPort")->setValue(0);
    c.click("classResume");
    QVERIFY2(c.tab->server() != nullptr, qPrintable(c.told.join(QLatin1Char('\n'))));
    QVERIFY(c.told.isEmpty());
    QCOMPARE(c.server().code(), QStringLiteral("424242"));
    QCOMPARE(c.part<QComboBox>("classSpeed")->currentText(), QStringLiteral("\u00d75"));
    QCOMPARE(QString::fromStdString(c.server().lesson()->path), lesson);
    QCOMPARE(c.rows(), 1);
    QCOMPARE(ui::cell_text(*c.trainee(0)).name, QStringLiteral("Anna"));
    QVERIFY(!ui::cell_text(*c.trainee(0)).connected);
    QCOMPARE(c.trainee(0)->runner().step(), saved_step);

    TestClient again(c.server().port());
    again.send(
        {{QStringLiteral("type"), QStringLiteral("rejoin")}, {QStringLiteral("token"), token}});
    QVERIFY(again.next(QStringLiteral("joined")));
    const std::optional<QJsonObject> first = again.next(QStringLiteral("state"));
    QVERIFY(first);
    QCOMPARE(first->value(QStringLiteral("step")).toInteger(), static_cast<qint64>(saved_step));
    QVERIFY(classtest::value(*first, "P1.speed") > 0.5);
    QTRY_VERIFY_WITH_TIMEOUT(ui::cell_text(*c.trainee(0)).connected, kWaitMs);
    // Her plant runs on from there.
    QVERIFY(again.next_state([saved_step](const QJsonObject& message) {
        return message.value(QStringLiteral("step")).toInteger() >
               static_cast<qint64>(saved_step) + 10;
    }));
}

// Folders without a class's save, or with a broken one, start nothing and
// tell why in a message box.
void ClassTabTest::a_broken_save_is_refused_with_its_reason() {
    QTemporaryDir empty;
    QTemporaryDir broken;
    QFile file(broken.filePath(QStringLiteral("class.resume")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(R"({"format": "morvika-class-resume", "version": 1, "trainees": 3})");
    file.close();
    ClassWindow c;
    QVERIFY(c.open());
    for (const QTemporaryDir* dir : {&empty, &broken}) {
        c.told.clear();
        c.tab->set_dialogs(c.dialogs(QString(), dir->path()));
        c.click("classResume");
        QVERIFY(c.tab->server() == nullptr);
        QCOMPARE(c.told.size(), 1);
        // The reason: what reading the save found wrong.
        const Result<classroom::SavedClass> read = classroom::read_saved_class(dir->path());
        QVERIFY(!read);
        QCOMPARE(c.told.front(), ui::ClassTab::tr("The class cannot be resumed: %1")
                                     .arg(QString::fromStdString(read.status().message())));
        QVERIFY(c.part<QPushButton>("classStart")->isVisible());
    }
}

// Cilla joins from a real browser (headless chromium on the trainee page)
// next to two scripted trainees, and starts her pump by clicking it. The
// grid has the three of them; only her plant got the command, and her
// plant, watched, is the window's picture for her commands.
void ClassTabTest::a_browser_trainee_beside_scripted_ones() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d71")));
    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    QVERIFY(anna && bo);
    // The browser leaves when its input is closed, and is ended if it does
    // not, whatever way the test leaves.
    struct Browser {
        QProcess process;
        QByteArray out;
        ~Browser() {
            process.closeWriteChannel();
            if (process.state() != QProcess::NotRunning && !process.waitForFinished(60000)) {
                process.kill();
                process.waitForFinished();
            }
        }
    } browser;
    browser.process.setProcessChannelMode(QProcess::MergedChannels);
    browser.process.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral(MORVIKA_BROWSER_TRAINEE), QString::number(c.server().port()),
         c.server().code(), QStringLiteral("Cilla")});
    QVERIFY(browser.process.waitForStarted(kWaitMs));
    [[maybe_unused]] const bool ended_or_started = QTest::qWaitFor(
        [&browser] {
            browser.out += browser.process.readAll();
            return browser.out.contains("started\n") ||
                   browser.process.state() == QProcess::NotRunning;
        },
        240000);
    browser.out += browser.process.readAll();
    if (browser.process.state() == QProcess::NotRunning && browser.process.exitCode() == 77) {
        QSKIP(browser.out.constData());
    }
    QVERIFY2(browser.out.contains("started\n"), browser.out.constData());

    QCOMPARE(c.rows(), 3);
    const classroom::Trainee& cilla = *c.trainee(2);
    QCOMPARE(ui::cell_text(cilla).name, QStringLiteral("Cilla"));
    QVERIFY(ui::cell_text(cilla).connected);
    QCOMPARE(ui::cell_text(cilla).state, ui::ClassGridModel::tr("running"));
    QCOMPARE(cilla.commands().size(), 1u);
    QCOMPARE(cilla.commands().front().action, Action::open);
    QCOMPARE(cilla.commands().front().target, std::string("P1"));
    QVERIFY(c.trainee(0)->commands().empty() && c.trainee(1)->commands().empty());
    c.select({2});
    c.click("classFreeze");
    auto* watch = c.tab->findChild<ui::TraineeWatch*>();
    watch->refresh();
    QVERIFY(watch->picture() == window_picture(cilla.commands(), cilla.runner().step()));

    browser.process.closeWriteChannel();
    QVERIFY(browser.process.waitForFinished(60000));
    QCOMPARE(browser.process.exitCode(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(!ui::cell_text(cilla).connected, kWaitMs);
}

// Anna chosen in the grid: the instructor window's own controls act on her
// plant, and say so, while Bo's plant and the teacher's own go on as they
// were. Her freeze, one step, speed, a malfunction given and one armed and
// cancelled, a backtrack and the keys all reach her plant alone, and what
// they did is her solution: morvika-sim, given it, makes her plant. The
// Trends and events tab, or Anna leaving, gives the controls back.
void ClassTabTest::the_window_s_controls_steer_the_watched_trainee() {
    ClassWindow c;
    QVERIFY(c.start(QString(), QStringLiteral("\u00d750")));
    auto anna = joined(c, QStringLiteral("Anna"));
    auto bo = joined(c, QStringLiteral("Bo"));
    QVERIFY(anna && bo);
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 2, kWaitMs);
    const classroom::Trainee& a = *c.trainee(0);
    const classroom::Trainee& b = *c.trainee(1);
    const std::uint64_t own_before = c.plant.clock->step();
    QVERIFY(c.plant.clock->running());

    c.select({0});
    auto* column = c.window->findChild<QWidget*>(QStringLiteral("traineeControls"));
    QVERIFY(column != nullptr && column->isVisible());
    QVERIFY(column->findChild<QLabel*>(QStringLiteral("steerBanner"))
                ->text()
                .contains(QStringLiteral("Anna")));
    QVERIFY(!c.window->findChild<QWidget*>(QStringLiteral("plantControls"))->isVisible());
    const auto press = [column](const char* name) {
        auto* button = column->findChild<QPushButton*>(QLatin1String(name));
        QVERIFY(button != nullptr && button->isEnabled());
        QTest::mouseClick(button, Qt::LeftButton);
    };
    // A trainee's plant is never put into a snapshot.
    QVERIFY(!column->findChild<QPushButton*>(QStringLiteral("loadButton"))->isEnabled());

    // Past a backtrack point, then frozen: Bo runs on.
    QTRY_VERIFY_WITH_TIMEOUT(a.runner().step() > 400, kWaitMs);
    press("runButton");
    QVERIFY(a.frozen());
    QCOMPARE(column->findChild<QPushButton*>(QStringLiteral("runButton"))->text(),
             QStringLiteral("Run"));
    const std::uint64_t frozen_at = a.runner().step();
    const std::uint64_t bo_at = b.runner().step();
    QTRY_VERIFY_WITH_TIMEOUT(b.runner().step() > bo_at + 50, kWaitMs);
    QCOMPARE(a.runner().step(), frozen_at);
    press("stepButton");
    QTRY_COMPARE_WITH_TIMEOUT(a.runner().step(), frozen_at + 1, kWaitMs);
    QTest::qWait(300);
    QCOMPARE(a.runner().step(), frozen_at + 1);
    QVERIFY(a.frozen());
    press("slowerButton");
    QCOMPARE(a.speed_index(), static_cast<int>(lesson::kSpeeds.size()) - 2);
    QCOMPARE(b.speed_index(), static_cast<int>(lesson::kSpeeds.size()) - 1);
    QCOMPARE(column->findChild<QLabel*>(QStringLiteral("speedLabel"))->text(),
             QStringLiteral("\u00d710"));

    // A stuck V1 now, and a pump trip armed for 20:00 and cancelled.
    auto* panel = column->findChild<ui::MalfunctionPanel*>();
    QVERIFY(panel != nullptr);
    column->findChild<QTabWidget*>(QStringLiteral("controlTabs"))->setCurrentWidget(panel);
    auto* target = panel->findChild<QComboBox*>(QStringLiteral("faultTarget"));
    auto* kind = panel->findChild<QComboBox*>(QStringLiteral("faultKind"));
    QVERIFY(target != nullptr && kind != nullptr);
    target->setCurrentText(QStringLiteral("V1"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::stuck)));
    QCOMPARE(panel->start_chosen(), QString());
    target->setCurrentText(QStringLiteral("P1"));
    kind->setCurrentIndex(kind->findData(static_cast<int>(FaultKind::trip)));
    panel->findChild<QComboBox*>(QStringLiteral("faultWhen"))->setCurrentIndex(1);
    panel->findChild<QLineEdit*>(QStringLiteral("faultTime"))->setText(QStringLiteral("20:00"));
    QCOMPARE(panel->start_chosen(), QString());
    QCOMPARE(a.commands().size(), 2u);
    QCOMPARE(a.runner().pending().size(), 1u);
    auto* armed = panel->findChild<QTreeWidget*>(QStringLiteral("armedFaults"));
    QVERIFY(armed != nullptr);
    QCOMPARE(armed->topLevelItemCount(), 1);
    armed->setCurrentItem(armed->topLevelItem(0));
    QTest::mouseClick(panel->findChild<QPushButton*>(QStringLiteral("faultCancel")),
                      Qt::LeftButton);
    QVERIFY(a.runner().pending().empty());
    QCOMPARE(a.commands().size(), 1u);
    QCOMPARE(a.commands().front().origin, Origin::instructor);
    QVERIFY(b.commands().empty());
    QVERIFY(active_faults(b.runner().circuit()).empty());
    QVERIFY(active_faults(c.plant.clock->runner().circuit()).empty());

    // F5 in the window runs her plant again, F5 freezes it.
    QTest::keyClick(c.window, Qt::Key_F5);
    QVERIFY(!a.frozen());
    QTRY_VERIFY_WITH_TIMEOUT(a.runner().step() > frozen_at + 30, kWaitMs);
    QTest::keyClick(c.window, Qt::Key_F5);
    QVERIFY(a.frozen());

    // Her plant, frozen, is what morvika-sim makes of her solution.
    QTemporaryDir dir;
    const auto solution = [&a] {
        std::vector<std::string> lines;
        for (const QString& line : QString::fromStdString(classroom::solution_text(a))
                                       .split(QLatin1Char('\n'))
                                       .filter(QRegularExpression(QStringLiteral("^[0-9]")))) {
            lines.push_back(line.toStdString());
        }
        return lines;
    };
    snapshot::PlantState state = a.runner().capture();
    state.alarms.clear();
    QCOMPARE(snapshot::to_text(state),
             sim_state(a.runner().step(), solution(), dir.path().toStdString()));

    // Back to the first point, before the malfunction: it leaves her
    // solution, and the plant is morvika-sim's without it.
    auto* points = column->findChild<QListWidget*>(QStringLiteral("backtrackList"));
    QTRY_VERIFY_WITH_TIMEOUT(points->count() >= 2, kWaitMs);
    points->setCurrentRow(points->count() - 1);
    const std::uint64_t point = a.runner().backtrack_points().front().step;
    press("backButton");
    QCOMPARE(a.runner().step(), point);
    QVERIFY(a.commands().empty());
    state = a.runner().capture();
    state.alarms.clear();
    QCOMPARE(snapshot::to_text(state), sim_state(point, {}, dir.path().toStdString()));

    // The teacher's own plant went on untouched all along.
    QVERIFY(c.plant.clock->running());
    QVERIFY(c.plant.clock->step() > own_before);
    QCOMPARE(c.plant.clock->speed_index(), lesson::kNormalSpeed);

    // The Trends and events tab gives the controls back, the Class tab
    // takes them again for the trainee still chosen.
    auto* views = c.window->findChild<QTabWidget*>(QStringLiteral("viewTabs"));
    views->setCurrentIndex(0);
    QTRY_VERIFY_WITH_TIMEOUT(
        c.window->findChild<QWidget*>(QStringLiteral("traineeControls")) == nullptr, kWaitMs);
    QVERIFY(c.window->findChild<QWidget*>(QStringLiteral("plantControls"))->isVisible());
    QTest::keyClick(c.window, Qt::Key_F5);
    QVERIFY(!c.plant.clock->running());
    QTest::keyClick(c.window, Qt::Key_F5);
    QVERIFY(c.plant.clock->running());
    views->setCurrentWidget(c.tab);
    column = c.window->findChild<QWidget*>(QStringLiteral("traineeControls"));
    QVERIFY(column != nullptr && column->isVisible());

    // Anna removed: the controls are the teacher's again.
    c.click("classRemove");
    QTRY_COMPARE_WITH_TIMEOUT(c.rows(), 1, kWaitMs);
    QTRY_VERIFY_WITH_TIMEOUT(
        c.window->findChild<QWidget*>(QStringLiteral("traineeControls")) == nullptr, kWaitMs);
    QVERIFY(c.window->findChild<QWidget*>(QStringLiteral("plantControls"))->isVisible());
}

// SIGTERM while a debrief is being written: the program ends without the
// question the close box asks, nobody being there to answer it, and the
// class is saved as it ends.
void ClassTabTest::a_signal_ends_the_program_without_asking() {
    QTemporaryDir lessons;
    QTemporaryDir results;
    ClassWindow c;
    std::unique_ptr<TestClient> anna;
    debrief_under_way(c, lessons, results, anna);
    if (QTest::currentTestFailed()) {
        return;
    }
    c.answer = false;
    {
        const ui::SignalShutdown shutdown;
        QVERIFY(std::raise(SIGTERM) == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!c.plant.form.isVisible(), kWaitMs);
    }
    QCOMPARE(c.asked, 0);
    QVERIFY(c.tab->server() == nullptr);
    QVERIFY(anna->wait_closed());
    const Result<classroom::SavedClass> saved = classroom::read_saved_class(c.tab->class_folder());
    QVERIFY(saved);
    QCOMPARE(saved->trainees.front().name, QStringLiteral("Anna"));
}

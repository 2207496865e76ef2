#include "PlantWindow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>

#include "SimSpawn.h"

bool show_active(QWidget& widget) {
    widget.show();
    widget.activateWindow();
    return QTest::qWaitForWindowActive(&widget) &&
           QTest::qWaitFor([&] { return QApplication::activeWindow() == &widget; }, 2000);
}

void choose(Morvika::Form1& form, QPoint point, const QString& item) {
    bool chosen = false;
    QTimer::singleShot(0, &form, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                      menu->actionGeometry(action).center());
                    chosen = true;
                }
            }
        }
    });
    QTest::mouseClick(&form, Qt::LeftButton, Qt::NoModifier, point);
    QVERIFY2(QTest::qWaitFor([&] { return chosen; }, 2000), qPrintable(item));
    QApplication::processEvents();
}

bool start_pump_frozen(PlantWindow& w) {
    if (!show_active(w.form)) {
        return false;
    }
    w.clock->set_running(false);
    w.clock->reset();
    choose(w.form, QPoint(465, 450), QStringLiteral("Starta"));
    return w.clock->step() == 0;
}

bool run_until(PlantWindow& w, std::uint64_t steps) {
    w.clock->set_running(true);
    const bool reached = QTest::qWaitFor([&] { return w.clock->step() >= steps; }, 30000);
    w.clock->set_running(false);
    return reached;
}

namespace {

// Why morvika-sim with `arguments` gave no output; never a CSV or a
// snapshot, so that the caller's comparison fails on it.
std::string failure_text(const std::vector<std::string>& arguments,
                         const simtest::SimResult& result) {
    std::string line = "morvika-sim";
    for (const std::string& argument : arguments) {
        line += " " + argument;
    }
    return line + " failed: " + result.describe();
}

}  // namespace

std::string sim_run(const std::vector<std::string>& arguments) {
    const simtest::SimResult result = simtest::spawn_and_wait(MORVIKA_SIM_PATH, arguments);
    return result.ok() ? result.out : failure_text(arguments, result);
}

QByteArray sim_output(const std::vector<std::string>& arguments) {
    return QByteArray::fromStdString(sim_run(arguments));
}

std::string sim_state(std::uint64_t steps, const std::vector<std::string>& commands,
                      const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "sim.morvika";
    std::vector<std::string> arguments = {"--steps", std::to_string(steps),
                                          "--every", std::to_string(steps == 0 ? 1 : steps),
                                          "--save",  file.string()};
    for (const std::string& command : commands) {
        arguments.insert(arguments.end(), {"--at", command});
    }
    const simtest::SimResult result = simtest::spawn_and_wait(MORVIKA_SIM_PATH, arguments);
    return result.ok() ? las_fil(file) : failure_text(arguments, result);
}

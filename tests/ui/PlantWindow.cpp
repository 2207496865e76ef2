#include "PlantWindow.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <cstdio>
#include <cstdlib>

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

QByteArray sim_output(const std::string& arguments) {
    const std::string line = std::string(MORVIKA_SIM_PATH) + " " + arguments;
    QByteArray out;
    if (std::FILE* pipe = ::popen(line.c_str(), "r")) {
        char block[65536];
        std::size_t got = 0;
        while ((got = std::fread(block, 1, sizeof block, pipe)) > 0) {
            out.append(block, static_cast<qsizetype>(got));
        }
        ::pclose(pipe);
    }
    return out;
}

std::string sim_state(std::uint64_t steps, const std::vector<std::string>& commands,
                      const std::filesystem::path& dir) {
    const std::filesystem::path file = dir / "sim.morvika";
    std::string arguments = "--steps " + std::to_string(steps) + " --every " +
                            std::to_string(steps == 0 ? 1 : steps) + " --save '" + file.string() +
                            "'";
    for (const std::string& command : commands) {
        arguments += " --at " + command;
    }
    if (sim_output(arguments).isEmpty()) {
        return "morvika-sim failed: " + arguments;
    }
    return las_fil(file);
}

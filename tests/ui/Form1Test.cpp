// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The operator window through its real widgets: size, chain, what the first
// paint and the ticks draw, the presses and their menus, the commands and
// the travel-time dialog reached from the menus.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <functional>
#include <iterator>

#include "display/qt/NumericUpDown.h"
#include "tests/CircuitValues.h"
#include "tests/ui/Form1TestAccess.h"
#include "tests/ui/PlantWindow.h"
#include "tests/ui/UiHelpers.h"
#include "ui/Form1.h"
#include "ui/Gtid.h"

namespace {

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);

// The window with its log in a temporary directory, and a spy on its timer
// that counts the ticks.
struct Window {
    WindowLog logg;
    ui::Form1 form{logg.sink(), &linked_instructor};
    QTimer* timer = form.findChild<QTimer*>(QStringLiteral("timer"));
    QSignalSpy tick{timer, &QTimer::timeout};
    ui::PlantClock* clock = form.findChild<ui::PlantClock*>();
    // The plant the window shows.
    Kretslopp& circuit() { return clock->runner().circuit(); }
    // The component of the last press, or null.
    const VVS* klickad_komponent() const { return ui::Form1TestAccess::klickad_komponent(form); }
};

bool show_exposed(QWidget& widget) {
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// Waits until `antal` more ticks have come.
bool wait_ticks(QSignalSpy& tick, int antal) {
    const qsizetype mal = tick.count() + antal;
    while (tick.count() < mal) {
        if (!tick.wait(2000)) {
            return false;
        }
    }
    return true;
}

// Chooses `post` in the menu of the component at `punkt`; `i_dialogen` then
// runs with the travel-time dialog that the command shows.
void through_dialog(Window& f, QPoint punkt, const QString& post,
                    const std::function<void(ui::Gtid&)>& i_dialogen) {
    bool kord = false;
    QTimer vakt;
    vakt.setInterval(10);
    QObject::connect(&vakt, &QTimer::timeout, &vakt, [&] {
        auto* dialog = qobject_cast<ui::Gtid*>(QApplication::activeModalWidget());
        if (dialog != nullptr && dialog->isVisible() && !kord) {
            kord = true;
            vakt.stop();
            i_dialogen(*dialog);
            // A check that failed inside leaves the dialog open: close it so
            // that the test goes on.
            if (dialog->isVisible()) {
                dialog->close();
            }
        }
    });
    vakt.start();
    choose(f.form, punkt, post);
    QTRY_VERIFY(kord);
    QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
}

// Queues a press of `knapp` at `punkt` on the window, as the window system
// queues one that comes while the program is busy.
void post_press(ui::Form1& form, QPoint punkt, Qt::MouseButton knapp = Qt::LeftButton) {
    QCoreApplication::postEvent(
        &form, new QMouseEvent(QEvent::MouseButtonPress, QPointF(punkt),
                               QPointF(form.mapToGlobal(punkt)), knapp, knapp, Qt::NoModifier));
}

// Queues a key press for `mottagare`.
void post_key(QObject& mottagare, Qt::Key tangent) {
    QCoreApplication::postEvent(&mottagare,
                                new QKeyEvent(QEvent::KeyPress, tangent, Qt::NoModifier));
}

NumericUpDown* field_of(ui::Gtid& dialog) {
    return dialog.findChild<NumericUpDown*>(QStringLiteral("gt_updown"));
}

QPushButton* button_of(ui::Gtid& dialog, const char* namn) {
    return dialog.findChild<QPushButton*>(QLatin1String(namn));
}

// Points on each symbol (red) and on each pipe (blue) of the schematic.
struct SymbolPoint {
    const char* vad;
    QPoint punkt;
    QColor farg;
};

const SymbolPoint kSymbols[] = {
    {"N1", {50, 445}, kRed},
    {"N2", {325, 445}, kRed},
    {"N3", {600, 445}, kRed},
    {"N4", {600, 295}, kRed},
    {"N5", {400, 195}, kRed},
    {"N6", {225, 195}, kRed},
    {"N7", {50, 195}, kRed},
    {"N8", {650, 95}, kRed},
    {"V1", {205, 445}, kRed},
    {"V2", {515, 195}, kRed},
    {"V3", {165, 195}, kRed},
    {"V4", {415, 295}, kRed},
    {"V5", {565, 95}, kRed},
    {"P1", {465, 430}, kRed},
    {"VX1", {590, 365}, kRed},
    {"F1", {310, 195}, kRed},
    {"N1-V1", {120, 450}, kBlue},
    {"V1-N2", {260, 450}, kBlue},
    {"N2-P1", {400, 450}, kBlue},
    {"P1-N3", {530, 450}, kBlue},
    {"N3-VX1", {600, 420}, kBlue},
    {"VX1-N4", {600, 330}, kBlue},
    {"N4-V2", {600, 250}, kBlue},
    {"V2-N5", {450, 200}, kBlue},
    {"N5-F1", {360, 200}, kBlue},
    {"F1-N6", {270, 200}, kBlue},
    {"N6-V3", {190, 200}, kBlue},
    {"V3-N7", {100, 200}, kBlue},
    {"V4-N4", {500, 300}, kBlue},
    {"V4-N6", {300, 300}, kBlue},
    {"V4-N6 rising", {225, 250}, kBlue},
    {"N5-V5", {400, 150}, kBlue},
    {"V5-N5", {475, 100}, kBlue},
    {"V5-N8", {600, 100}, kBlue},
};

// The top-left corner of every value label: N1 to N8, then three each for
// V1 to V5 and P1, two for F1 and one for VX1.
const QPoint kLabels[] = {
    {55, 470},  {330, 470}, {605, 470}, {605, 320}, {405, 220}, {230, 220}, {55, 220},  {655, 120},
    {165, 475}, {165, 490}, {165, 505}, {475, 225}, {475, 240}, {475, 255}, {125, 225}, {125, 240},
    {125, 255}, {375, 325}, {375, 340}, {375, 355}, {525, 125}, {525, 140}, {525, 155}, {440, 475},
    {440, 490}, {440, 505}, {300, 225}, {300, 240}, {620, 375},
};

// A component's name, or an empty text for none.
QString namn(const VVS* komp) {
    return komp == nullptr ? QString() : QString::fromStdString(komp->get_namn());
}

QRect label_box(QPoint horn) {
    return QRect(horn, QSize(20, 12));
}

// The filter's cleaning warning "Rensa", 20 pixels above its name.
const QRect kWarning(318, 148, 40, 16);

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void window_and_chain();
    void first_paint_draws_the_symbols_and_ticks_the_labels();
    void warning_blinks();
    void press_opens_the_components_menu_data();
    void press_opens_the_components_menu();
    void command_goes_to_the_component_whose_menu_opened_data();
    void command_goes_to_the_component_whose_menu_opened();
    void command_goes_to_its_menu_even_in_a_queue_of_presses_data();
    void command_goes_to_its_menu_even_in_a_queue_of_presses();
    void close_on_v1_closes_the_valve_in_eleven_ticks();
    void travel_time_changes_in_the_dialog_from_the_menus();
};

void Form1Test::window_and_chain() {
    Window f;
    QVERIFY(show_exposed(f.form));

    QCOMPARE(f.form.size(), QSize(790, 571));
    QCOMPARE(f.form.minimumSize(), QSize(790, 571));
    QCOMPARE(f.form.maximumSize(), QSize(790, 571));
    QCOMPARE(f.form.frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Morvika"));
    QVERIFY(f.timer->isActive());
    QCOMPARE(f.timer->interval(), 200);

    QStringList kedja;
    for (VVS* k = f.circuit().first; k != nullptr; k = k->nextkomp()) {
        kedja << QString::fromStdString(k->get_namn());
    }
    QCOMPARE(kedja, QStringList({"F1", "VX1", "P1", "V5", "V4", "V3", "V2", "V1", "N8", "N7", "N6",
                                 "N5", "N4", "N3", "N2", "N1"}));
    QVERIFY(f.klickad_komponent() == nullptr);
}

void Form1Test::first_paint_draws_the_symbols_and_ticks_the_labels() {
    Window f;
    f.timer->stop();
    QVERIFY(show_exposed(f.form));

    const auto symbolerna_syns = [&](const QImage& bild) {
        for (const SymbolPoint& p : kSymbols) {
            if (!has_colour(bild, QRect(p.punkt - QPoint(1, 1), QSize(3, 3)), p.farg)) {
                qWarning("missing: %s", p.vad);
                return false;
            }
        }
        return true;
    };
    const auto etiketter_som_syns = [&](const QImage& bild) {
        int n = 0;
        for (QPoint horn : kLabels) {
            n += has_colour(bild, label_box(horn), kBlack) ? 1 : 0;
        }
        return n;
    };

    QTRY_VERIFY(symbolerna_syns(on_screen(f.form)));
    QCOMPARE(etiketter_som_syns(on_screen(f.form)), 0);

    f.timer->start();
    QVERIFY(f.tick.wait());
    QTRY_COMPARE(etiketter_som_syns(on_screen(f.form)), int(std::size(kLabels)));
    QVERIFY(symbolerna_syns(on_screen(f.form)));
}

void Form1Test::warning_blinks() {
    Window f;
    QVERIFY(show_exposed(f.form));
    QVERIFY(!has_colour(painted(f.form), kWarning, kRed));

    // Fouled below half cleanliness, but not enough for a backflush.
    set_value(f.circuit(), "F1.vpos", 0.3);
    set_value(f.circuit(), "F1.autorens", 0.0);
    set_value(f.circuit(), "F1.bytt", 0.0);
    const qsizetype start = f.tick.count();
    QStringList sett;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(f.tick.wait());
        const bool rod = has_colour(painted(f.form), kWarning, kRed);
        const bool ska_vara_rod = (f.tick.count() - start) % 2 == 1;
        sett << (rod ? "red" : "gone");
        QVERIFY2(rod == ska_vara_rod, qPrintable(sett.join(' ')));
    }
    QVERIFY(value(f.circuit(), "F1.vpos") < 0.5);
}

void Form1Test::press_opens_the_components_menu_data() {
    QTest::addColumn<Qt::MouseButton>("knapp");
    QTest::addColumn<QPoint>("punkt");
    QTest::addColumn<QString>("meny");  // empty: no menu
    QTest::addColumn<QPoint>("plats");
    QTest::addColumn<QString>("vald");  // empty: selection null

    const QPoint v1(190, 450);
    const QPoint p1(465, 450);
    QTest::newRow("V1 left") << Qt::LeftButton << v1 << "VentilMeny" << QPoint(170, 390) << "V1";
    QTest::newRow("V1 right") << Qt::RightButton << v1 << "VentilMeny" << QPoint(170, 390) << "V1";
    QTest::newRow("V1 middle") << Qt::MiddleButton << v1 << "VentilMeny" << QPoint(170, 390)
                               << "V1";
    QTest::newRow("V1 inside corner")
        << Qt::LeftButton << QPoint(204, 459) << "VentilMeny" << QPoint(170, 390) << "V1";
    QTest::newRow("V4") << Qt::RightButton << QPoint(400, 300) << "VentilMeny" << QPoint(380, 240)
                        << "V4";
    QTest::newRow("P1 left") << Qt::LeftButton << p1 << "PumpMeny" << QPoint(445, 390) << "P1";
    QTest::newRow("P1 right") << Qt::RightButton << p1 << "PumpMeny" << QPoint(445, 390) << "P1";
    QTest::newRow("P1 middle") << Qt::MiddleButton << p1 << "PumpMeny" << QPoint(445, 390) << "P1";
    QTest::newRow("node N2") << Qt::LeftButton << QPoint(325, 450) << "" << QPoint() << "";
    QTest::newRow("filter F1") << Qt::LeftButton << QPoint(325, 200) << "" << QPoint() << "";
    QTest::newRow("heat exchanger VX1")
        << Qt::RightButton << QPoint(600, 375) << "" << QPoint() << "";
    QTest::newRow("empty space") << Qt::LeftButton << QPoint(700, 520) << "" << QPoint() << "";
    QTest::newRow("V1 right edge") << Qt::LeftButton << QPoint(205, 450) << "" << QPoint() << "";
    QTest::newRow("V1 top edge") << Qt::LeftButton << QPoint(190, 440) << "" << QPoint() << "";
    QTest::newRow("P1 bottom edge") << Qt::MiddleButton << QPoint(465, 470) << "" << QPoint() << "";
}

void Form1Test::press_opens_the_components_menu() {
    QFETCH(Qt::MouseButton, knapp);
    QFETCH(QPoint, punkt);
    QFETCH(QString, meny);
    QFETCH(QPoint, plats);
    QFETCH(QString, vald);

    Window f;
    QVERIFY(show_exposed(f.form));
    // A selection left from an earlier press is replaced, also by a miss.
    press_for_menu(f.form, Qt::LeftButton, QPoint(500, 200));
    QCOMPARE(namn(f.klickad_komponent()), QStringLiteral("V2"));

    const MenuShown visat = press_for_menu(f.form, knapp, punkt);
    QCOMPARE(visat.menu, meny);
    if (!meny.isEmpty()) {
        QCOMPARE(visat.at, plats);
        const QStringList poster = meny == "PumpMeny"
                                       ? QStringList({"Starta", "Stoppa", "Gtidskonst"})
                                       : QStringList({"Öppna", "Stäng", "Gtidkonst"});
        QCOMPARE(visat.items, poster);
    }
    QCOMPARE(namn(f.klickad_komponent()), vald);
    // A dismissed menu commands nothing.
    QCOMPARE(f.logg.content(), QByteArray());
}

void Form1Test::command_goes_to_the_component_whose_menu_opened_data() {
    QTest::addColumn<QPoint>("fore");  // pressed first, its menu dismissed
    QTest::addColumn<QPoint>("punkt");
    QTest::addColumn<QString>("post");
    QTest::addColumn<QByteArray>("rad");

    const QPoint v1(190, 450);
    const QPoint v5(550, 100);
    const QPoint p1(465, 450);
    QTest::newRow("Öppna V1") << p1 << v1 << "Öppna"
                              << bytes(log_line::valve("V1", log_line::kOpened));
    QTest::newRow("Stäng V1") << p1 << v1 << "Stäng"
                              << bytes(log_line::valve("V1", log_line::kClosed));
    QTest::newRow("Öppna V5") << v1 << v5 << "Öppna"
                              << bytes(log_line::valve("V5", log_line::kOpened));
    QTest::newRow("Starta P1") << v1 << p1 << "Starta"
                               << bytes(log_line::pump("P1", log_line::kStarted));
    QTest::newRow("Stoppa P1") << v5 << p1 << "Stoppa"
                               << bytes(log_line::pump("P1", log_line::kStopped));
}

void Form1Test::command_goes_to_the_component_whose_menu_opened() {
    QFETCH(QPoint, fore);
    QFETCH(QPoint, punkt);
    QFETCH(QString, post);
    QFETCH(QByteArray, rad);

    Window f;
    QVERIFY(show_exposed(f.form));
    press_for_menu(f.form, Qt::RightButton, fore);
    QVERIFY(f.klickad_komponent() != nullptr);

    qsizetype tick_i_menyn = 0;
    press_for_menu(f.form, Qt::LeftButton, punkt, [&](QMenu& meny) {
        // The plant keeps stepping while the menu is open.
        const qsizetype fore_tick = f.tick.count();
        QVERIFY(wait_ticks(f.tick, 2));
        tick_i_menyn = f.tick.count() - fore_tick;
        QVERIFY2(click_item(meny, post), qPrintable(post));
    });
    QVERIFY(tick_i_menyn >= 2);
    QTRY_COMPARE(f.logg.content(), rad);
    QCOMPARE(namn(f.klickad_komponent()), QString::fromLatin1(rad.mid(rad.indexOf(' ') + 1, 2)));
}

void Form1Test::command_goes_to_its_menu_even_in_a_queue_of_presses_data() {
    QTest::addColumn<QPoint>("fore");   // pressed first, its menu dismissed; null: none
    QTest::addColumn<int>("ner");       // Down keys in V1's menu before Return
    QTest::addColumn<QPoint>("sedan");  // the press queued after the choice
    QTest::addColumn<QByteArray>("rad");
    QTest::addColumn<double>("v1_gt");  // V1's travel-time constant afterwards

    const QPoint v3(150, 200);
    const QPoint p1(465, 450);
    QTest::newRow("Stäng, nothing selected before")
        << QPoint() << 2 << v3 << bytes(log_line::valve("V1", log_line::kClosed)) << 0.5;
    QTest::newRow("Stäng, V3 selected before")
        << v3 << 2 << v3 << bytes(log_line::valve("V1", log_line::kClosed)) << 0.5;
    QTest::newRow("Stäng, then the pump pressed")
        << v3 << 2 << p1 << bytes(log_line::valve("V1", log_line::kClosed)) << 0.5;
    QTest::newRow("Gtidkonst, V3 selected before")
        << v3 << 3 << p1 << bytes(log_line::valve_gt("0.5", "0.3")) << 0.3;
}

// While the program is busy, presses pile up and come in one batch: a
// press on V1, the choice of an item in its menu, another press. The
// command acts on V1, whose menu it was chosen from, whatever was selected
// before and whatever the next press opens.
void Form1Test::command_goes_to_its_menu_even_in_a_queue_of_presses() {
    QFETCH(QPoint, fore);
    QFETCH(int, ner);
    QFETCH(QPoint, sedan);
    QFETCH(QByteArray, rad);
    QFETCH(double, v1_gt);

    Window f;
    QVERIFY(show_exposed(f.form));
    if (!fore.isNull()) {
        press_for_menu(f.form, Qt::RightButton, fore);
        QVERIFY(f.klickad_komponent() != nullptr);
    }
    auto* meny = f.form.findChild<QMenu*>(QStringLiteral("VentilMeny"));
    QVERIFY(meny != nullptr);

    // The whole batch is queued before the first press is handled.
    bool levererat = false;
    post_press(f.form, QPoint(190, 450));
    for (int i = 0; i < ner; ++i) {
        post_key(*meny, Qt::Key_Down);
    }
    post_key(*meny, Qt::Key_Return);
    post_press(f.form, sedan);
    QMetaObject::invokeMethod(
        &f.form, [&] { levererat = true; }, Qt::QueuedConnection);

    // Once the batch is in, a menu the last press opened is dismissed, and
    // the travel-time dialog gets 0.3 and OK.
    QTimer stadare;
    stadare.setInterval(5);
    QObject::connect(&stadare, &QTimer::timeout, &stadare, [&] {
        if (!levererat) {
            return;
        }
        if (QWidget* oppen = QApplication::activePopupWidget()) {
            oppen->close();
        } else if (auto* dialog = qobject_cast<ui::Gtid*>(QApplication::activeModalWidget())) {
            QTest::keyClick(field_of(*dialog), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(field_of(*dialog), QStringLiteral("0.3"));
            QTest::mouseClick(button_of(*dialog, "OK_button"), Qt::LeftButton);
        }
    });
    stadare.start();
    QTRY_VERIFY(levererat);
    QTRY_COMPARE(f.logg.content(), rad);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr &&
                QApplication::activeModalWidget() == nullptr);
    stadare.stop();

    VVS* forst = f.circuit().first;
    QVERIFY2(component(forst, "V1")->get_gt() == v1_gt, "V1's constant");
    QVERIFY2(component(forst, "V3")->get_gt() == 0.5, "V3's constant");
    QCOMPARE(f.logg.content(), rad);
    // The last press made the last selection.
    QCOMPARE(namn(f.klickad_komponent()), sedan == QPoint(150, 200) ? "V3" : "P1");
}

void Form1Test::close_on_v1_closes_the_valve_in_eleven_ticks() {
    Window f;
    QVERIFY(show_exposed(f.form));

    press_for_menu(f.form, Qt::LeftButton, QPoint(190, 450), [&](QMenu& meny) {
        QVERIFY(wait_ticks(f.tick, 1));
        // Hold the plant still so that the ticks after the command can be
        // counted from the first.
        f.timer->stop();
        QVERIFY(click_item(meny, QStringLiteral("Stäng")));
    });
    QTRY_COMPARE(f.logg.content(), bytes(log_line::valve("V1", log_line::kClosed)));
    QCOMPARE(value(f.circuit(), "V1.set_vpos"), 0.0);
    QCOMPARE(value(f.circuit(), "V1.vpos"), 1.0);

    f.timer->start();
    for (int n = 1; n <= 11; ++n) {
        const qsizetype fore = f.tick.count();
        QVERIFY(f.tick.wait());
        QCOMPARE(f.tick.count(), fore + 1);
        const double vpos = value(f.circuit(), "V1.vpos");
        if (n < 11) {
            QVERIFY2(vpos > 0.0 && qAbs(vpos - (1.0 - 0.1 * n)) < 1e-9,
                     qPrintable(QStringLiteral("tick %1: %2").arg(n).arg(vpos, 0, 'g', 17)));
        } else {
            QVERIFY2(vpos == 0.0, qPrintable(QString::number(vpos, 'g', 17)));
        }
    }
}

void Form1Test::travel_time_changes_in_the_dialog_from_the_menus() {
    Window f;
    QVERIFY(show_exposed(f.form));
    const QPoint p1(465, 450);
    const QPoint v1(190, 450);

    through_dialog(f, p1, QStringLiteral("Gtidskonst"), [&](ui::Gtid& dialog) {
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(20, 30));
        QCOMPARE(field_of(dialog)->text(), QStringLiteral("0.5"));
        // The plant keeps stepping, and the window takes no press.
        QVERIFY(wait_ticks(f.tick, 2));
        bool meny_oppnad = false;
        QTimer::singleShot(0, &dialog, [&] {
            if (QWidget* meny = QApplication::activePopupWidget()) {
                meny_oppnad = true;
                meny->close();
            }
        });
        QTest::mouseClick(f.form.windowHandle(), Qt::LeftButton, Qt::NoModifier, v1);
        QTest::qWait(20);
        QVERIFY(!meny_oppnad);
        QCOMPARE(namn(f.klickad_komponent()), QStringLiteral("P1"));

        QTest::keyClick(field_of(dialog), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(field_of(dialog), QStringLiteral("0.3"));
        QTest::mouseClick(button_of(dialog, "OK_button"), Qt::LeftButton);
    });
    const QByteArray efter_ok = bytes(log_line::pump_gt("P1", "0.5", "0.3"));
    QCOMPARE(f.logg.content(), efter_ok);
    QVERIFY(component(f.circuit().first, "P1")->get_gt() == 0.3);

    through_dialog(f, v1, QStringLiteral("Gtidkonst"), [&](ui::Gtid& dialog) {
        QCOMPARE(field_of(dialog)->text(), QStringLiteral("0.5"));
        QTest::mouseClick(button_of(dialog, "Cancel_button"), Qt::LeftButton);
    });
    through_dialog(f, p1, QStringLiteral("Gtidskonst"), [&](ui::Gtid& dialog) {
        QCOMPARE(field_of(dialog)->text(), QStringLiteral("0.3"));
        dialog.close();
    });
    QCOMPARE(f.logg.content(), efter_ok);
    QVERIFY(component(f.circuit().first, "V1")->get_gt() == 0.5);
}

int run_form1_test(int argc, char** argv) {
    Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "Form1Test.moc"

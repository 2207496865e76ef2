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

#include "FILTER.h"
#include "Form1.h"
#include "Gtid.h"
#include "NumericUpDown.h"
#include "PUMP.h"
#include "PlantWindow.h"
#include "UiHjalp.h"
#include "VENTIL.h"

namespace {

const QColor kRod(255, 0, 0);
const QColor kBla(0, 0, 255);
const QColor kSvart(0, 0, 0);

// The window with its log in a temporary directory, and a spy on its timer
// that counts the ticks.
struct Fonster {
    FonsterLogg logg;
    Morvika::Form1 form;
    QTimer* timer = form.findChild<QTimer*>(QStringLiteral("timer"));
    QSignalSpy tick{timer, &QTimer::timeout};
};

bool visa(QWidget& widget) {
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

// Waits until `antal` more ticks have come.
bool vanta_tick(QSignalSpy& tick, int antal) {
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
void via_dialogen(Fonster& f, QPoint punkt, const QString& post,
                  const std::function<void(Morvika::Gtid&)>& i_dialogen) {
    bool kord = false;
    QTimer vakt;
    vakt.setInterval(10);
    QObject::connect(&vakt, &QTimer::timeout, &vakt, [&] {
        auto* dialog = qobject_cast<Morvika::Gtid*>(QApplication::activeModalWidget());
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
void posta_tryck(Morvika::Form1& form, QPoint punkt, Qt::MouseButton knapp = Qt::LeftButton) {
    QCoreApplication::postEvent(
        &form, new QMouseEvent(QEvent::MouseButtonPress, QPointF(punkt),
                               QPointF(form.mapToGlobal(punkt)), knapp, knapp, Qt::NoModifier));
}

// Queues a key press for `mottagare`.
void posta_tangent(QObject& mottagare, Qt::Key tangent) {
    QCoreApplication::postEvent(&mottagare,
                                new QKeyEvent(QEvent::KeyPress, tangent, Qt::NoModifier));
}

NumericUpDown* faltet(Morvika::Gtid& dialog) {
    return dialog.findChild<NumericUpDown*>(QStringLiteral("gt_updown"));
}

QPushButton* knappen(Morvika::Gtid& dialog, const char* namn) {
    return dialog.findChild<QPushButton*>(QLatin1String(namn));
}

// Points on each symbol (red) and on each pipe (blue) of the schematic.
struct Punkt {
    const char* vad;
    QPoint punkt;
    QColor farg;
};

const Punkt kSymboler[] = {
    {"N1", {50, 445}, kRod},
    {"N2", {325, 445}, kRod},
    {"N3", {600, 445}, kRod},
    {"N4", {600, 295}, kRod},
    {"N5", {400, 195}, kRod},
    {"N6", {225, 195}, kRod},
    {"N7", {50, 195}, kRod},
    {"N8", {650, 95}, kRod},
    {"V1", {205, 445}, kRod},
    {"V2", {515, 195}, kRod},
    {"V3", {165, 195}, kRod},
    {"V4", {415, 295}, kRod},
    {"V5", {565, 95}, kRod},
    {"P1", {465, 430}, kRod},
    {"VX1", {590, 365}, kRod},
    {"F1", {310, 195}, kRod},
    {"N1-V1", {120, 450}, kBla},
    {"V1-N2", {260, 450}, kBla},
    {"N2-P1", {400, 450}, kBla},
    {"P1-N3", {530, 450}, kBla},
    {"N3-VX1", {600, 420}, kBla},
    {"VX1-N4", {600, 330}, kBla},
    {"N4-V2", {600, 250}, kBla},
    {"V2-N5", {450, 200}, kBla},
    {"N5-F1", {360, 200}, kBla},
    {"F1-N6", {270, 200}, kBla},
    {"N6-V3", {190, 200}, kBla},
    {"V3-N7", {100, 200}, kBla},
    {"V4-N4", {500, 300}, kBla},
    {"V4-N6", {300, 300}, kBla},
    {"V4-N6 rising", {225, 250}, kBla},
    {"N5-V5", {400, 150}, kBla},
    {"V5-N5", {475, 100}, kBla},
    {"V5-N8", {600, 100}, kBla},
};

// The top-left corner of every value label: N1 to N8, then three each for
// V1 to V5 and P1, two for F1 and one for VX1.
const QPoint kEtiketter[] = {
    {55, 470},  {330, 470}, {605, 470}, {605, 320}, {405, 220}, {230, 220}, {55, 220},  {655, 120},
    {165, 475}, {165, 490}, {165, 505}, {475, 225}, {475, 240}, {475, 255}, {125, 225}, {125, 240},
    {125, 255}, {375, 325}, {375, 340}, {375, 355}, {525, 125}, {525, 140}, {525, 155}, {440, 475},
    {440, 490}, {440, 505}, {300, 225}, {300, 240}, {620, 375},
};

// A component's name, or an empty text for none.
QString namn(const VVS* komp) {
    return komp == nullptr ? QString() : QString::fromStdString(komp->get_namn());
}

QRect etikettruta(QPoint horn) {
    return QRect(horn, QSize(20, 12));
}

// The filter's cleaning warning "Rensa", 20 pixels above its name.
const QRect kVarning(318, 148, 40, 16);

}  // namespace

class Form1Test : public QObject {
    Q_OBJECT

  private slots:
    void fonstret_och_kedjan();
    void forsta_malningen_ritar_symbolerna_och_ticken_etiketterna();
    void varningen_blinkar();
    void tryck_oppnar_komponentens_meny_data();
    void tryck_oppnar_komponentens_meny();
    void kommandot_galler_komponenten_vars_meny_oppnades_data();
    void kommandot_galler_komponenten_vars_meny_oppnades();
    void kommandot_galler_sin_meny_aven_i_en_ko_av_tryck_data();
    void kommandot_galler_sin_meny_aven_i_en_ko_av_tryck();
    void stang_pa_v1_stanger_ventilen_pa_elva_tick();
    void tidskonstanten_andras_i_dialogen_fran_menyerna();
};

void Form1Test::fonstret_och_kedjan() {
    Fonster f;
    QVERIFY(visa(f.form));

    QCOMPARE(f.form.size(), QSize(790, 571));
    QCOMPARE(f.form.minimumSize(), QSize(790, 571));
    QCOMPARE(f.form.maximumSize(), QSize(790, 571));
    QCOMPARE(f.form.frameGeometry().topLeft(), QPoint(0, 0));
    QCOMPARE(f.form.windowTitle(), QStringLiteral("Morvika"));
    QVERIFY(f.timer->isActive());
    QCOMPARE(f.timer->interval(), 200);

    QStringList kedja;
    for (VVS* k = f.form.get_first(); k != nullptr; k = k->nextkomp()) {
        kedja << QString::fromStdString(k->get_namn());
    }
    QCOMPARE(kedja, QStringList({"F1", "VX1", "P1", "V5", "V4", "V3", "V2", "V1", "N8", "N7", "N6",
                                 "N5", "N4", "N3", "N2", "N1"}));
    QVERIFY(f.form.get_klickad_komponent() == nullptr);
}

void Form1Test::forsta_malningen_ritar_symbolerna_och_ticken_etiketterna() {
    Fonster f;
    f.timer->stop();
    QVERIFY(visa(f.form));

    const auto symbolerna_syns = [&](const QImage& bild) {
        for (const Punkt& p : kSymboler) {
            if (!har_farg(bild, QRect(p.punkt - QPoint(1, 1), QSize(3, 3)), p.farg)) {
                qWarning("missing: %s", p.vad);
                return false;
            }
        }
        return true;
    };
    const auto etiketter_som_syns = [&](const QImage& bild) {
        int n = 0;
        for (QPoint horn : kEtiketter) {
            n += har_farg(bild, etikettruta(horn), kSvart) ? 1 : 0;
        }
        return n;
    };

    QTRY_VERIFY(symbolerna_syns(pa_skarmen(f.form)));
    QCOMPARE(etiketter_som_syns(pa_skarmen(f.form)), 0);

    f.timer->start();
    QVERIFY(f.tick.wait());
    QTRY_COMPARE(etiketter_som_syns(pa_skarmen(f.form)), int(std::size(kEtiketter)));
    QVERIFY(symbolerna_syns(pa_skarmen(f.form)));
}

void Form1Test::varningen_blinkar() {
    Fonster f;
    QVERIFY(visa(f.form));
    auto* f1 = dynamic_cast<FILTER*>(f.form.get_first());
    QVERIFY(f1 != nullptr);
    QVERIFY(!har_farg(ritat(f.form), kVarning, kRod));

    // Fouled below half cleanliness, but not enough for a backflush.
    f1->satt_tillstand(0.3, false, false);
    const qsizetype start = f.tick.count();
    QStringList sett;
    for (int i = 0; i < 4; ++i) {
        QVERIFY(f.tick.wait());
        const bool rod = har_farg(ritat(f.form), kVarning, kRod);
        const bool ska_vara_rod = (f.tick.count() - start) % 2 == 1;
        sett << (rod ? "red" : "gone");
        QVERIFY2(rod == ska_vara_rod, qPrintable(sett.join(' ')));
    }
    QVERIFY(f1->get_vpos() < 0.5);
}

void Form1Test::tryck_oppnar_komponentens_meny_data() {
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

void Form1Test::tryck_oppnar_komponentens_meny() {
    QFETCH(Qt::MouseButton, knapp);
    QFETCH(QPoint, punkt);
    QFETCH(QString, meny);
    QFETCH(QPoint, plats);
    QFETCH(QString, vald);

    Fonster f;
    QVERIFY(visa(f.form));
    // A selection left from an earlier press is replaced, also by a miss.
    press_for_menu(f.form, Qt::LeftButton, QPoint(500, 200));
    QCOMPARE(namn(f.form.get_klickad_komponent()), QStringLiteral("V2"));

    const MenuShown visat = press_for_menu(f.form, knapp, punkt);
    QCOMPARE(visat.menu, meny);
    if (!meny.isEmpty()) {
        QCOMPARE(visat.at, plats);
        const QStringList poster = meny == "PumpMeny"
                                       ? QStringList({"Starta", "Stoppa", "Gtidskonst"})
                                       : QStringList({"Öppna", "Stäng", "Gtidkonst"});
        QCOMPARE(visat.items, poster);
    }
    QCOMPARE(namn(f.form.get_klickad_komponent()), vald);
    // A dismissed menu commands nothing.
    QCOMPARE(f.logg.innehall(), QByteArray());
}

void Form1Test::kommandot_galler_komponenten_vars_meny_oppnades_data() {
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

void Form1Test::kommandot_galler_komponenten_vars_meny_oppnades() {
    QFETCH(QPoint, fore);
    QFETCH(QPoint, punkt);
    QFETCH(QString, post);
    QFETCH(QByteArray, rad);

    Fonster f;
    QVERIFY(visa(f.form));
    press_for_menu(f.form, Qt::RightButton, fore);
    QVERIFY(f.form.get_klickad_komponent() != nullptr);

    qsizetype tick_i_menyn = 0;
    press_for_menu(f.form, Qt::LeftButton, punkt, [&](QMenu& meny) {
        // The plant keeps stepping while the menu is open.
        const qsizetype fore_tick = f.tick.count();
        QVERIFY(vanta_tick(f.tick, 2));
        tick_i_menyn = f.tick.count() - fore_tick;
        QVERIFY2(click_item(meny, post), qPrintable(post));
    });
    QVERIFY(tick_i_menyn >= 2);
    QTRY_COMPARE(f.logg.innehall(), rad);
    QCOMPARE(namn(f.form.get_klickad_komponent()),
             QString::fromLatin1(rad.mid(rad.indexOf(' ') + 1, 2)));
}

void Form1Test::kommandot_galler_sin_meny_aven_i_en_ko_av_tryck_data() {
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
void Form1Test::kommandot_galler_sin_meny_aven_i_en_ko_av_tryck() {
    QFETCH(QPoint, fore);
    QFETCH(int, ner);
    QFETCH(QPoint, sedan);
    QFETCH(QByteArray, rad);
    QFETCH(double, v1_gt);

    Fonster f;
    QVERIFY(visa(f.form));
    if (!fore.isNull()) {
        press_for_menu(f.form, Qt::RightButton, fore);
        QVERIFY(f.form.get_klickad_komponent() != nullptr);
    }
    auto* meny = f.form.findChild<QMenu*>(QStringLiteral("VentilMeny"));
    QVERIFY(meny != nullptr);

    // The whole batch is queued before the first press is handled.
    bool levererat = false;
    posta_tryck(f.form, QPoint(190, 450));
    for (int i = 0; i < ner; ++i) {
        posta_tangent(*meny, Qt::Key_Down);
    }
    posta_tangent(*meny, Qt::Key_Return);
    posta_tryck(f.form, sedan);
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
        } else if (auto* dialog = qobject_cast<Morvika::Gtid*>(QApplication::activeModalWidget())) {
            QTest::keyClick(faltet(*dialog), Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(faltet(*dialog), QStringLiteral("0.3"));
            QTest::mouseClick(knappen(*dialog, "OK_button"), Qt::LeftButton);
        }
    });
    stadare.start();
    QTRY_VERIFY(levererat);
    QTRY_COMPARE(f.logg.innehall(), rad);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr &&
                QApplication::activeModalWidget() == nullptr);
    stadare.stop();

    VVS* forst = f.form.get_first();
    QVERIFY2(komponent(forst, "V1")->get_gt() == v1_gt, "V1's constant");
    QVERIFY2(komponent(forst, "V3")->get_gt() == 0.5, "V3's constant");
    QCOMPARE(f.logg.innehall(), rad);
    // The last press made the last selection.
    QCOMPARE(namn(f.form.get_klickad_komponent()), sedan == QPoint(150, 200) ? "V3" : "P1");
}

void Form1Test::stang_pa_v1_stanger_ventilen_pa_elva_tick() {
    Fonster f;
    QVERIFY(visa(f.form));
    auto* v1 = dynamic_cast<VENTIL*>(komponent(f.form.get_first(), "V1"));
    QVERIFY(v1 != nullptr);

    press_for_menu(f.form, Qt::LeftButton, QPoint(190, 450), [&](QMenu& meny) {
        QVERIFY(vanta_tick(f.tick, 1));
        // Hold the plant still so that the ticks after the command can be
        // counted from the first.
        f.timer->stop();
        QVERIFY(click_item(meny, QStringLiteral("Stäng")));
    });
    QTRY_COMPARE(f.logg.innehall(), bytes(log_line::valve("V1", log_line::kClosed)));
    QCOMPARE(v1->get_set_vpos(), 0.0);
    QCOMPARE(v1->get_vpos(), 1.0);

    f.timer->start();
    for (int n = 1; n <= 11; ++n) {
        const qsizetype fore = f.tick.count();
        QVERIFY(f.tick.wait());
        QCOMPARE(f.tick.count(), fore + 1);
        const double vpos = v1->get_vpos();
        if (n < 11) {
            QVERIFY2(vpos > 0.0 && qAbs(vpos - (1.0 - 0.1 * n)) < 1e-9,
                     qPrintable(QStringLiteral("tick %1: %2").arg(n).arg(vpos, 0, 'g', 17)));
        } else {
            QVERIFY2(vpos == 0.0, qPrintable(QString::number(vpos, 'g', 17)));
        }
    }
}

void Form1Test::tidskonstanten_andras_i_dialogen_fran_menyerna() {
    Fonster f;
    QVERIFY(visa(f.form));
    const QPoint p1(465, 450);
    const QPoint v1(190, 450);

    via_dialogen(f, p1, QStringLiteral("Gtidskonst"), [&](Morvika::Gtid& dialog) {
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.frameGeometry().topLeft(), QPoint(20, 30));
        QCOMPARE(faltet(dialog)->text(), QStringLiteral("0.5"));
        // The plant keeps stepping, and the window takes no press.
        QVERIFY(vanta_tick(f.tick, 2));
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
        QCOMPARE(namn(f.form.get_klickad_komponent()), QStringLiteral("P1"));

        QTest::keyClick(faltet(dialog), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(faltet(dialog), QStringLiteral("0.3"));
        QTest::mouseClick(knappen(dialog, "OK_button"), Qt::LeftButton);
    });
    const QByteArray efter_ok = bytes(log_line::pump_gt("P1", "0.5", "0.3"));
    QCOMPARE(f.logg.innehall(), efter_ok);
    QVERIFY(komponent(f.form.get_first(), "P1")->get_gt() == 0.3);

    via_dialogen(f, v1, QStringLiteral("Gtidkonst"), [&](Morvika::Gtid& dialog) {
        QCOMPARE(faltet(dialog)->text(), QStringLiteral("0.5"));
        QTest::mouseClick(knappen(dialog, "Cancel_button"), Qt::LeftButton);
    });
    via_dialogen(f, p1, QStringLiteral("Gtidskonst"), [&](Morvika::Gtid& dialog) {
        QCOMPARE(faltet(dialog)->text(), QStringLiteral("0.3"));
        dialog.close();
    });
    QCOMPARE(f.logg.innehall(), efter_ok);
    QVERIFY(komponent(f.form.get_first(), "V1")->get_gt() == 0.5);
}

int kor_form1_test(int argc, char** argv) {
    Form1Test test;
    return QTest::qExec(&test, argc, argv);
}

#include "Form1Test.moc"

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The travel-time dialog through its real widgets, editing a valve or the
// pump of a plant run without a window: its layout and tab order, what OK
// passes for typed and stepped values, and the ways out that change
// nothing.

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include "display/qt/NumericUpDown.h"
#include "model/Command.h"
#include "model/Kretslopp.h"
#include "runner/PlantRunner.h"
#include "tests/ui/UiHelpers.h"
#include "ui/Gtid.h"

namespace {

// A plant to edit, and the log its commands write to.
struct Circuit {
    // The order of these members matters: the runner takes the canvas and the log's sink as it is
    // built, and the reference to the plant is taken from the finished runner. Destruction goes
    // the other way, so the log and the canvas outlive the runner that uses them.
    WindowLog logg;
    NullGraphics yta;
    PlantRunner runner{yta, {}, logg.sink()};
    Kretslopp& kretslopp = runner.circuit();

    // Any name but "P1" gives V1, so a mistyped name in a data row would edit the valve instead of
    // failing. The cast gives both branches one pointer type.
    VVS* find(const QString& namn) {
        return namn == "P1" ? static_cast<VVS*>(kretslopp.p1) : kretslopp.v1;
    }
};

// The dialog for `komp` of `k`, shown and active; its OK gives the plant
// the command, as the plant window's does.
struct Dialog {
    // The field starts from the component's present constant. The callback keeps a reference to
    // the circuit and the bare component pointer, so the Circuit must outlive the Dialog; the
    // tests declare it first.
    Dialog(Circuit& k, VVS* komp)
        : gtid(komp->get_gt(), [&k, komp](double gt) {
              // The command carries the runner's current step and the component's name, not its
              // pointer, so a test that reads the constant back also checks that the name reached
              // the right component.
              const Status given =
                  k.runner.give(Command{k.runner.step(), Action::set_gt, komp->get_namn(), gt, {}});
              // A failed check here returns from the callback only. The failure is recorded, but
              // the test function that pressed OK goes on.
              QVERIFY2(given.ok(), given.message().c_str());
          }) {}

    // Focus checks need an active window, so the tests stop at once when this returns false.
    bool show() {
        gtid.show();
        gtid.activateWindow();
        return QTest::qWaitForWindowActive(&gtid);
    }
    NumericUpDown* field() const {
        return gtid.findChild<NumericUpDown*>(QStringLiteral("gt_updown"));
    }
    QPushButton* button(const char* namn) const {
        return gtid.findChild<QPushButton*>(QLatin1String(namn));
    }
    // Selects the field's text and types `text` over it.
    void type_text(const QString& text) const {
        QTest::keyClick(field(), Qt::Key_A, Qt::ControlModifier);
        // Typing an empty text would send no key and leave the selected text in place; Delete is
        // what empties the field.
        if (text.isEmpty()) {
            QTest::keyClick(field(), Qt::Key_Delete);
        } else {
            QTest::keyClicks(field(), text);
        }
    }

    ui::Gtid gtid;
};

// Seventeen significant digits tell any two doubles apart, so a failure message shows
// 0.30000000000000004 where fewer digits would print 0.3.
QString exact(double v) {
    return QString::number(v, 'g', 17);
}

}  // namespace

// QtTest runs the private slots as tests, and a slot ending in _data supplies the rows for the
// slot it is named after. The test function runs afresh for each row with its own Circuit and
// Dialog, so no row sees another's edits.
class GtidTest : public QObject {
    Q_OBJECT

  private slots:
    void look_and_tab_order();
    void ok_returns_the_fields_value_data();
    void ok_returns_the_fields_value();
    void arrows_step_a_tenth_within_the_bounds_data();
    void arrows_step_a_tenth_within_the_bounds();
    void without_ok_nothing_changes_data();
    void without_ok_nothing_changes();
};

void GtidTest::look_and_tab_order() {
    Circuit k;
    Dialog d(k, k.kretslopp.v1);
    QVERIFY(d.show());

    QCOMPARE(d.gtid.windowTitle(), QStringLiteral("Ändra gångtidskonstant"));
    QCOMPARE(d.gtid.size(), QSize(176, 109));
    QCOMPARE(d.gtid.frameGeometry().topLeft(), QPoint(20, 30));
    QCOMPARE(d.button("OK_button")->geometry(), QRect(24, 72, 48, 23));
    QCOMPARE(d.button("OK_button")->text(), QStringLiteral("OK"));
    QCOMPARE(d.button("Cancel_button")->geometry(), QRect(112, 72, 48, 23));
    QCOMPARE(d.button("Cancel_button")->text(), QStringLiteral("Cancel"));
    QCOMPARE(d.field()->geometry(), QRect(50, 20, 40, 20));
    QCOMPARE(d.field()->text(), QStringLiteral("0.5"));

    // The keyboard walks OK, Cancel, the field and back to OK.
    QVERIFY(d.button("OK_button")->hasFocus());
    // Tab goes to whichever widget has the focus, not to a named one, so the walk follows the real
    // tab order.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(d.button("Cancel_button")->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(d.field()->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QVERIFY(d.button("OK_button")->hasFocus());
}

// A value appears in three forms: the double the component gets, the field's text with one
// decimal, and the log's shorter number. For 0.123456789 these are 0.123456789, "0.1" and
// "0.123457".
void GtidTest::ok_returns_the_fields_value_data() {
    QTest::addColumn<QString>("komp");
    QTest::addColumn<QString>("skrivet");  // null: the field is left untouched
    QTest::addColumn<bool>("tabb");        // leave the field with Tab before OK
    QTest::addColumn<double>("gt");
    QTest::addColumn<QString>("visat");
    QTest::addColumn<QByteArray>("rad");

    // OK on an untouched field still gives a command, so a line from 0.5 to 0.5 is expected.
    QTest::newRow("untouched") << "V1" << QString() << false << 0.5 << "0.5"
                               << bytes(log_line::valve_gt("0.5", "0.5"));
    QTest::newRow("0.75 keeps its digits")
        << "V1"
        << "0.75" << false << 0.75 << "0.8" << bytes(log_line::valve_gt("0.5", "0.75"));
    // After Tab the field reads 0.8, yet OK must pass 0.75: the shown text may not be parsed again
    // as the value.
    QTest::newRow("0.75, shown as 0.8 after Tab")
        << "V1"
        << "0.75" << true << 0.75 << "0.8" << bytes(log_line::valve_gt("0.5", "0.75"));
    QTest::newRow("many digits") << "V1"
                                 << "0.123456789" << false << 0.123456789 << "0.1"
                                 << bytes(log_line::valve_gt("0.5", "0.123457"));
    QTest::newRow("comma as separator")
        << "V1"
        << "0,3" << true << 0.3 << "0.3" << bytes(log_line::valve_gt("0.5", "0.3"));
    QTest::newRow("7 becomes 1") << "V1"
                                 << "7" << false << 1.0 << "1.0"
                                 << bytes(log_line::valve_gt("0.5", "1"));
    QTest::newRow("0.02 becomes 0.1")
        << "V1"
        << "0.02" << true << 0.1 << "0.1" << bytes(log_line::valve_gt("0.5", "0.1"));
    QTest::newRow("negative becomes 0.1")
        << "V1"
        << "-3" << false << 0.1 << "0.1" << bytes(log_line::valve_gt("0.5", "0.1"));
    QTest::newRow("abc keeps the value")
        << "V1"
        << "abc" << false << 0.5 << "0.5" << bytes(log_line::valve_gt("0.5", "0.5"));
    QTest::newRow("abc, Tab, keeps the value")
        << "V1"
        << "abc" << true << 0.5 << "0.5" << bytes(log_line::valve_gt("0.5", "0.5"));
    // The literal makes an empty string that is not null, so the field really is cleared, unlike
    // in the untouched row.
    QTest::newRow("empty keeps the value")
        << "V1"
        << "" << false << 0.5 << "0.5" << bytes(log_line::valve_gt("0.5", "0.5"));
    // Infinity counts as no number at all: clamping it as 7 is clamped would give 1, not 0.5.
    QTest::newRow("infinity keeps the value")
        << "V1"
        << "inf" << false << 0.5 << "0.5" << bytes(log_line::valve_gt("0.5", "0.5"));
    QTest::newRow("pump") << "P1"
                          << "0.3" << false << 0.3 << "0.3"
                          << bytes(log_line::pump_gt("P1", "0.5", "0.3"));
}

void GtidTest::ok_returns_the_fields_value() {
    QFETCH(QString, komp);
    QFETCH(QString, skrivet);
    QFETCH(bool, tabb);
    QFETCH(double, gt);
    QFETCH(QString, visat);
    QFETCH(QByteArray, rad);

    Circuit k;
    VVS* komponent = k.find(komp);
    Dialog d(k, komponent);
    QVERIFY(d.show());
    QCOMPARE(d.field()->text(), QStringLiteral("0.5"));
    if (!skrivet.isNull()) {
        d.type_text(skrivet);
        if (tabb) {
            QTest::keyClick(d.field(), Qt::Key_Tab);
            // Makes sure Tab really left the field, or the row would only repeat the case without
            // it.
            QVERIFY(!d.field()->hasFocus());
        }
    }
    QTest::mouseClick(d.button("OK_button"), Qt::LeftButton);

    QVERIFY(!d.gtid.isVisible());
    // Compared with == because QCOMPARE allows doubles a small difference, which would hide a
    // rounding error.
    QVERIFY2(komponent->get_gt() == gt, qPrintable(exact(komponent->get_gt())));
    QCOMPARE(d.field()->text(), visat);
    // The whole log is compared, so a second command from the same click would fail too.
    QCOMPARE(k.logg.content(), rad);
}

void GtidTest::arrows_step_a_tenth_within_the_bounds_data() {
    QTest::addColumn<int>("tangent");
    QTest::addColumn<int>("antal");
    QTest::addColumn<double>("gt");
    QTest::addColumn<QString>("visat");
    QTest::addColumn<QByteArray>("rad");

    QTest::newRow("up once") << int(Qt::Key_Up) << 1 << 0.6 << "0.6"
                             << bytes(log_line::valve_gt("0.5", "0.6"));
    // Adding 0.1 to 0.5 three times in doubles gives 0.7999999999999999, so this row fails if
    // steps merely accumulate.
    QTest::newRow("up three times")
        << int(Qt::Key_Up) << 3 << 0.8 << "0.8" << bytes(log_line::valve_gt("0.5", "0.8"));
    // Five steps reach 1.0 and the last two must change nothing; in the row with nine steps down,
    // four reach 0.1.
    QTest::newRow("up past the top")
        << int(Qt::Key_Up) << 7 << 1.0 << "1.0" << bytes(log_line::valve_gt("0.5", "1"));
    QTest::newRow("down twice") << int(Qt::Key_Down) << 2 << 0.3 << "0.3"
                                << bytes(log_line::valve_gt("0.5", "0.3"));
    QTest::newRow("down past the bottom")
        << int(Qt::Key_Down) << 9 << 0.1 << "0.1" << bytes(log_line::valve_gt("0.5", "0.1"));
}

void GtidTest::arrows_step_a_tenth_within_the_bounds() {
    QFETCH(int, tangent);
    QFETCH(int, antal);
    QFETCH(double, gt);
    QFETCH(QString, visat);
    QFETCH(QByteArray, rad);

    Circuit k;
    Dialog d(k, k.kretslopp.v1);
    QVERIFY(d.show());
    for (int i = 0; i < antal; ++i) {
        QTest::keyClick(d.field(), static_cast<Qt::Key>(tangent));
    }
    QCOMPARE(d.field()->text(), visat);
    QTest::mouseClick(d.button("OK_button"), Qt::LeftButton);

    // Each step lands on the decimal value itself: 0.5 + 3 * 0.1 is 0.8.
    QVERIFY2(k.kretslopp.v1->get_gt() == gt, qPrintable(exact(k.kretslopp.v1->get_gt())));
    QCOMPARE(k.logg.content(), rad);
}

// The flag tells whether the dialog should be gone afterwards. The two Enter rows expect it to
// stay open, even with the focus on OK.
void GtidTest::without_ok_nothing_changes_data() {
    QTest::addColumn<QString>("hur");
    QTest::addColumn<bool>("stangd");

    QTest::newRow("Cancel") << "Cancel" << true;
    QTest::newRow("close box") << "close" << true;
    QTest::newRow("Escape") << "Escape" << true;
    QTest::newRow("Enter in the field") << "Enter field" << false;
    QTest::newRow("Enter on OK") << "Enter OK" << false;
}

void GtidTest::without_ok_nothing_changes() {
    QFETCH(QString, hur);
    QFETCH(bool, stangd);

    Circuit k;
    Dialog d(k, k.kretslopp.p1);
    QVERIFY(d.show());
    // A new value is typed first, so a way out that wrongly passed it on would show in both the
    // constant and the log.
    d.type_text(QStringLiteral("0.3"));
    if (hur == "Cancel") {
        QTest::mouseClick(d.button("Cancel_button"), Qt::LeftButton);
    } else if (hur == "close") {
        d.gtid.close();
    } else if (hur == "Escape") {
        QTest::keyClick(d.field(), Qt::Key_Escape);
    } else if (hur == "Enter field") {
        QTest::keyClick(d.field(), Qt::Key_Return);
    } else {
        d.button("OK_button")->setFocus();
        QTest::keyClick(d.button("OK_button"), Qt::Key_Return);
    }
    QCOMPARE(!d.gtid.isVisible(), stangd);
    QVERIFY(k.kretslopp.p1->get_gt() == 0.5);
    // An empty log proves that no command was given at all; even one that kept 0.5 would have
    // written a line.
    QCOMPARE(k.logg.content(), QByteArray());
}

// The caller must already have a QApplication, since the tests create widgets and none is made
// here. The result is 0 when all tests pass.
int run_gtid_test(int argc, char** argv) {
    GtidTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "GtidTest.moc"

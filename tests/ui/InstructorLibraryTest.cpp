// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Loading the instructor library, and F2 when it cannot be loaded. This test
// program links the instructor code in and exports none of the core, so the
// library the build made does not fit it: a load fails as it would for a
// program built without exported symbols, with the dynamic linker's reason.

#include <QAbstractButton>
#include <QApplication>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QTest>
#include <fstream>

#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "ui/Form1.h"
#include "ui/InstructorEntry.h"
#include "ui/InstructorModule.h"
#include "ui/InstructorWindow.h"
#include "ui/Translations.h"

namespace {

// The message box shown now, if any.
QMessageBox* shown_message_box() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

}  // namespace

class InstructorLibraryTest : public QObject {
    Q_OBJECT

  private slots:
    void a_library_that_cannot_serve_gives_the_reason_data();
    void a_library_that_cannot_serve_gives_the_reason();
    void the_path_is_the_build_trees_when_not_installed();
    void f2_without_the_library_says_why_and_the_plant_goes_on_data();
    void f2_without_the_library_says_why_and_the_plant_goes_on();
    void f2_with_the_factory_opens_one_window();
};

void InstructorLibraryTest::a_library_that_cannot_serve_gives_the_reason_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no such file") << QStringLiteral("missing.so") << QStringLiteral("missing.so");
    QTest::newRow("not a library") << QStringLiteral("text.so") << QStringLiteral("text.so");
    // Loads, but has no factory.
    QTest::newRow("no factory") << QLibraryInfo::path(QLibraryInfo::LibrariesPath) +
                                       QStringLiteral("/libQt6Core.so.6")
                                << QString::fromLatin1(ui::kInstructorFactoryName);
#ifdef MORVIKA_INSTRUCTOR_LIBRARY
    // The real one, whose core symbols this program does not export.
    QTest::newRow("core not exported")
        << QStringLiteral(MORVIKA_INSTRUCTOR_LIBRARY) << QStringLiteral("undefined symbol");
#endif
}

void InstructorLibraryTest::a_library_that_cannot_serve_gives_the_reason() {
    QFETCH(QString, file);
    QFETCH(QString, reason);
    TempDir dir;
    {
        std::ofstream text(dir.path() / "text.so");
        text << "this is not a shared object\n";
    }
    const QString path = file.startsWith(QLatin1Char('/'))
                             ? file
                             : QString::fromStdString((dir.path() / file.toStdString()).string());
    const Result<ui::InstructorLibrary> loaded = ui::load_instructor_library(path);
    QVERIFY(!loaded.ok());
    const QString message = QString::fromStdString(loaded.status().message());
    QVERIFY2(message.contains(reason), qPrintable(message));
}

void InstructorLibraryTest::the_path_is_the_build_trees_when_not_installed() {
    // This test program is not installed: no ../lib/morvika beside it.
    QCOMPARE(ui::instructor_library_path(), QStringLiteral(MORVIKA_INSTRUCTOR_LIBRARY));
}

void InstructorLibraryTest::f2_without_the_library_says_why_and_the_plant_goes_on_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("opening");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates)
                             << QStringLiteral("Instructor window")
                             << QStringLiteral("The instructor window cannot be opened: ");
    QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                             << QStringLiteral("Instruktörsfönster")
                             << QStringLiteral("Instruktörsfönstret kan inte öppnas: ");
}

void InstructorLibraryTest::f2_without_the_library_says_why_and_the_plant_goes_on() {
    QFETCH(QLocale, locale);
    QFETCH(QString, title);
    QFETCH(QString, opening);
    const ui::Translations language(locale);
    // The program's own source: the library, loaded at F2.
    PlantWindow w(&ui::instructor_library);
    // Twice: a failed load is tried again at the next F2.
    for (int press = 0; press < 2; ++press) {
        QVERIFY(show_active(w.form));
        QString text;
        QString shown_title;
        // The box is modal: it is read and closed from the event loop it runs.
        QTimer watch;
        watch.setInterval(10);
        QObject::connect(&watch, &QTimer::timeout, &w.form, [&] {
            if (QMessageBox* box = shown_message_box()) {
                watch.stop();
                shown_title = box->windowTitle();
                text = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            }
        });
        watch.start();
        QTest::keyClick(&w.form, Qt::Key_F2);
        QCOMPARE(shown_title, title);
        QVERIFY2(text.startsWith(opening), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("undefined symbol")), qPrintable(text));
        QVERIFY(shown_message_box() == nullptr);
        QVERIFY(w.form.findChild<ui::InstructorWindow*>() == nullptr);
    }
    // The plant still runs.
    const std::uint64_t before = w.clock->step();
    QVERIFY(QTest::qWaitFor([&] { return w.clock->step() > before; }, 5000));
}

void InstructorLibraryTest::f2_with_the_factory_opens_one_window() {
    PlantWindow w;
    ui::InstructorWindow* first = open_instructor_window(w);
    QVERIFY(first != nullptr);
    QCOMPARE(first->parent(), &w.form);
    first->close();
    QCOMPARE(open_instructor_window(w), first);
    QCOMPARE(w.form.findChildren<ui::InstructorWindow*>().size(), 1);
}

int run_instructor_library_test(int argc, char** argv) {
    InstructorLibraryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "InstructorLibraryTest.moc"

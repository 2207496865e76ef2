// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The windows in Swedish and in English through the real widgets on the
// offscreen platform. With Swedish installed, every text of the instructor
// window (each tab), its file dialogs and message box and the trainee's
// alarm panel with an alarm in it differs from the English one, but for
// texts that read the same in both languages (value names, tags, numbers);
// with English, or a language Morvika does not have, every text is the
// English one; the plant window, its dialog and the log are the same in
// every language. The model's texts shown in the windows are all listed
// for translation.
#include <QAbstractButton>
#include <QAbstractSeries>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QValueAxis>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>

#include "base/FileRead.h"
#include "base/FileWrite.h"
#include "lesson/Lesson.h"
#include "lesson/LessonRun.h"
#include "lesson/LessonWriter.h"
#include "model/Alarm.h"
#include "model/Command.h"
#include "model/PlantValues.h"
#include "model/Snapshot.h"
#include "tests/TestFiles.h"
#include "tests/ui/PlantWindow.h"
#include "tests/ui/SteadyLabelTestAccess.h"
#include "ui/AlarmPanel.h"
#include "ui/Gtid.h"
#include "ui/InstructorWindow.h"
#include "ui/ModelTexts.h"
#include "ui/SteadyLabel.h"
#include "ui/Translations.h"

class TranslationTest : public QObject {
    Q_OBJECT

  private slots:
    void the_language_is_chosen_by_the_locale_data();
    void the_language_is_chosen_by_the_locale();
    void every_model_text_shown_is_listed_and_translated();
    void every_failure_code_has_a_swedish_form();
    void a_bad_snapshot_is_told_in_swedish_with_its_line();
    void wordings_that_read_wrongly_before_read_as_an_operator_says_them();
    void a_check_figure_is_worded_in_each_language();
    void swedish_column_headers_are_not_cut();
    void swedish_leaves_no_window_text_in_english();
    void english_and_other_languages_change_nothing();
    void the_plant_window_and_its_log_are_the_same_in_every_language();
};

namespace {

// One text a user reads: where it stands (class, object name, which text)
// and what it says.
struct ShownText {
    QString where;
    QString text;
    friend bool operator==(const ShownText&, const ShownText&) = default;
};
using Texts = std::vector<ShownText>;

// Folders' paths, which the file dialogs show, are the file system's, not
// texts of the program's; they are left out.
void add(Texts& texts, const QObject* owner, const QString& what, const QString& text) {
    if (!text.trimmed().isEmpty() && !text.startsWith(QLatin1Char('/'))) {
        texts.push_back(
            {QStringLiteral("%1#%2 %3")
                 .arg(QLatin1String(owner->metaObject()->className()), owner->objectName(), what),
             text});
    }
}

// The texts of the rows under `parent` of a view's model, and their children.
void add_rows(Texts& texts, const QObject* view, const QAbstractItemModel& model,
              const QModelIndex& parent, const QString& at) {
    for (int r = 0; r < model.rowCount(parent); ++r) {
        for (int c = 0; c < model.columnCount(parent); ++c) {
            const QModelIndex index = model.index(r, c, parent);
            const QString where = QStringLiteral("%1.%2.%3").arg(at).arg(r).arg(c);
            add(texts, view, QStringLiteral("item ") + where, index.data().toString());
            add(texts, view, QStringLiteral("item tip ") + where,
                index.data(Qt::ToolTipRole).toString());
        }
        add_rows(texts, view, model, model.index(r, 0, parent), at + QString::number(r));
    }
}

// The texts of `w` itself: title, tooltip, label, button, box and tab
// texts, table headers and rows, list and combo items, placeholders, chart
// titles and the texts of its actions.
void add_widget(Texts& texts, const QWidget* w) {
    if (w->isWindow()) {
        add(texts, w, QStringLiteral("title"), w->windowTitle());
    }
    add(texts, w, QStringLiteral("tooltip"), w->toolTip());
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        add(texts, w, QStringLiteral("text"), label->text());
    }
    if (const auto* label = qobject_cast<const ui::SteadyLabel*>(w)) {
        add(texts, w, QStringLiteral("text"), ui::SteadyLabelTestAccess::text(*label));
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        add(texts, w, QStringLiteral("text"), button->text());
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(w)) {
        add(texts, w, QStringLiteral("title"), box->title());
    }
    if (const auto* tabs = qobject_cast<const QTabWidget*>(w)) {
        for (int i = 0; i < tabs->count(); ++i) {
            add(texts, w, QStringLiteral("tab %1").arg(i), tabs->tabText(i));
            add(texts, w, QStringLiteral("tab tip %1").arg(i), tabs->tabToolTip(i));
        }
    }
    // Trees and tables, whether they keep their items or show a model of
    // their own.
    const auto* tree = qobject_cast<const QTreeView*>(w);
    const auto* table = qobject_cast<const QTableView*>(w);
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w);
        (tree != nullptr || table != nullptr) && view->model()) {
        const QAbstractItemModel& model = *view->model();
        if (tree != nullptr ? !tree->isHeaderHidden() : !table->horizontalHeader()->isHidden()) {
            for (int c = 0; c < model.columnCount(); ++c) {
                add(texts, w, QStringLiteral("header %1").arg(c),
                    model.headerData(c, Qt::Horizontal).toString());
                add(texts, w, QStringLiteral("header tip %1").arg(c),
                    model.headerData(c, Qt::Horizontal, Qt::ToolTipRole).toString());
            }
        }
        // A file dialog's rows are the folder's files, not texts of the program.
        if (qobject_cast<const QFileDialog*>(w->window()) == nullptr) {
            add_rows(texts, w, model, QModelIndex(), QString());
        }
    }
    if (const auto* list = qobject_cast<const QListWidget*>(w)) {
        for (int i = 0; i < list->count(); ++i) {
            add(texts, w, QStringLiteral("item %1").arg(i), list->item(i)->text());
        }
    }
    if (const auto* combo = qobject_cast<const QComboBox*>(w)) {
        for (int i = 0; i < combo->count(); ++i) {
            add(texts, w, QStringLiteral("item %1").arg(i), combo->itemText(i));
        }
    }
    if (const auto* line = qobject_cast<const QLineEdit*>(w)) {
        add(texts, w, QStringLiteral("placeholder"), line->placeholderText());
    }
    if (const auto* view = qobject_cast<const QChartView*>(w)) {
        add(texts, w, QStringLiteral("chart"), view->chart()->title());
        for (const QAbstractAxis* axis : view->chart()->axes()) {
            add(texts, w, QStringLiteral("axis"), axis->titleText());
        }
        for (const QAbstractSeries* series : view->chart()->series()) {
            add(texts, w, QStringLiteral("series"), series->name());
        }
    }
    for (const QAction* action : w->actions()) {
        add(texts, action, QStringLiteral("action"), action->text());
    }
}

// The texts of every visible widget of `window`, itself first.
void add_window(Texts& texts, const QWidget* window, const QString& prefix) {
    Texts own;
    add_widget(own, window);
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isVisible()) {
            add_widget(own, w);
        }
    }
    for (ShownText& t : own) {
        texts.push_back({prefix + QLatin1Char(' ') + t.where, t.text});
    }
}

// While `open` runs, reads each modal dialog that comes up with `read`,
// once, and closes it with `close`, again while it stays open; false if
// none came up.
bool with_dialogs(const std::function<void()>& open, const std::function<void(QWidget&)>& read,
                  const std::function<void(QWidget&)>& close) {
    std::vector<QPointer<QWidget>> seen;
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || !modal->isVisible()) {
            return;
        }
        if (std::find(seen.begin(), seen.end(), modal) == seen.end()) {
            seen.emplace_back(modal);
            read(*modal);
        }
        close(*modal);
    });
    poll.start();
    open();
    poll.stop();
    return !seen.empty();
}

// Texts that read the same in English and Swedish: names of values,
// targets and alarm tags, anything without a letter (times, numbers, the
// speed, key names joined by signs), spans in minutes, and a few words.
bool same_in_both(const QString& text) {
    static const QRegularExpression kSame(
        QStringLiteral("^(?:[A-Z]+[0-9]*(?:\\.[a-z_]+)?"  // V2, VX1, N3.tryck, F1.vpos
                       "|[A-Z0-9]+-[A-Z]+"                // F1-DIRTY
                       "|[^\\p{L}]*"                      // 0:00, ×1, 14:03:22, 0.5 / 0.4
                       "|[0-9]+ min"                      // the chart's span
                       "|OK|Filter|Morvika|m:ss)$"));
    return kSame.match(text).hasMatch();
}

// A state with the filter dirty enough for F1-DIRTY, which is active.
snapshot::PlantState dirty_filter(const ui::PlantClock& clock) {
    snapshot::PlantState state = clock.capture();
    state.values[find_value("F1.vpos").value()] = 0.3;
    AlarmStatus status;
    status.state = AlarmState::active;
    state.alarms.push_back({"F1-DIRTY", status});
    return state;
}

// Chooses a malfunction in the panel's controls by its data, whatever
// language its texts are in, and presses Start.
void start_fault(ui::InstructorWindow& window, const QString& target, FaultKind kind, double value,
                 int when, const QString& time) {
    auto* targets = window.findChild<QComboBox*>(QStringLiteral("faultTarget"));
    targets->setCurrentIndex(targets->findText(target));
    auto* kinds = window.findChild<QComboBox*>(QStringLiteral("faultKind"));
    kinds->setCurrentIndex(kinds->findData(static_cast<int>(kind)));
    window.findChild<QDoubleSpinBox*>(QStringLiteral("faultValue"))->setValue(value);
    window.findChild<QComboBox*>(QStringLiteral("faultWhen"))->setCurrentIndex(when);
    window.findChild<QLineEdit*>(QStringLiteral("faultTime"))->setText(time);
    QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("faultStart")), Qt::LeftButton);
}

// What the instructor window (each tab), its save dialogs, the message box
// of a bad snapshot and the alarm panel show in the language `locale`
// installs; English without a catalogue when there is none. `dir` holds the
// bad snapshot, the same for every language. Empty if a window did not
// come up as it should.
Texts instructor_texts(const std::optional<QLocale>& locale, const TempDir& dir) {
    std::optional<ui::Translations> language;
    if (locale) {
        language.emplace(*locale);
    }
    PlantWindow w;
    if (!show_active(w.form)) {
        return {};
    }
    w.clock->set_running(false);
    w.clock->restore(dirty_filter(*w.clock));
    // Past the first backtrack point, at the greatest speed.
    w.clock->set_speed_index(static_cast<int>(ui::PlantClock::kSpeeds.size()) - 1);
    if (!run_until(w, 151)) {
        return {};
    }
    QTest::keyClick(&w.form, Qt::Key_F2);
    auto* window = w.form.findChild<ui::InstructorWindow*>();
    if (window == nullptr || !QTest::qWaitForWindowExposed(window)) {
        return {};
    }
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("controlTabs"));
    tabs->setCurrentWidget(window->findChild<QWidget*>(QStringLiteral("malfunctionPanel")));
    // Active, with an instrument's shown and true values, and armed; then
    // one step, and a time the panel refuses.
    start_fault(*window, QStringLiteral("V2"), FaultKind::stuck, 0.0, 0, {});
    start_fault(*window, QStringLiteral("N3.tryck"), FaultKind::bias, 2.0, 0, {});
    start_fault(*window, QStringLiteral("P1"), FaultKind::trip, 0.0, 1, QStringLiteral("5:00"));
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("stepButton")),
                      Qt::LeftButton);
    start_fault(*window, QStringLiteral("V1"), FaultKind::stuck, 0.0, 1, QStringLiteral("soon"));

    Texts texts;
    for (int i = 0; i < tabs->count(); ++i) {
        tabs->setCurrentIndex(i);
        add_window(texts, window, QStringLiteral("tab %1:").arg(i));
    }
    // The file dialogs, each shown and cancelled.
    for (const char* button : {"saveButton", "exportCsvButton", "savePictureButton"}) {
        const bool shown = with_dialogs(
            [&] {
                QTest::mouseClick(window->findChild<QPushButton*>(QLatin1String(button)),
                                  Qt::LeftButton);
            },
            [&](QWidget& dialog) { add_window(texts, &dialog, QLatin1String(button)); },
            [](QWidget& dialog) { static_cast<QDialog&>(dialog).reject(); });
        if (!shown) {
            return {};
        }
    }
    // A bad snapshot chosen in the open dialog, and the message box it gives.
    const QString bad = QString::fromStdString((dir.path() / "bad.morvika").string());
    const bool loaded = with_dialogs(
        [&] {
            QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("loadButton")),
                              Qt::LeftButton);
        },
        [&](QWidget& dialog) { add_window(texts, &dialog, QStringLiteral("load:")); },
        [&](QWidget& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                // The name typed and Return, as a user chooses a file.
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(bad);
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                static_cast<QDialog&>(dialog).accept();
            }
        });
    if (!loaded) {
        return {};
    }
    // The trainee's panel with its alarm, opened from the plant window.
    if (!show_active(w.form)) {
        return {};
    }
    QTest::keyClick(&w.form, Qt::Key_F3);
    auto* panel = w.form.findChild<ui::AlarmPanel*>();
    if (!QTest::qWaitForWindowExposed(panel)) {
        return {};
    }
    add_window(texts, panel, QStringLiteral("alarms:"));
    return texts;
}

// The message box's text, which must be among `texts`.
bool has_text_with(const Texts& texts, const QString& part) {
    return std::any_of(texts.begin(), texts.end(),
                       [&](const ShownText& t) { return t.text.contains(part); });
}

// What the plant window and its travel-time dialog show, and the log after
// a valve is closed, in the language `locale` installs.
struct OperatorShown {
    Texts texts;
    QByteArray log;
};

OperatorShown operator_shown(const QLocale& locale) {
    const ui::Translations language(locale);
    PlantWindow w;
    OperatorShown shown;
    if (!show_active(w.form)) {
        return shown;
    }
    w.clock->set_running(false);
    add_window(shown.texts, &w.form, QStringLiteral("plant:"));
    for (const QMenu* menu : w.form.findChildren<QMenu*>()) {
        add_widget(shown.texts, menu);
    }
    ui::Gtid dialog(
        0.5, [](double) {}, &w.form);
    dialog.show();
    add_window(shown.texts, &dialog, QStringLiteral("gtid:"));
    dialog.close();
    choose(w.form, QPoint(190, 450), QStringLiteral("St\u00e4ng"));
    shown.log = w.log.content();
    return shown;
}

const QLocale kSwedish(QLocale::Swedish, QLocale::Sweden);

}  // namespace

void TranslationTest::the_language_is_chosen_by_the_locale_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("language");
    QTest::newRow("Swedish in Sweden") << kSwedish << QStringLiteral("sv");
    QTest::newRow("Swedish in Finland")
        << QLocale(QLocale::Swedish, QLocale::Finland) << QStringLiteral("sv");
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << QString();
    QTest::newRow("German, which Morvika has not") << QLocale(QLocale::German) << QString();
    QTest::newRow("C") << QLocale::c() << QString();
}

void TranslationTest::the_language_is_chosen_by_the_locale() {
    QFETCH(QLocale, locale);
    QFETCH(QString, language);
    const QString source = QStringLiteral("Acknowledged");
    {
        const ui::Translations translations(locale);
        // Swedish is the one language Morvika has besides English.
        QCOMPARE(ui::AlarmPanel::tr("Acknowledged"),
                 language.isEmpty() ? source : QStringLiteral("Kvitterat"));
        // Qt's own catalogue comes with Morvika's, where Qt has one.
        const QString qt_folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
        const bool qt_has_it =
            !language.isEmpty() && (QFile::exists(qt_folder + QStringLiteral("/qtbase_sv.qm")) ||
                                    QFile::exists(qt_folder + QStringLiteral("/qt_sv.qm")));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As") != QStringLiteral("Save As"),
                 qt_has_it);
    }
    // Gone with the object.
    QCOMPARE(ui::AlarmPanel::tr("Acknowledged"), source);
    QCOMPARE(QCoreApplication::translate("QFileDialog", "Save As"), QStringLiteral("Save As"));
}

void TranslationTest::every_model_text_shown_is_listed_and_translated() {
    const auto listed_message = [](const std::string& message) {
        const auto list = ui::listed_alarm_messages();
        return std::any_of(list.begin(), list.end(), [&](const char* m) { return message == m; });
    };
    const std::vector<AlarmDefinition> alarms = default_alarms();
    for (const AlarmDefinition& alarm : alarms) {
        QVERIFY2(listed_message(alarm.message), alarm.message.c_str());
    }
    // Nothing listed that no alarm has.
    QCOMPARE(ui::listed_alarm_messages().size(), alarms.size());

    const auto kinds = ui::listed_fault_kind_names();
    for (int k = 0; k <= static_cast<int>(FaultKind::bias); ++k) {
        const std::string name(fault_kind_name(static_cast<FaultKind>(k)));
        QVERIFY2(std::any_of(kinds.begin(), kinds.end(),
                             [&](const char* listed) { return name == listed; }),
                 name.c_str());
    }
    QCOMPARE(kinds.size(), static_cast<std::size_t>(FaultKind::bias) + 1);

    // English as the model has it; Swedish for every one.
    QCOMPARE(ui::alarm_text(alarms.front().message),
             QString::fromStdString(alarms.front().message));
    const ui::Translations swedish(kSwedish);
    for (const AlarmDefinition& alarm : alarms) {
        // Every default alarm tells the trainee its cause and what to do, in
        // Swedish too.
        for (const std::string& text : {alarm.cause, alarm.action}) {
            QVERIFY2(!text.empty(), alarm.tag.c_str());
            QVERIFY2(ui::alarm_text(text) != QString::fromStdString(text), text.c_str());
        }
        QVERIFY2(ui::alarm_text(alarm.message) != QString::fromStdString(alarm.message),
                 alarm.message.c_str());
    }
    for (int k = 0; k <= static_cast<int>(FaultKind::bias); ++k) {
        const auto kind = static_cast<FaultKind>(k);
        QVERIFY2(ui::fault_kind_text(kind) != QLatin1String(fault_kind_name(kind).data()),
                 fault_kind_name(kind).data());
    }
    // The events' wordings: the list is the runner's, each translated, and
    // a number takes the decimal comma.
    const auto listed = ui::listed_event_patterns();
    const auto patterns = event_patterns();
    QCOMPARE(std::vector<std::string>(listed.begin(), listed.end()),
             std::vector<std::string>(patterns.begin(), patterns.end()));
    for (const char* pattern : patterns) {
        const QString swedish_pattern = QCoreApplication::translate("PlantEvent", pattern);
        QVERIFY2(swedish_pattern != QLatin1String(pattern) || std::string_view(pattern) == "%1",
                 pattern);
    }
    PlantEvent leak{.kind = EventKind::malfunction,
                    .step = 5,
                    .target = "V2",
                    .command = Command{5, Action::fail, "V2", 0.25, FaultKind::leak}};
    // Numbers follow the user's locale, Swedish in a Swedish session.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Swedish, QLocale::Sweden));
    const QString told = ui::entry_text(leak);
    QLocale::setDefault(before);
    QCOMPARE(told,
             QStringLiteral("Felfunktion: V2 %1 0,25").arg(ui::fault_kind_text(FaultKind::leak)));
    // An alarm of a lesson's own keeps its words.
    QCOMPARE(ui::alarm_text("Kylningen sviktar \u2013 kolla V3"),
             QStringLiteral("Kylningen sviktar \u2013 kolla V3"));
}

// The windows list every failure code of the model for translation, each
// with its Swedish form, and the system's words for the common error
// numbers as the C library words them, each in Swedish too.
void TranslationTest::every_failure_code_has_a_swedish_form() {
    std::vector<std::pair<std::string, std::string>> model;
    for (const auto codes :
         {snapshot::problem_codes(), fault_problem_codes(), command_problem_codes(),
          read_problem_codes(), write_problem_codes()}) {
        for (const ProblemCode* code : codes) {
            model.emplace_back(code->context, code->pattern);
        }
    }
    model.emplace_back(kSystemProblem.context, kSystemProblem.pattern);
    for (const ProblemCode* code : lesson::problem_codes()) {
        model.emplace_back(code->context, code->pattern);
    }
    model.emplace_back(lesson::kNothingToSave.context, lesson::kNothingToSave.pattern);
    std::vector<std::pair<std::string, std::string>> listed;
    for (const ProblemCode& code : ui::listed_problem_patterns()) {
        listed.emplace_back(code.context, code.pattern);
    }
    QCOMPARE(listed, model);

    const ui::Translations swedish(kSwedish);
    QStringList untranslated;
    for (const auto& [context, pattern] : model) {
        // A pattern without words ("%1", "%1: %2") reads the same.
        static const QRegularExpression kWords(QStringLiteral("[a-z]"));
        if (QString::fromStdString(pattern).contains(kWords) &&
            QCoreApplication::translate(context.c_str(), pattern.c_str()) ==
                QString::fromStdString(pattern)) {
            untranslated << QString::fromStdString(context + ": " + pattern);
        }
    }
    for (const ui::ListedSystemWords& listed_words : ui::listed_system_words()) {
        QCOMPARE(QString::fromLocal8Bit(std::strerror(listed_words.error)),
                 QString::fromLatin1(listed_words.words));
        if (ui::problem_text(system_error(listed_words.error)) ==
            QLatin1String(listed_words.words)) {
            untranslated << QString::fromLatin1(listed_words.words);
        }
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
    // A number the system words has no listing of keeps the system's words.
    QCOMPARE(ui::problem_text(system_error(EXDEV)), QString::fromLocal8Bit(std::strerror(EXDEV)));
    // A failure told in words only keeps them.
    QCOMPARE(ui::problem_text(Status::error("bad command")), QStringLiteral("bad command"));
}

// The message box that `button` of the instructor window gives when its
// file dialog is answered with `file`; empty if none came up.
QString file_message(ui::InstructorWindow& window, const char* button, const QString& file) {
    QString shown;
    with_dialogs(
        [&] {
            QTest::mouseClick(window.findChild<QPushButton*>(QLatin1String(button)),
                              Qt::LeftButton);
        },
        [&](QWidget& dialog) {
            if (auto* box = qobject_cast<QMessageBox*>(&dialog)) {
                shown = box->text();
            }
        },
        [&](QWidget& dialog) {
            if (auto* files = qobject_cast<QFileDialog*>(&dialog)) {
                auto* name = files->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                name->setText(file);
                QTest::keyClick(name, Qt::Key_Return);
            } else {
                static_cast<QDialog&>(dialog).accept();
            }
        });
    return shown;
}

// A bad snapshot chosen in the instructor window's dialog is refused in a
// message box that, in Swedish, is Swedish throughout: the line it names,
// the reader's reason, a malfunction's kinds, an armed command's reason,
// decimal commas, the file reader's words; and so is the system's reason when a snapshot cannot be
// saved. (The open dialog itself refuses a file that does not exist.) In English the box says what
// the reader's own message says, word for word.
void TranslationTest::a_bad_snapshot_is_told_in_swedish_with_its_line() {
    const TempDir dir;
    const auto file = [&](const char* name, const std::string& text) {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
        return QString::fromStdString((dir.path() / name).string());
    };
    struct Case {
        QString path;
        QString swedish;  // the reason
    };
    const Case cases[] = {
        {file("gt.morvika", "morvika-snapshot 1\nstep 3\nV3.gt 1.5\n"),
         QStringLiteral("rad 3: V3.gt 1.5 ligger utanf\u00f6r det till\u00e5tna omr\u00e5det, "
                        "0,1 till 1")},
        {file("gain.morvika", "morvika-snapshot 1\nstep 3\n\nN4.k_tal 9000\n"),
         QStringLiteral("rad 4: N4.k_tal 9000 ligger utanf\u00f6r det till\u00e5tna "
                        "omr\u00e5det, 0,0001 till 8000")},
        {file("field.morvika", "morvika-snapshot 1\nstep 3\nV9.vpos 1\n"),
         QStringLiteral("rad 3: ok\u00e4nt f\u00e4lt 'V9.vpos'")},
        {file("kind.morvika", "morvika-snapshot 2\nstep 5\n# by hand\nfault P1 stuck\n"),
         QStringLiteral("rad 4: P1 kan f\u00e5 felfunktionen utl\u00f6st eller sliten, inte "
                        "fastnat")},
        {file("leak.morvika", "morvika-snapshot 2\nstep 5\nfault V2 leak 1.5\n"),
         QStringLiteral("rad 3: l\u00e4ckaget 1,5 ligger utanf\u00f6r det till\u00e5tna "
                        "omr\u00e5det: 0 < X <= 1")},
        {file("armed.morvika", "morvika-snapshot 2\nstep 5\narmed 900:gt:V1:2\n"),
         QStringLiteral("rad 3: felaktigt v\u00e4ntande kommando '900:gt:V1:2': felaktigt "
                        "v\u00e4rde '2'; ange ett tal fr\u00e5n 0,1 till 1,0")},
        {file("value.morvika", "morvika-snapshot 2\nstep 5\nfault V2 leak\n"),
         QStringLiteral("rad 3: felfunktionen l\u00e4ckage beh\u00f6ver ett v\u00e4rde")},
        {file("missing.morvika", "morvika-snapshot 1\nstep 5\n"),
         QStringLiteral("f\u00e4ltet 'N1.tryck' saknas")},
        {file("large.morvika", std::string(70000, '#')),
         QStringLiteral("f\u00f6r stor f\u00f6r att vara en \u00f6gonblicksbild (\u00f6ver 64 "
                        "KiB)")},
    };
    {
        PlantWindow w;
        ui::InstructorWindow* window = open_instructor_window(w);
        QVERIFY(window != nullptr);
        for (const Case& c : cases) {
            const Status refused = snapshot::load_file(c.path.toStdString()).status();
            QVERIFY(refused.typed() != nullptr);
            QCOMPARE(file_message(*window, "loadButton", c.path),
                     QStringLiteral("Cannot load the snapshot '%1': %2")
                         .arg(c.path, QString::fromStdString(refused.message())));
        }
    }
    const QLocale before;
    QLocale::setDefault(kSwedish);
    {
        const ui::Translations swedish(kSwedish);
        PlantWindow w;
        ui::InstructorWindow* window = open_instructor_window(w);
        QVERIFY(window != nullptr);
        for (const Case& c : cases) {
            QCOMPARE(file_message(*window, "loadButton", c.path),
                     QStringLiteral("Kan inte l\u00e4sa in \u00f6gonblicksbilden '%1': %2")
                         .arg(c.path, c.swedish));
        }
        const QString nowhere = QString::fromStdString((dir.path() / "no" / "x.morvika").string());
        QCOMPARE(file_message(*window, "saveButton", nowhere),
                 QStringLiteral("Kan inte spara \u00f6gonblicksbilden '%1': Filen eller katalogen "
                                "finns inte")
                     .arg(nowhere));
    }
    QLocale::setDefault(before);
}

// Texts whose Swedish once read wrongly ("Startar om" over the armed
// malfunctions' countdown, "Skriva dess genomgång nu?", "(ogjord)").
void TranslationTest::wordings_that_read_wrongly_before_read_as_an_operator_says_them() {
    const ui::Translations swedish(kSwedish);
    struct Case {
        const char* context;
        const char* english;
        QString swedish;
    };
    const Case cases[] = {
        {"ui::MalfunctionPanel", "Starts in", QStringLiteral("Tid kvar")},
        {"ui::LessonPanel", "The lesson has ended. Write its debrief now?",
         QStringLiteral("Lektionen \u00e4r avslutad. Skriv genomg\u00e5ngen nu?")},
        {"ui::EventRecorder", "%1 (undone)", QStringLiteral("%1 (\u00e5ngrad)")},
    };
    for (const Case& c : cases) {
        QCOMPARE(QCoreApplication::translate(c.context, c.english), c.swedish);
    }
}

// Every shape of a check's figure: in English the windows say what the
// lesson's own words say; in Swedish something else, with decimal commas.
void TranslationTest::a_check_figure_is_worded_in_each_language() {
    using Kind = lesson::LessonCheck::Kind;
    std::vector<lesson::CheckFigure> figures(9);
    figures[0].kind = Kind::band;
    figures[0].seconds = 12.4;
    figures[0].from = 300;
    figures[0].until = 600;
    figures[1].kind = Kind::action;  // not done, within a window
    figures[1].until = 450;
    figures[2].kind = Kind::action;  // late, and another command first
    figures[2].done = 305;
    figures[2].late_after = 300;
    figures[2].came_first = "close:V2";
    figures[2].came_first_at = 290;
    figures[3].kind = Kind::action;  // in time
    figures[3].done = 25;
    figures[4].kind = Kind::end;
    figures[4].holds = true;
    figures[4].at_end = true;
    figures[5].kind = Kind::end;  // not yet, now
    figures[6].kind = Kind::acknowledged;
    figures[6].never_raised = true;
    figures[7].kind = Kind::acknowledged;  // one late, none acknowledged, one waiting
    figures[7].judged = 1;
    figures[7].waiting = true;
    figures[8].kind = Kind::acknowledged;
    figures[8].judged = 3;
    figures[8].in_time = 2;
    figures[8].any_acknowledged = true;
    figures[8].seconds = 41.2;
    for (const lesson::CheckFigure& f : figures) {
        QCOMPARE(ui::check_figure_text(f), QString::fromStdString(lesson::figure_text(f)));
    }
    const QLocale before;
    QLocale::setDefault(kSwedish);
    {
        const ui::Translations swedish(kSwedish);
        for (const lesson::CheckFigure& f : figures) {
            const QString english = QString::fromStdString(lesson::figure_text(f));
            QVERIFY2(ui::check_figure_text(f) != english, qPrintable(english));
        }
        QVERIFY(ui::check_figure_text(figures[0]).contains(QStringLiteral("12,4")));
        QVERIFY(ui::check_figure_text(figures[8]).contains(QStringLiteral("41,2")));
    }
    QLocale::setDefault(before);
}

// Every column header of the instructor window's tabs and of the trainee's
// panel is at least as wide as its Swedish text needs.
void TranslationTest::swedish_column_headers_are_not_cut() {
    const ui::Translations swedish(kSwedish);
    PlantWindow w;
    ui::InstructorWindow* window = open_instructor_window(w);
    QVERIFY(window != nullptr);
    QTest::keyClick(&w.form, Qt::Key_F3);
    auto* panel = w.form.findChild<ui::AlarmPanel*>();
    QVERIFY(panel != nullptr);
    auto* tabs = window->findChild<QTabWidget*>(QStringLiteral("controlTabs"));
    QStringList cut;
    for (int t = 0; t < tabs->count(); ++t) {
        tabs->setCurrentIndex(t);
        QApplication::processEvents();
        for (QWidget* top : {static_cast<QWidget*>(window), static_cast<QWidget*>(panel)}) {
            for (const QHeaderView* header : top->findChildren<QHeaderView*>()) {
                if (header->orientation() != Qt::Horizontal || !header->isVisible()) {
                    continue;
                }
                for (int i = 0; i < header->count(); ++i) {
                    const QString text = header->model()->headerData(i, Qt::Horizontal).toString();
                    if (!header->isSectionHidden(i) &&
                        header->sectionSize(i) < header->sectionSizeHint(i)) {
                        cut.append(QStringLiteral("%1 %2 < %3")
                                       .arg(text)
                                       .arg(header->sectionSize(i))
                                       .arg(header->sectionSizeHint(i)));
                    }
                }
            }
        }
    }
    cut.removeDuplicates();
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TranslationTest::swedish_leaves_no_window_text_in_english() {
    const TempDir dir;
    {
        std::ofstream bad(dir.path() / "bad.morvika");
        bad << "not a snapshot\n";
    }
    const Texts english = instructor_texts(std::nullopt, dir);
    const Texts swedish = instructor_texts(kSwedish, dir);
    QVERIFY(!english.empty());
    QCOMPARE(swedish.size(), english.size());
    // What the scenario was meant to show is there.
    QVERIFY(has_text_with(english, QStringLiteral("Cannot load the snapshot")));
    QVERIFY(has_text_with(english, QStringLiteral("F1 dirty: backflush due")));
    QVERIFY(has_text_with(english, QStringLiteral("Write the plant time")));
    QVERIFY(has_text_with(english, QStringLiteral("Malfunction: V2 stuck")));
    QVERIFY(has_text_with(english, QStringLiteral("trip")));
    QStringList untranslated;
    for (std::size_t i = 0; i < english.size(); ++i) {
        QCOMPARE(swedish[i].where, english[i].where);
        if (swedish[i].text == english[i].text && !same_in_both(english[i].text)) {
            untranslated << english[i].where + QStringLiteral(": ") + english[i].text;
        }
    }
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1Char('\n'))));
}

void TranslationTest::english_and_other_languages_change_nothing() {
    const TempDir dir;
    {
        std::ofstream bad(dir.path() / "bad.morvika");
        bad << "not a snapshot\n";
    }
    const Texts source = instructor_texts(std::nullopt, dir);
    QVERIFY(!source.empty());
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedKingdom),
                                  QLocale(QLocale::German, QLocale::Germany)}) {
        const Texts shown = instructor_texts(locale, dir);
        QCOMPARE(shown.size(), source.size());
        for (std::size_t i = 0; i < source.size(); ++i) {
            QCOMPARE(shown[i].where, source[i].where);
            // The event list's time of day moves on between the runs.
            static const QRegularExpression kClock(QStringLiteral("^\\d\\d:\\d\\d:\\d\\d$"));
            if (!kClock.match(source[i].text).hasMatch()) {
                QCOMPARE(shown[i].text, source[i].text);
            }
        }
    }
}

void TranslationTest::the_plant_window_and_its_log_are_the_same_in_every_language() {
    const OperatorShown english = operator_shown(QLocale(QLocale::English));
    const OperatorShown swedish = operator_shown(kSwedish);
    QVERIFY(has_text_with(english.texts, QStringLiteral("\u00d6ppna")));
    QVERIFY(has_text_with(english.texts, QStringLiteral("\u00c4ndra g\u00e5ngtidskonstant")));
    QVERIFY(swedish.texts == english.texts);
    QVERIFY(!english.log.isEmpty());
    QCOMPARE(swedish.log, english.log);
}

int run_translation_test(int argc, char** argv) {
    TranslationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "TranslationTest.moc"

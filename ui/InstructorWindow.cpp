// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/InstructorWindow.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

#include <cstring>
#include <optional>
#include <vector>

#include "log/LogSink.h"
#include "model/Steg.h"
#include "ui/AlarmSummary.h"
#include "ui/ClassTab.h"
#include "ui/EventRecorder.h"
#include "ui/InstructorKeys.h"
#include "ui/LessonPanel.h"
#include "ui/LessonSession.h"
#include "ui/LineTable.h"
#include "ui/MalfunctionPanel.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/SnapshotFiles.h"
#include "ui/SteadyLabel.h"
#include "ui/TrendChart.h"
#include "ui/TrendExport.h"

namespace ui {

namespace {

// The role of a backtrack row's step.
constexpr int kStepRole = Qt::UserRole + 1;
// The role that marks a row as a checkpoint's.
constexpr int kCheckpointRole = Qt::UserRole + 2;

// The event list: a view over the recorder's rows, nothing kept per row
// here, up to EventRecorder::kListed of them.
QTableView* new_event_list(EventRecorder& events, QWidget* parent) {
    auto* list = new QTableView(parent);
    list->setObjectName(QStringLiteral("eventList"));
    list->setModel(&events);
    set_up_line_table(*list);
    list->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for a time, and for the header in the user's language.
    for (int column : {EventRecorder::plant_time_column, EventRecorder::clock_column}) {
        list->setColumnWidth(column,
                             std::max(80, list->horizontalHeader()->sectionSizeHint(column)));
    }
    return list;
}

}  // namespace

InstructorWindow::InstructorWindow(PlantClock& clock, EventRecorder& events,
                                   const AlarmHistory& alarm_history, LessonSession& lessons,
                                   QWidget* parent)
    : QWidget(parent, Qt::Window), clock_(clock), events_(events), lessons_(lessons) {
    setObjectName(QStringLiteral("InstructorWindow"));
    setWindowTitle(tr("Morvika \u2013 instructor"));

    // The plant time changes at every tick: a label that only repaints.
    time_label_ = new SteadyLabel(this);
    time_label_->setObjectName(QStringLiteral("timeLabel"));
    QFont big = time_label_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    time_label_->setFont(big);
    time_label_->set_width_text(time_text(88888888));

    run_button_ =
        add_button("runButton", tr("Freeze"), tr("Run or freeze the plant"), keys::kRunFreeze);
    QPushButton* step = add_button("stepButton", tr("One step"),
                                   tr("Freeze and take one step of 0.2 s"), keys::kStep);
    QPushButton* slower =
        add_button("slowerButton", tr("Slower"), tr("Run the plant slower"), keys::kSlower);
    QPushButton* faster =
        add_button("fasterButton", tr("Faster"), tr("Run the plant faster"), keys::kFaster);
    QPushButton* reset =
        add_button("resetButton", tr("Reset"),
                   tr("Return the plant to its start state at plant time 0:00"), nullptr);
    QPushButton* save = add_button("saveButton", tr("Save snapshot\u2026"),
                                   tr("Save the plant's state to a file"), keys::kSave);
    QPushButton* load = add_button("loadButton", tr("Load snapshot\u2026"),
                                   tr("Return the plant to a state saved in a file"), keys::kLoad);
    speed_label_ = new QLabel(this);
    speed_label_->setObjectName(QStringLiteral("speedLabel"));
    speed_label_->setAlignment(Qt::AlignCenter);
    speed_label_->setMinimumWidth(
        speed_label_->fontMetrics().horizontalAdvance(QStringLiteral("\u00d70.25")) + 8);

    auto* time_row = new QHBoxLayout;
    time_row->addWidget(run_button_);
    time_row->addWidget(step);
    time_row->addSpacing(12);
    time_row->addWidget(slower);
    time_row->addWidget(speed_label_);
    time_row->addWidget(faster);
    time_row->addStretch();
    time_row->addWidget(reset);

    speed_notice_ = new QLabel(this);
    speed_notice_->setObjectName(QStringLiteral("speedNotice"));
    speed_notice_->setWordWrap(true);
    speed_notice_->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; padding: 4px; }"));
    speed_notice_->hide();

    auto* file_row = new QHBoxLayout;
    file_row->addWidget(save);
    file_row->addWidget(load);
    file_row->addStretch();

    auto* backtrack_box = new QGroupBox(tr("Backtrack (every 30 s of plant time)"), this);
    backtrack_list_ = new QListWidget(backtrack_box);
    backtrack_list_->setObjectName(QStringLiteral("backtrackList"));
    backtrack_list_->setToolTip(tr("Choose a point and go back to it; the plant is then frozen"));
    // One line each: the rows are laid out from the first alone.
    backtrack_list_->setUniformItemSizes(true);
    back_button_ = new QPushButton(tr("Go back"), backtrack_box);
    back_button_->setObjectName(QStringLiteral("backButton"));
    auto* backtrack_layout = new QVBoxLayout(backtrack_box);
    backtrack_layout->addWidget(backtrack_list_);
    backtrack_layout->addWidget(back_button_, 0, Qt::AlignRight);

    // The trend values, the malfunctions and the alarms share one place, a tab each.
    auto* tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("controlTabs"));
    auto* chooser = new ValueChooser(tabs);
    tabs->addTab(chooser, tr("Trend values"));
    tabs->addTab(new MalfunctionPanel(clock_, tabs), tr("Malfunctions"));
    tabs->addTab(new AlarmSummary(clock_, alarm_history, tabs), tr("Alarms"));
    auto* lesson_panel = new LessonPanel(clock_, lessons_, events, tabs);
    tabs->addTab(lesson_panel, tr("Lesson"));
    lesson_panel->add_keys(this);

    auto* controls = new QVBoxLayout;
    controls->addWidget(time_label_);
    controls->addLayout(time_row);
    controls->addWidget(speed_notice_);
    controls->addLayout(file_row);
    controls->addWidget(backtrack_box, 1);
    controls->addWidget(tabs, 3);

    trends_ = new TrendChart(clock_, events, this);
    QPushButton* export_csv =
        add_button("exportCsvButton", tr("Export history\u2026"),
                   tr("Save the last hour of every value as CSV, as morvika-sim "
                      "writes it"),
                   nullptr);
    QPushButton* save_png = add_button("savePictureButton", tr("Save chart\u2026"),
                                       tr("Save the trends as a PNG picture"), nullptr);
    auto* export_row = new QHBoxLayout;
    export_row->addStretch();
    export_row->addWidget(export_csv);
    export_row->addWidget(save_png);
    auto* trend_panel = new QWidget(this);
    auto* trend_layout = new QVBoxLayout(trend_panel);
    trend_layout->setContentsMargins(0, 0, 0, 0);
    trend_layout->addWidget(trends_, 1);
    trend_layout->addLayout(export_row);

    event_list_ = new_event_list(events, this);
    log_warning_ = new QLabel(this);
    log_warning_->setObjectName(QStringLiteral("logWarning"));
    log_warning_->setWordWrap(true);
    log_warning_->setStyleSheet(QStringLiteral("QLabel { background: #fff3c4; padding: 4px; }"));
    log_warning_->hide();
    dropped_note_ = new QLabel(this);
    dropped_note_->setObjectName(QStringLiteral("droppedNote"));
    dropped_note_->setWordWrap(true);
    dropped_note_->hide();
    if (!events.events().empty()) {
        add_event();
    }

    auto* right = new QSplitter(Qt::Vertical, this);
    right->addWidget(trend_panel);
    auto* event_panel = new QWidget(this);
    auto* event_layout = new QVBoxLayout(event_panel);
    event_layout->setContentsMargins(0, 0, 0, 0);
    event_layout->addWidget(log_warning_);
    event_layout->addWidget(dropped_note_);
    event_layout->addWidget(event_list_, 1);
    right->addWidget(event_panel);
    right->setStretchFactor(0, 3);
    right->setStretchFactor(1, 1);

    // The teacher's own plant, and the class: a tab each.
    auto* views = new QTabWidget(this);
    views->setObjectName(QStringLiteral("viewTabs"));
    views->addTab(right, tr("Trends and events"));
    views->addTab(new ClassTab(views), tr("Class"));

    auto* layout = new QHBoxLayout(this);
    layout->addLayout(controls, 0);
    layout->addWidget(views, 1);
    resize(1180, 760);

    connect(chooser, &ValueChooser::selection_changed, this,
            [this, chooser] { trends_->set_shown(chooser->checked()); });
    trends_->set_shown(chooser->checked());
    connect(export_csv, &QPushButton::clicked, this,
            [this] { export_history_with_dialog(this, clock_.history()); });
    connect(save_png, &QPushButton::clicked, this,
            [this] { save_picture_with_dialog(this, trends_->picture()); });
    connect(&events, &EventRecorder::event_added, this, &InstructorWindow::add_event);
    connect(&events, &EventRecorder::rowsRemoved, this, &InstructorWindow::show_dropped);
    connect(&clock_, &PlantClock::stepped, trends_, &TrendChart::follow);
    connect(&clock_, &PlantClock::restored, trends_, &TrendChart::refresh);

    connect(run_button_, &QPushButton::clicked, &clock_, &PlantClock::toggle_running);
    connect(step, &QPushButton::clicked, &clock_, &PlantClock::step_once);
    connect(slower, &QPushButton::clicked, &clock_, &PlantClock::slower);
    connect(faster, &QPushButton::clicked, &clock_, &PlantClock::faster);
    connect(reset, &QPushButton::clicked, &clock_, &PlantClock::reset);
    connect(save, &QPushButton::clicked, this, [this] { save_snapshot_with_dialog(this, clock_); });
    connect(load, &QPushButton::clicked, this, [this] { load_snapshot_with_dialog(this, clock_); });
    connect(back_button_, &QPushButton::clicked, this, &InstructorWindow::go_back);
    connect(backtrack_list_, &QListWidget::itemActivated, this, &InstructorWindow::go_back);
    connect(backtrack_list_, &QListWidget::currentRowChanged, this,
            [this](int row) { back_button_->setEnabled(row >= 0); });

    connect(&clock_, &PlantClock::controls_changed, this, &InstructorWindow::show_controls);
    connect(&clock_, &PlantClock::stepped, this, &InstructorWindow::show_time);
    connect(&clock_, &PlantClock::restored, this, &InstructorWindow::show_time);
    connect(&clock_, &PlantClock::controls_changed, this, &InstructorWindow::show_speed_notice);
    connect(&lessons_, &LessonSession::changed, this, &InstructorWindow::show_speed_notice);
    add_instructor_keys(this, clock_);

    show_controls();
    show_speed_notice();
    show_time();
}

QPushButton* InstructorWindow::add_button(const char* name, const QString& text, const QString& tip,
                                          const char* key) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(key != nullptr ? QStringLiteral("%1 (%2)").arg(tip, QLatin1String(key))
                                      : tip);
    return button;
}

void InstructorWindow::show_controls() {
    run_button_->setText(clock_.running() ? tr("Freeze") : tr("Run"));
    speed_label_->setText(clock_.speed_label());

    show_backtrack_rows();
    back_button_->setEnabled(backtrack_list_->currentRow() >= 0);
}

void InstructorWindow::show_speed_notice() {
    const PlantClock::Speed& speed =
        PlantClock::kSpeeds[static_cast<std::size_t>(clock_.speed_index())];
    const std::optional<std::uint64_t> limit =
        lessons_.has_lesson() ? lessons_.shortest_time_limit() : std::nullopt;
    const bool running =
        lessons_.has_lesson() && !lessons_.run().finished() && !lessons_.run().abandoned();
    if (!running || !limit || speed.steps <= speed.ticks) {
        speed_notice_->hide();
        return;
    }
    // The same limit in plant seconds and in the trainee's: whole where
    // whole, else to a tenth.
    const auto seconds = [](double value) {
        const bool whole = value == static_cast<double>(static_cast<std::uint64_t>(value));
        return tr("%1 s").arg(QLocale().toString(value, 'f', whole ? 0 : 1));
    };
    const double plant = static_cast<double>(*limit) / kStepsPerSecond;
    const double real = plant * speed.ticks / speed.steps;
    speed_notice_->setText(tr("At %1, %2 of plant time is %3 for the trainee: the lesson's time "
                              "limits pass %4 times as fast.")
                               .arg(clock_.speed_label(), seconds(plant), seconds(real),
                                    QLocale().toString(speed.steps / speed.ticks)));
    speed_notice_->show();
}

void InstructorWindow::show_backtrack_rows() {
    // The rows wanted: the points newest first, each with its index in the
    // clock's list, then the lesson's checkpoints, newest first.
    struct Row {
        QString text;
        qulonglong index;
        qulonglong step;
        bool checkpoint;
    };
    std::vector<Row> rows;
    const auto& points = clock_.backtrack_points();
    for (std::size_t i = points.size(); i-- > 0;) {
        rows.push_back(
            {tr("%1   (step %2)").arg(plant_time_text(points[i].step)).arg(points[i].step), i,
             points[i].step, false});
    }
    const auto& checkpoints = clock_.checkpoints();
    for (std::size_t i = checkpoints.size(); i-- > 0;) {
        const QString name = lessons_.checkpoint_name(i);
        rows.push_back({tr("%1   checkpoint %2")
                            .arg(plant_time_text(checkpoints[i].step),
                                 name.isEmpty() ? QString::number(i + 1) : isolated(name)),
                        i, checkpoints[i].step, true});
    }

    // The list is changed in place: a row still wanted keeps its item, and
    // with it its place as the chosen one, while new points come in at the
    // top, old ones leave at the bottom and a backtrack drops those after
    // it. Rebuilding the list at each new point laid all its rows out
    // again, at x50 nearly twice a second. A chosen row that leaves leaves
    // nothing chosen, so that Go back never goes to another point than the
    // one chosen.
    const auto same = [](const QListWidgetItem& item, const Row& row) {
        return item.data(kCheckpointRole).toBool() == row.checkpoint &&
               item.data(kStepRole).toULongLong() == row.step && item.text() == row.text;
    };
    const QListWidgetItem* chosen = backtrack_list_->currentItem();
    bool chosen_gone = false;
    const auto drop = [this, chosen, &chosen_gone](int at) {
        QListWidgetItem* item = backtrack_list_->takeItem(at);
        chosen_gone = chosen_gone || item == chosen;
        delete item;
    };
    int at = 0;
    for (const Row& row : rows) {
        int found = at;
        while (found < backtrack_list_->count() && !same(*backtrack_list_->item(found), row)) {
            ++found;
        }
        if (found < backtrack_list_->count()) {
            // The rows before it are gone from the clock's lists.
            for (; found > at; --found) {
                drop(at);
            }
        } else {
            auto* item = new QListWidgetItem(row.text);
            item->setData(kStepRole, row.step);
            item->setData(kCheckpointRole, row.checkpoint);
            backtrack_list_->insertItem(at, item);
        }
        // The index moves as the oldest points are dropped.
        QListWidgetItem* item = backtrack_list_->item(at);
        if (item->data(Qt::UserRole).toULongLong() != row.index) {
            item->setData(Qt::UserRole, row.index);
        }
        ++at;
    }
    while (backtrack_list_->count() > at) {
        drop(at);
    }
    if (chosen_gone) {
        backtrack_list_->setCurrentItem(nullptr);
    }
}

QString InstructorWindow::time_text(std::uint64_t step) const {
    return tr("Plant time %1   (step %2)").arg(plant_time_text(step)).arg(step);
}

void InstructorWindow::show_time() {
    time_label_->set_text(time_text(clock_.step()));
}

void InstructorWindow::add_event() {
    // Scrolling lays the whole list out at once: the events of one tick
    // (at x50 a backflush's commands and alarms) share one scroll, made
    // when the event loop comes round.
    if (!scroll_due_) {
        scroll_due_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                scroll_due_ = false;
                event_list_->scrollToBottom();
            },
            Qt::QueuedConnection);
    }
    show_log_state();
    show_dropped();
}

void InstructorWindow::show_dropped() {
    if (events_.dropped() == 0) {
        return;
    }
    dropped_note_->setText(tr("The list keeps the last %1 events: %2 earlier ones are no longer "
                              "listed. morvika.log keeps every command.")
                               .arg(EventRecorder::kListed)
                               .arg(events_.dropped()));
    dropped_note_->show();
}

void InstructorWindow::show_log_state() {
    // Said once, when the first event finds the file not written; the list
    // itself never depends on the file.
    const LogSink* log = clock_.runner().log_sink();
    if ((log != nullptr && log->good()) || !log_warning_->isHidden()) {
        return;
    }
    const int error = log != nullptr ? log->error() : 0;
    const QString reason =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : tr("it is not open");
    log_warning_->setText(
        tr("The event log morvika.log is not being written (%1). This list still shows every "
           "event.")
            .arg(reason));
    log_warning_->show();
}

void InstructorWindow::go_back() {
    const QListWidgetItem* item = backtrack_list_->currentItem();
    if (item != nullptr) {
        const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
        if (item->data(kCheckpointRole).toBool()) {
            clock_.return_to_checkpoint(index);
        } else {
            clock_.backtrack_to(index);
        }
    }
}

}  // namespace ui

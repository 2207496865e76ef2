// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/InstructorWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "classroom/ClassServer.h"
#include "log/LogSink.h"
#include "ui/ClassTab.h"
#include "ui/EventRecorder.h"
#include "ui/InstructorKeys.h"
#include "ui/LessonPanel.h"
#include "ui/LessonSession.h"
#include "ui/LineTable.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/PlantControls.h"
#include "ui/TraineeControl.h"
#include "ui/TrendChart.h"
#include "ui/TrendExport.h"

namespace ui {

namespace {

// The event list: a view over the recorder's rows, nothing kept per row
// here, up to EventRecorder::kListed of them.
QTableView* new_event_list(EventRecorder& events, QWidget* parent) {
    auto* list = new QTableView(parent);
    list->setObjectName(QStringLiteral("eventList"));
    list->setModel(&events);
    // The list takes its general look from set_up_line_table, so the header and column settings
    // below come after it and have the last word.
    set_up_line_table(*list);
    list->horizontalHeader()->setStretchLastSection(true);
    // Wide enough for a time, and for the header in the user's language.
    for (int column : {EventRecorder::plant_time_column, EventRecorder::clock_column}) {
        // The wider of 80 pixels and the header's own hint wins: a hint of 62 gives 80, and a long
        // translated heading with a hint of 130 gives 130.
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

    // The teacher's controls are the ones given the lesson session; those follow_view builds for a
    // trainee get a null pointer in its place.
    own_controls_ = new PlantControls(clock_, alarm_history, &lessons_, this);
    own_controls_->setObjectName(QStringLiteral("plantControls"));
    // The trend values first, the lesson last.
    QTabWidget* tabs = own_controls_->tabs();
    auto* chooser = new ValueChooser(tabs);
    tabs->insertTab(0, chooser, tr("Trend values"));
    // A tab put in before the current one leaves that older page current and only shifts its
    // index, so the first tab has to be chosen explicitly.
    tabs->setCurrentIndex(0);
    auto* lesson_panel = new LessonPanel(clock_, lessons_, events, tabs);
    tabs->addTab(lesson_panel, tr("Lesson"));
    // The keys belong to the window and not to the panel, so they also work while another tab
    // hides the panel.
    lesson_panel->add_keys(this);
    columns_ = new QStackedWidget(this);
    // This page stays in the stack for the life of the window. follow_view adds a trainee's page
    // beside it and takes only that one out again.
    columns_->addWidget(own_controls_);

    trends_ = new TrendChart(clock_, events, this);
    QPushButton* export_csv = new QPushButton(tr("Export history\u2026"), this);
    export_csv->setObjectName(QStringLiteral("exportCsvButton"));
    export_csv->setToolTip(
        tr("Save the last hour of every value as CSV, as morvika-sim writes it"));
    QPushButton* save_png = new QPushButton(tr("Save chart\u2026"), this);
    save_png->setObjectName(QStringLiteral("savePictureButton"));
    save_png->setToolTip(tr("Save the trends as a PNG picture"));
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
    // The explicit hide keeps the label from appearing together with the window. show_log_state
    // also reads this hidden state as "not said yet", so the label must start out hidden.
    log_warning_->hide();
    dropped_note_ = new QLabel(this);
    dropped_note_->setObjectName(QStringLiteral("droppedNote"));
    dropped_note_->setWordWrap(true);
    dropped_note_->hide();
    // The recorder may already hold events, and event_added is connected only further down. One
    // call is enough for all of them, since add_event adds no row: it scrolls to the end and
    // brings the two notes up to date. It needs the list and both labels, so it can't move above
    // them.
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
    views_ = new QTabWidget(this);
    views_->setObjectName(QStringLiteral("viewTabs"));
    views_->addTab(right, tr("Trends and events"));
    class_tab_ = new ClassTab(views_);
    views_->addTab(class_tab_, tr("Class"));

    auto* layout = new QHBoxLayout(this);
    // With stretch 0 against 1, width gained by enlarging the window goes to the tabs, and the
    // controls keep about the width they ask for.
    layout->addWidget(columns_, 0);
    layout->addWidget(views_, 1);
    resize(1180, 760);

    connect(chooser, &ValueChooser::selection_changed, this,
            [this, chooser] { trends_->set_shown(chooser->checked()); });
    // The connection above reports later changes only; this call brings the chart in line with
    // what is ticked at the start.
    trends_->set_shown(chooser->checked());
    // The history is fetched at the click, so the export holds what the clock has recorded by then
    // and not what it had when the window was built.
    connect(export_csv, &QPushButton::clicked, this,
            [this] { export_history_with_dialog(this, clock_.history()); });
    connect(save_png, &QPushButton::clicked, this,
            [this] { save_picture_with_dialog(this, trends_->picture()); });
    connect(&events, &EventRecorder::event_added, this, &InstructorWindow::add_event);
    // The recorder is the list's model, so its rowsRemoved signal tells when old rows leave and
    // the count in the note has to change.
    connect(&events, &EventRecorder::rowsRemoved, this, &InstructorWindow::show_dropped);
    connect(&clock_, &PlantClock::stepped, trends_, &TrendChart::follow);
    connect(&clock_, &PlantClock::restored, trends_, &TrendChart::refresh);

    // The controls act on the plant the window shows: the watched trainee's
    // while the Class tab shows one, else the teacher's own.
    connect(views_, &QTabWidget::currentChanged, this, &InstructorWindow::follow_view);
    connect(class_tab_, &ClassTab::watched_changed, this, &InstructorWindow::follow_view);
    // The keys get a function, not a reference, because the answer changes: follow_view makes and
    // deletes trainee controls, and a reference taken here would stay with the teacher's plant.
    add_instructor_keys(this, [this]() -> PlantControl& { return steered(); });
}

InstructorWindow::~InstructorWindow() {
    // The Class tab ends its class as it goes, after this window's part of
    // it has gone: nothing left here to follow it.
    disconnect(class_tab_, nullptr, this, nullptr);
    // A tab widget can emit currentChanged while its pages are being deleted, which would call
    // follow_view just as the Class tab's signal would.
    disconnect(views_, nullptr, this, nullptr);
}

PlantControl& InstructorWindow::steered() {
    // A null trainee_control_ means the teacher's own plant; follow_view is the only place that
    // sets or clears it. The casts give both branches the one type a conditional expression needs.
    return trainee_control_ != nullptr ? static_cast<PlantControl&>(*trainee_control_)
                                       : static_cast<PlantControl&>(clock_);
}

void InstructorWindow::follow_view() {
    classroom::ClassServer* server = class_tab_->server();
    // An empty token stands for the teacher's own plant. A token can be non-empty only if the
    // server exists, and the use of server further down relies on that.
    const QString token = views_->currentWidget() == class_tab_ && server != nullptr
                              ? class_tab_->watched_token()
                              : QString();
    // Nothing is rebuilt while the same trainee is still there, so the controls keep their state.
    // If the token is unchanged but the trainee has gone, the code goes on and takes the controls
    // down.
    if (trainee_control_ != nullptr && trainee_control_->token() == token &&
        trainee_control_->trainee() != nullptr) {
        return;
    }
    // The trainee's controls go before the plant they act on.
    columns_->setCurrentWidget(own_controls_);
    if (trainee_column_ != nullptr) {
        columns_->removeWidget(trainee_column_);
        trainee_column_->hide();
        // Both deletions are deferred, and Qt handles them in the order they were posted. The
        // column, whose controls refer to trainee_control_, must therefore be posted before it.
        trainee_column_->deleteLater();
        trainee_column_ = nullptr;
    }
    if (trainee_control_ != nullptr) {
        trainee_control_->deleteLater();
        // From here on steered() answers with the teacher's clock, even though the old object
        // lives until the event loop deletes it.
        trainee_control_ = nullptr;
    }
    // The token may name a trainee the server no longer knows. This check also covers the uses of
    // trainee() below, which are not tested again.
    if (token.isEmpty() || server->trainee(token) == nullptr) {
        return;
    }
    trainee_control_ = new TraineeControl(*server, token, this);
    // Queued, so that the controls are taken apart after the signal's sender has returned and not
    // from inside its own call.
    connect(trainee_control_, &TraineeControl::gone, this, &InstructorWindow::follow_view,
            Qt::QueuedConnection);

    trainee_column_ = new QWidget(this);
    trainee_column_->setObjectName(QStringLiteral("traineeControls"));
    auto* banner = new QLabel(trainee_column_);
    banner->setObjectName(QStringLiteral("steerBanner"));
    banner->setWordWrap(true);
    banner->setStyleSheet(QStringLiteral("QLabel { background: #d7e9ff; padding: 6px; }"));
    banner->setText(tr("These controls act on %1's plant. Your own plant goes on as it is; the "
                       "tab Trends and events brings its controls back.")
                        .arg(isolated(trainee_control_->trainee()->name())));
    auto* controls = new PlantControls(
        *trainee_control_, trainee_control_->trainee()->alarm_history(), nullptr, trainee_column_);
    auto* column_layout = new QVBoxLayout(trainee_column_);
    column_layout->setContentsMargins(0, 0, 0, 0);
    column_layout->addWidget(banner);
    column_layout->addWidget(controls, 1);
    columns_->addWidget(trainee_column_);
    columns_->setCurrentWidget(trainee_column_);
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
                // Cleared before the scroll, so an event arriving after this point asks for a new
                // one.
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
    // A missing sink counts as a failure just like a bad one. isHidden asks about the label
    // itself; isVisible would also be false whenever the window is closed, and the text would be
    // set again at each event.
    if ((log != nullptr && log->good()) || !log_warning_->isHidden()) {
        return;
    }
    // An error of 0 means there is no system reason to quote. On Linux, 28 would read "No space
    // left on device"; strerror answers in the local 8-bit encoding, hence the conversion.
    const int error = log != nullptr ? log->error() : 0;
    const QString reason =
        error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : tr("it is not open");
    log_warning_->setText(
        tr("The event log morvika.log is not being written (%1). This list still shows every "
           "event.")
            .arg(reason));
    log_warning_->show();
}

}  // namespace ui

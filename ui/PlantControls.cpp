// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantControls.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <optional>
#include <vector>

#include "lesson/PlantPace.h"
#include "model/Steg.h"
#include "ui/AlarmSummary.h"
#include "ui/InstructorKeys.h"
#include "ui/LessonSession.h"
#include "ui/MalfunctionPanel.h"
#include "ui/ModelTexts.h"
#include "ui/PlainText.h"
#include "ui/PlantClock.h"
#include "ui/PlantControl.h"
#include "ui/SnapshotFiles.h"
#include "ui/SteadyLabel.h"

namespace ui {

namespace {

// The role of a backtrack row's step.
constexpr int kStepRole = Qt::UserRole + 1;
// The role that marks a row as a checkpoint's.
constexpr int kCheckpointRole = Qt::UserRole + 2;

}  // namespace

PlantControls::PlantControls(PlantControl& plant, const AlarmHistory& alarm_history,
                             LessonSession* lessons, QWidget* parent)
    : QWidget(parent), plant_(plant), lessons_(lessons) {
    // The plant time changes at every tick: a label that only repaints.
    time_label_ = new SteadyLabel(this);
    time_label_->setObjectName(QStringLiteral("timeLabel"));
    QFont big = time_label_->font();
    big.setPointSizeF(big.pointSizeF() * 1.4);
    time_label_->setFont(big);
    // Reserves the width of a very long time once: 88888888 steps of 0.2 s are about 296296
    // minutes. Shorter times then fit without the label asking for a new layout.
    time_label_->set_width_text(time_text(88888888));

    // One answer decides both the wording of the reset button and whether loading is possible. The
    // button is named "resetButton" in either case, so looking it up by name does not depend on
    // the kind of plant.
    const bool own = plant_.restorable();
    run_button_ =
        add_button("runButton", tr("Freeze"), tr("Run or freeze the plant"), keys::kRunFreeze);
    QPushButton* step = add_button("stepButton", tr("One step"),
                                   tr("Freeze and take one step of 0.2 s"), keys::kStep);
    QPushButton* slower =
        add_button("slowerButton", tr("Slower"), tr("Run the plant slower"), keys::kSlower);
    QPushButton* faster =
        add_button("fasterButton", tr("Faster"), tr("Run the plant faster"), keys::kFaster);
    QPushButton* reset =
        own ? add_button("resetButton", tr("Reset"),
                         tr("Return the plant to its start state at plant time 0:00"), nullptr)
            : add_button("resetButton", tr("Restart"),
                         tr("Put the trainee's plant back to its start, as when the trainee "
                            "joined; the trainee's commands so far are forgotten"),
                         nullptr);
    QPushButton* save = add_button("saveButton", tr("Save snapshot\u2026"),
                                   tr("Save the plant's state to a file"), keys::kSave);
    QPushButton* load = add_button("loadButton", tr("Load snapshot\u2026"),
                                   tr("Return the plant to a state saved in a file"), keys::kLoad);
    // The button's click is still connected below; it stays without effect because a disabled
    // QPushButton emits no clicked(). The tip is replaced so that it gives the reason instead of
    // the key.
    if (!own) {
        load->setEnabled(false);
        load->setToolTip(
            tr("A trainee's plant is not put into a snapshot: its run must replay "
               "from its lesson's start"));
    }
    speed_label_ = new QLabel(this);
    speed_label_->setObjectName(QStringLiteral("speedLabel"));
    // Centred in a width that holds "×0.25" and 8 pixels more, so that a change to a shorter label
    // does not shift the buttons beside it.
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
    problem_ = new QLabel(backtrack_box);
    problem_->setObjectName(QStringLiteral("backProblem"));
    problem_->setWordWrap(true);
    problem_->hide();
    auto* backtrack_layout = new QVBoxLayout(backtrack_box);
    backtrack_layout->addWidget(backtrack_list_);
    backtrack_layout->addWidget(problem_);
    backtrack_layout->addWidget(back_button_, 0, Qt::AlignRight);

    // The malfunctions and the alarms share one place, a tab each.
    tabs_ = new QTabWidget(this);
    tabs_->setObjectName(QStringLiteral("controlTabs"));
    tabs_->addTab(new MalfunctionPanel(plant_, tabs_), tr("Malfunctions"));
    tabs_->addTab(new AlarmSummary(plant_, alarm_history, tabs_), tr("Alarms"));

    auto* controls = new QVBoxLayout(this);
    controls->setContentsMargins(0, 0, 0, 0);
    controls->addWidget(time_label_);
    controls->addLayout(time_row);
    controls->addWidget(speed_notice_);
    controls->addLayout(file_row);
    // The stretch factors share the spare height one to three between the backtrack list and the
    // tabs; the rows above them have none and keep their own height.
    controls->addWidget(backtrack_box, 1);
    controls->addWidget(tabs_, 3);

    connect(run_button_, &QPushButton::clicked, &plant_, &PlantControl::toggle_running);
    // The slots are named through PlantControl but are virtual, or call virtual methods, so each
    // click ends in the override of the plant given, whichever kind it is.
    connect(step, &QPushButton::clicked, &plant_, &PlantControl::step_once);
    connect(slower, &QPushButton::clicked, &plant_, &PlantControl::slower);
    connect(faster, &QPushButton::clicked, &plant_, &PlantControl::faster);
    connect(reset, &QPushButton::clicked, &plant_, &PlantControl::reset);
    connect(save, &QPushButton::clicked, this, [this] { save_snapshot_with_dialog(this, plant_); });
    connect(load, &QPushButton::clicked, this, [this] { load_snapshot_with_dialog(this, plant_); });
    connect(back_button_, &QPushButton::clicked, this, &PlantControls::go_back);
    // Activating a row, for example by a double click or Enter, does the same as the button. The
    // signal's item is dropped, and go_back() reads the list's current item instead.
    connect(backtrack_list_, &QListWidget::itemActivated, this, &PlantControls::go_back);
    connect(backtrack_list_, &QListWidget::currentRowChanged, this,
            [this](int row) { back_button_->setEnabled(row >= 0); });

    connect(&plant_, &PlantControl::controls_changed, this, &PlantControls::show_controls);
    connect(&plant_, &PlantControl::stepped, this, &PlantControls::show_time);
    connect(&plant_, &PlantControl::restored, this, &PlantControls::show_time);
    // Without a session there are no time limits to warn about, and the notice stays hidden as it
    // was created. With one, both a new speed and a change in the lesson can make the notice
    // appear, change or go.
    if (lessons_ != nullptr) {
        connect(&plant_, &PlantControl::controls_changed, this, &PlantControls::show_speed_notice);
        connect(lessons_, &LessonSession::changed, this, &PlantControls::show_speed_notice);
    }

    // The signals report changes only, so the state the plant already has is shown once by hand.
    show_controls();
    show_speed_notice();
    show_time();
}

// `key` is only named in the tip, in brackets; no shortcut is set here. Null leaves the tip as it
// is. The button belongs to this widget, and the caller puts it into a layout.
QPushButton* PlantControls::add_button(const char* name, const QString& text, const QString& tip,
                                       const char* key) {
    auto* button = new QPushButton(text, this);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(key != nullptr ? QStringLiteral("%1 (%2)").arg(tip, QLatin1String(key))
                                      : tip);
    return button;
}

void PlantControls::show_controls() {
    run_button_->setText(plant_.running() ? tr("Freeze") : tr("Run"));
    speed_label_->setText(plant_.speed_label());

    show_backtrack_rows();
    // Set here as well as on currentRowChanged, since that signal does not come when the current
    // row stays the same, as at the first call, when nothing has been chosen yet.
    back_button_->setEnabled(backtrack_list_->currentRow() >= 0);
}

void PlantControls::show_speed_notice() {
    const lesson::Speed& speed = lesson::kSpeeds[static_cast<std::size_t>(plant_.speed_index())];
    if (lessons_ == nullptr) {
        return;
    }
    const std::optional<std::uint64_t> limit =
        lessons_->has_lesson() ? lessons_->shortest_time_limit() : std::nullopt;
    const bool running =
        lessons_->has_lesson() && !lessons_->run().finished() && !lessons_->run().abandoned();
    // A speed takes `steps` steps in `ticks` ticks, so steps <= ticks means x1 or slower, where
    // the limits do not pass faster than real time and no warning is due.
    if (!running || !limit || speed.steps <= speed.ticks) {
        speed_notice_->hide();
        return;
    }
    // The same limit in plant seconds and in the trainee's: whole where
    // whole, else to a tenth.
    const auto seconds = [](double value) {
        // The cast cuts off the fraction, so the comparison holds only for whole values: 60.0 is
        // shown as "60", while 1.2 becomes 1, differs, and is shown with one decimal.
        const bool whole = value == static_cast<double>(static_cast<std::uint64_t>(value));
        return tr("%1 s").arg(QLocale().toString(value, 'f', whole ? 0 : 1));
    };
    const double plant = static_cast<double>(*limit) / kStepsPerSecond;
    // `plant` is a double, so the whole product is computed without integer rounding. A limit of
    // 300 steps is 60 s of plant time at 0.2 s a step; at 10 steps per tick the trainee has 60 * 1
    // / 10 = 6 s.
    const double real = plant * speed.ticks / speed.steps;
    speed_notice_->setText(tr("At %1, %2 of plant time is %3 for the trainee: the lesson's time "
                              "limits pass %4 times as fast.")
                               .arg(plant_.speed_label(), seconds(plant), seconds(real),
                                    QLocale().toString(speed.steps / speed.ticks)));
    speed_notice_->show();
}

void PlantControls::show_backtrack_rows() {
    // The rows wanted: the points newest first, each with its index in the
    // clock's list, then the lesson's checkpoints, newest first.
    struct Row {
        QString text;
        qulonglong index;
        qulonglong step;
        bool checkpoint;
    };
    std::vector<Row> rows;
    const auto& points = plant_.backtrack_points();
    // Counts down with an unsigned index: the test comes before the decrement, so three points
    // give 2, 1, 0 and an empty list gives no pass at all.
    for (std::size_t i = points.size(); i-- > 0;) {
        rows.push_back(
            {tr("%1   (step %2)").arg(plant_time_text(points[i].step)).arg(points[i].step), i,
             points[i].step, false});
    }
    const auto& checkpoints = plant_.checkpoints();
    for (std::size_t i = checkpoints.size(); i-- > 0;) {
        // A checkpoint without a name is numbered from 1 in the order of the list, so index 0
        // reads "checkpoint 1". Both arguments go into one arg() call, so a "%1" within a name is
        // not taken for a placeholder.
        const QString name = lessons_ != nullptr ? lessons_->checkpoint_name(i) : QString();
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
        // The index is left out on purpose, because it shifts when old points are dropped although
        // the row is still the same. The checkpoint mark is needed since a point and a checkpoint
        // can lie at the same step.
        return item.data(kCheckpointRole).toBool() == row.checkpoint &&
               item.data(kStepRole).toULongLong() == row.step && item.text() == row.text;
    };
    const QListWidgetItem* chosen = backtrack_list_->currentItem();
    bool chosen_gone = false;
    const auto drop = [this, chosen, &chosen_gone](int at) {
        // takeItem() hands the item over to the caller, so it is deleted here. `chosen` is
        // compared before that and only as an address; it is not read once its item may be gone.
        QListWidgetItem* item = backtrack_list_->takeItem(at);
        chosen_gone = chosen_gone || item == chosen;
        delete item;
    };
    // Before each pass the first `at` items already match the first `at` rows. With 450, 300, 150
    // in the list and 600, 450, 300 wanted, 600 is not found and goes in at 0, 450 and 300 are
    // then found in place, and 150 is left for the loop at the end.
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
        // go_back() hands this number to the plant, so it must follow the present list: when the
        // oldest point leaves, the one at index 5 becomes index 4, with its text unchanged.
        if (item->data(Qt::UserRole).toULongLong() != row.index) {
            item->setData(Qt::UserRole, row.index);
        }
        ++at;
    }
    while (backtrack_list_->count() > at) {
        drop(at);
    }
    // Qt makes a neighbouring row current when the current one is taken out, so the choice has to
    // be cleared explicitly. The resulting currentRowChanged(-1) also disables the Go back button.
    if (chosen_gone) {
        backtrack_list_->setCurrentItem(nullptr);
    }
}

QString PlantControls::time_text(std::uint64_t step) const {
    return tr("Plant time %1   (step %2)").arg(plant_time_text(step)).arg(step);
}

void PlantControls::show_time() {
    time_label_->set_text(time_text(plant_.step()));
}

void PlantControls::go_back() {
    const QListWidgetItem* item = backtrack_list_->currentItem();
    if (item == nullptr) {
        return;
    }
    // The index is copied out before the plant is called. Going back can emit controls_changed,
    // which runs show_backtrack_rows() and may delete items, so `item` must not be used after
    // either call below.
    const auto index = static_cast<std::size_t>(item->data(Qt::UserRole).toULongLong());
    if (item->data(kCheckpointRole).toBool()) {
        plant_.return_to_checkpoint(index);
        return;
    }
    const Status back = plant_.backtrack_to(index);
    // A Status is true on success: the text is then emptied and the label hidden, which also
    // clears the message of an earlier failed attempt.
    problem_->setText(back ? QString()
                           : tr("The plant did not go back: %1").arg(problem_text(back)));
    problem_->setVisible(!back);
}

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MalfunctionPanel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "model/ComponentNames.h"
#include "model/PlantTime.h"
#include "model/PlantValues.h"
#include "ui/ModelTexts.h"
#include "ui/PlantClock.h"
#include "ui/PlantControl.h"

namespace ui {

namespace {

// Turns the instructor's buttons into commands for the plant's control and draws two lists from
// the plant's pending commands and active faults. The clock's signals and the panel's own commands
// lead to refresh(), which compares the plant with shown_armed_, shown_active_ and shown_step_ to
// decide what to redraw. Rows stand in the same order as those two vectors, and the cancel and
// repair buttons use a row's index to find the command or fault behind it. A list and its vector
// must therefore be changed together.
QString number(double value) {
    return QString::number(value, 'g', 6);
}

// What a malfunction is, for the lists: "stuck", "leak 0.2".
QString describe(FaultKind kind, double value) {
    const QString name = fault_kind_text(kind);
    return fault_has_value(kind) ? name + QLatin1Char(' ') + number(value) : name;
}

QString text_of(const std::string& text) {
    return QString::fromStdString(text);
}

}  // namespace

MalfunctionPanel::MalfunctionPanel(PlantControl& clock, QWidget* parent)
    : QWidget(parent), clock_(clock) {
    setObjectName(QStringLiteral("malfunctionPanel"));
    chooser_ = new FaultChooser(QStringLiteral("fault"), true, this);
    start_ = new QPushButton(tr("Start"), this);
    start_->setObjectName(QStringLiteral("faultStart"));
    start_->setToolTip(tr("Start the malfunction now, or arm it for the plant time chosen"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("faultProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));

    // The chooser owns the row that holds the start time, so Start sits beside the time it acts
    // on.
    chooser_->when_row()->addWidget(start_);

    armed_ = new QTreeWidget(this);
    armed_->setObjectName(QStringLiteral("armedFaults"));
    armed_->setHeaderLabels({tr("Starts in"), tr("Target"), tr("Malfunction")});
    armed_->setRootIsDecorated(false);
    auto* cancel = new QPushButton(tr("Cancel"), this);
    cancel->setObjectName(QStringLiteral("faultCancel"));
    cancel->setToolTip(tr("Cancel the chosen armed malfunction"));

    active_ = new QTreeWidget(this);
    active_->setObjectName(QStringLiteral("activeFaults"));
    active_->setHeaderLabels({tr("Target"), tr("Malfunction"), tr("Shown / true")});
    active_->setRootIsDecorated(false);
    auto* repair = new QPushButton(tr("Repair"), this);
    repair->setObjectName(QStringLiteral("faultRepair"));
    repair->setToolTip(tr("End the chosen malfunction"));
    auto* repair_all_button = new QPushButton(tr("Repair all"), this);
    repair_all_button->setObjectName(QStringLiteral("faultRepairAll"));
    repair_all_button->setToolTip(tr("End every active malfunction"));

    auto* armed_buttons = new QHBoxLayout;
    armed_buttons->addWidget(new QLabel(tr("Armed"), this), 1);
    armed_buttons->addWidget(cancel);
    auto* active_buttons = new QHBoxLayout;
    active_buttons->addWidget(new QLabel(tr("Active"), this), 1);
    active_buttons->addWidget(repair);
    active_buttons->addWidget(repair_all_button);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(chooser_);
    layout->addWidget(problem_);
    layout->addLayout(armed_buttons);
    layout->addWidget(armed_, 1);
    layout->addLayout(active_buttons);
    layout->addWidget(active_, 1);

    connect(start_, &QPushButton::clicked, this, [this] { start_chosen(); });
    // Return in the time field does the same as a click on Start.
    connect(chooser_->time_field(), &QLineEdit::returnPressed, this, [this] { start_chosen(); });
    connect(cancel, &QPushButton::clicked, this, &MalfunctionPanel::cancel_selected);
    connect(repair, &QPushButton::clicked, this, &MalfunctionPanel::repair_selected);
    connect(repair_all_button, &QPushButton::clicked, this, &MalfunctionPanel::repair_all);
    connect(&clock_, &PlantControl::stepped, this, &MalfunctionPanel::refresh);
    connect(&clock_, &PlantControl::restored, this, &MalfunctionPanel::refresh);
    connect(&clock_, &PlantControl::event_happened, this, &MalfunctionPanel::refresh);

    refresh();
}

QString MalfunctionPanel::start_chosen() {
    QString problem;
    // Without a command the chooser has put its reason into `problem`, and nothing is sent to the
    // plant.
    const std::optional<Command> command = chooser_->chosen(clock_.step(), problem);
    if (!command) {
        problem_->setText(problem);
        return problem;
    }
    // The plant may still refuse a command the chooser accepted, so its status is shown as well.
    const Status status = clock_.give(*command);
    problem_->setText(status.ok() ? QString() : problem_text(status));
    refresh();
    // Reading the label back makes the returned text the same as the shown one; it is empty after
    // a success, which also wipes an older problem.
    return problem_->text();
}

void MalfunctionPanel::showEvent(QShowEvent* event) {
    // Qt marks the widget visible before it sends this event, so the refresh() that follows gets
    // past its visibility test.
    QWidget::showEvent(event);
    refresh();
}

void MalfunctionPanel::refresh() {
    if (!isVisible()) {
        return;
    }
    const PlantRunner& runner = clock_.plant();
    std::vector<Command> armed;
    for (const Command& command : runner.pending()) {
        // The runner's queue can hold other commands too, such as a valve to open; those do not
        // belong in this list.
        if (command.action == Action::fail || command.action == Action::repair) {
            armed.push_back(command);
        }
    }
    // Rebuilding the tree deletes its items and with them the chosen row, so it is done only when
    // the armed commands differ from those shown.
    if (armed != shown_armed_) {
        shown_armed_ = armed;
        armed_->clear();
        for (const Command& command : armed) {
            const QString what =
                command.action == Action::fail
                    ? describe(*command.fault, command.value)
                    : (command.fault ? tr("repair %1").arg(describe(*command.fault, 0.0))
                                     : tr("repair"));
            new QTreeWidgetItem(armed_, {QString(), text_of(command.target), what});
        }
        // New rows have an empty first column. This largest 64-bit value differs from the runner's
        // step, so the block below runs and fills the countdown in at once.
        shown_step_ = ~std::uint64_t{0};
    }
    if (shown_step_ != runner.step()) {
        // The countdown in plant time.
        shown_step_ = runner.step();
        for (int i = 0; i < armed_->topLevelItemCount(); ++i) {
            const std::uint64_t due = shown_armed_[static_cast<std::size_t>(i)].step;
            // A command due at step 500 shows 120 steps of plant time at step 380. Once the step
            // is reached the text stays at zero, as the unsigned difference would otherwise wrap
            // to a huge number.
            armed_->topLevelItem(i)->setText(
                0, plant_time_text(due > shown_step_ ? due - shown_step_ : 0));
        }
    }
    const std::vector<Fault> active = active_faults(runner.circuit());
    // A frozen or biased instrument keeps the same Fault while the true value beside it moves with
    // the plant. Comparing the faults alone would leave that figure out of date, so the list is
    // redrawn whenever one of these is active.
    const bool instruments = std::any_of(active.begin(), active.end(), [](const Fault& f) {
        return f.kind == FaultKind::frozen || f.kind == FaultKind::bias;
    });
    if (active != shown_active_ || instruments) {
        shown_active_ = active;
        active_->clear();
        for (const Fault& fault : active) {
            QString both;
            if (fault.kind == FaultKind::frozen || fault.kind == FaultKind::bias) {
                // The instructor sees what the label shows and the truth.
                const double truth =
                    plant_values()[find_value(fault.target).value()].get(runner.circuit());
                // A frozen label shows the stored value whatever the truth is, a biased one the
                // truth plus the bias: with a truth of 2.5 and a bias of 0.3 the column reads "2.8
                // / 2.5".
                const double shown =
                    fault.kind == FaultKind::frozen ? fault.value : truth + fault.value;
                both = tr("%1 / %2").arg(number(shown), number(truth));
            }
            new QTreeWidgetItem(active_, {text_of(fault.target),
                                          fault.kind == FaultKind::frozen
                                              ? tr("frozen at %1").arg(number(fault.value))
                                              : describe(fault.kind, fault.value),
                                          both});
        }
    }
}

void MalfunctionPanel::cancel_selected() {
    const int row = armed_->indexOfTopLevelItem(armed_->currentItem());
    // With no row chosen the index is -1, and nothing is cancelled.
    if (row >= 0 && static_cast<std::size_t>(row) < shown_armed_.size()) {
        clock_.cancel(shown_armed_[static_cast<std::size_t>(row)]);
        refresh();
    }
}

void MalfunctionPanel::repair_selected() {
    const int row = active_->indexOfTopLevelItem(active_->currentItem());
    if (row >= 0 && static_cast<std::size_t>(row) < shown_active_.size()) {
        const Fault& fault = shown_active_[static_cast<std::size_t>(row)];
        // The kind goes with the target, so the command names the malfunction in the chosen row
        // and not just the component it sits on.
        give(Command{clock_.step(), Action::repair, fault.target, 0.0, fault.kind});
    }
}

void MalfunctionPanel::repair_all() {
    // "all" stands in the target's place, and the kind is left empty because a repair of
    // everything takes none.
    give(Command{clock_.step(), Action::repair, "all", 0.0, {}});
}

// Both repair buttons end here: the plant's refusal, if it gives one, goes to the same label
// start_chosen() uses, and the lists are redrawn whether or not the command was taken.
void MalfunctionPanel::give(const Command& command) {
    const Status status = clock_.give(command);
    problem_->setText(status.ok() ? QString() : problem_text(status));
    refresh();
}

}  // namespace ui

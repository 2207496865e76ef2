// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/MalfunctionPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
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

namespace ui {

namespace {

// The range, step and first value the value field offers for a kind; the
// command checks the exact bounds again.
struct ValueRange {
    double min;
    double max;
    double step;
    double start;
};

ValueRange value_range(const QString& target, FaultKind kind) {
    switch (kind) {
        case FaultKind::leak:
            return {0.01, 1.0, 0.05, 0.2};
        case FaultKind::slow:
            return {1.0, 100.0, 1.0, 4.0};
        case FaultKind::worn:
            return {0.01, 0.99, 0.05, 0.5};
        case FaultKind::fouling:
            return target.toStdString() == kHeatExchangerName ? ValueRange{0.01, 0.99, 0.05, 0.5}
                                                              : ValueRange{0.1, 100.0, 0.5, 3.0};
        case FaultKind::bias:
            return {-1000.0, 1000.0, 0.5, 1.0};
        default:
            return {0.0, 0.0, 0.0, 0.0};
    }
}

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

std::optional<std::uint64_t> step_of_plant_time(const QString& text) {
    // Blanks typed around the time are no part of it.
    const std::string typed = text.toStdString();
    constexpr std::string_view kBlanks = " \t\n\v\f\r";
    const std::size_t first = typed.find_first_not_of(kBlanks);
    if (first == std::string::npos) {
        return std::nullopt;
    }
    const std::size_t last = typed.find_last_not_of(kBlanks);
    return parse_plant_time(std::string_view(typed).substr(first, last - first + 1));
}

MalfunctionPanel::MalfunctionPanel(PlantClock& clock, QWidget* parent)
    : QWidget(parent), clock_(clock) {
    setObjectName(QStringLiteral("malfunctionPanel"));
    target_ = new QComboBox(this);
    target_->setObjectName(QStringLiteral("faultTarget"));
    for (const std::string& target : fault_targets()) {
        target_->addItem(text_of(target));
    }
    kind_ = new QComboBox(this);
    kind_->setObjectName(QStringLiteral("faultKind"));
    value_ = new QDoubleSpinBox(this);
    value_->setObjectName(QStringLiteral("faultValue"));
    value_->setDecimals(2);
    when_ = new QComboBox(this);
    when_->setObjectName(QStringLiteral("faultWhen"));
    when_->addItem(tr("now"));
    when_->addItem(tr("at plant time"));
    when_->addItem(tr("after a delay of"));
    time_ = new QLineEdit(this);
    time_->setObjectName(QStringLiteral("faultTime"));
    time_->setPlaceholderText(tr("m:ss"));
    time_->setMaximumWidth(80);
    start_ = new QPushButton(tr("Start"), this);
    start_->setObjectName(QStringLiteral("faultStart"));
    start_->setToolTip(tr("Start the malfunction now, or arm it for the plant time chosen"));
    problem_ = new QLabel(this);
    problem_->setObjectName(QStringLiteral("faultProblem"));
    problem_->setWordWrap(true);
    problem_->setStyleSheet(QStringLiteral("QLabel { color: #a00000; }"));

    auto* what = new QHBoxLayout;
    what->addWidget(target_, 1);
    what->addWidget(kind_, 1);
    what->addWidget(value_);
    auto* when = new QHBoxLayout;
    when->addWidget(when_, 1);
    when->addWidget(time_);
    when->addWidget(start_);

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
    layout->addLayout(what);
    layout->addLayout(when);
    layout->addWidget(problem_);
    layout->addLayout(armed_buttons);
    layout->addWidget(armed_, 1);
    layout->addLayout(active_buttons);
    layout->addWidget(active_, 1);

    connect(target_, &QComboBox::currentIndexChanged, this, &MalfunctionPanel::choose_target);
    connect(kind_, &QComboBox::currentIndexChanged, this, &MalfunctionPanel::choose_kind);
    connect(when_, &QComboBox::currentIndexChanged, this, &MalfunctionPanel::choose_when);
    connect(start_, &QPushButton::clicked, this, [this] { start_chosen(); });
    connect(time_, &QLineEdit::returnPressed, this, [this] { start_chosen(); });
    connect(cancel, &QPushButton::clicked, this, &MalfunctionPanel::cancel_selected);
    connect(repair, &QPushButton::clicked, this, &MalfunctionPanel::repair_selected);
    connect(repair_all_button, &QPushButton::clicked, this, &MalfunctionPanel::repair_all);
    connect(&clock_, &PlantClock::stepped, this, &MalfunctionPanel::refresh);
    connect(&clock_, &PlantClock::restored, this, &MalfunctionPanel::refresh);
    connect(&clock_, &PlantClock::event_happened, this, &MalfunctionPanel::refresh);

    choose_target();
    choose_when();
    refresh();
}

void MalfunctionPanel::choose_target() {
    const QSignalBlocker quiet(kind_);
    kind_->clear();
    for (FaultKind kind : fault_kinds_for(target_->currentText().toStdString())) {
        kind_->addItem(fault_kind_text(kind), static_cast<int>(kind));
    }
    choose_kind();
}

void MalfunctionPanel::choose_kind() {
    const auto kind = static_cast<FaultKind>(kind_->currentData().toInt());
    const bool valued = kind_->count() > 0 && fault_has_value(kind);
    value_->setEnabled(valued);
    if (valued) {
        const ValueRange range = value_range(target_->currentText(), kind);
        value_->setRange(range.min, range.max);
        value_->setSingleStep(range.step);
        value_->setValue(range.start);
    }
}

void MalfunctionPanel::choose_when() {
    time_->setEnabled(when_->currentIndex() != 0);
}

QString MalfunctionPanel::start_chosen() {
    const std::uint64_t now = clock_.step();
    std::uint64_t step = now;
    if (when_->currentIndex() != 0) {
        const auto time = step_of_plant_time(time_->text());
        if (!time) {
            problem_->setText(tr("Write the plant time as minutes and seconds, m:ss."));
            return problem_->text();
        }
        step = when_->currentIndex() == 1 ? *time : now + *time;
        if (step < now) {
            problem_->setText(tr("That plant time has passed."));
            return problem_->text();
        }
    }
    Command command;
    command.step = step;
    command.action = Action::fail;
    command.target = target_->currentText().toStdString();
    command.fault = static_cast<FaultKind>(kind_->currentData().toInt());
    command.value = value_->isEnabled() ? value_->value() : 0.0;
    const Status status = clock_.runner().schedule(command);
    problem_->setText(status.ok() ? QString() : problem_text(status));
    refresh();
    return problem_->text();
}

void MalfunctionPanel::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void MalfunctionPanel::refresh() {
    if (!isVisible()) {
        return;
    }
    const PlantRunner& runner = clock_.runner();
    std::vector<Command> armed;
    for (const Command& command : runner.pending()) {
        if (command.action == Action::fail || command.action == Action::repair) {
            armed.push_back(command);
        }
    }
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
        shown_step_ = ~std::uint64_t{0};
    }
    if (shown_step_ != runner.step()) {
        // The countdown in plant time.
        shown_step_ = runner.step();
        for (int i = 0; i < armed_->topLevelItemCount(); ++i) {
            const std::uint64_t due = shown_armed_[static_cast<std::size_t>(i)].step;
            armed_->topLevelItem(i)->setText(
                0, plant_time_text(due > shown_step_ ? due - shown_step_ : 0));
        }
    }
    const std::vector<Fault> active = active_faults(runner.circuit());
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
    if (row >= 0 && static_cast<std::size_t>(row) < shown_armed_.size()) {
        clock_.runner().cancel(shown_armed_[static_cast<std::size_t>(row)]);
        refresh();
    }
}

void MalfunctionPanel::repair_selected() {
    const int row = active_->indexOfTopLevelItem(active_->currentItem());
    if (row >= 0 && static_cast<std::size_t>(row) < shown_active_.size()) {
        const Fault& fault = shown_active_[static_cast<std::size_t>(row)];
        give(Command{clock_.step(), Action::repair, fault.target, 0.0, fault.kind});
    }
}

void MalfunctionPanel::repair_all() {
    give(Command{clock_.step(), Action::repair, "all", 0.0, {}});
}

void MalfunctionPanel::give(const Command& command) {
    const Status status = clock_.give(command);
    problem_->setText(status.ok() ? QString() : problem_text(status));
    refresh();
}

}  // namespace ui

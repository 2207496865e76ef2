// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/FaultChooser.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <string>
#include <string_view>

#include "model/ComponentNames.h"
#include "model/Malfunction.h"
#include "model/PlantTime.h"
#include "ui/ModelTexts.h"

namespace ui {

namespace {

// The range, step and first value the value field offers for a kind; the
// command checks the exact bounds again.
struct ValueRange {
    // Both bounds can themselves be chosen, as setRange() includes its ends.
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
            // Fouling is the one kind whose range depends on the target, so the range must be set
            // again when the target changes, even if the kind stays the same.
            return target.toStdString() == kHeatExchangerName ? ValueRange{0.01, 0.99, 0.05, 0.5}
                                                              : ValueRange{0.1, 100.0, 0.5, 3.0};
        case FaultKind::bias:
            return {-1000.0, 1000.0, 0.5, 1.0};
        default:
            // A kind not listed above would hold the field at 0.
            return {0.0, 0.0, 0.0, 0.0};
    }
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
    // The length counts both ends: in " 1:30 " first is 1 and last is 4, giving 4 characters. The
    // view points into typed, which lives until the call is over. Blanks inside the text are left
    // for the parser to judge.
    return parse_plant_time(std::string_view(typed).substr(first, last - first + 1));
}

// The prefix goes into the children's object names, so that several choosers can be told apart.
FaultChooser::FaultChooser(const QString& prefix, bool with_delay, QWidget* parent)
    : QWidget(parent) {
    target_ = new QComboBox(this);
    target_->setObjectName(prefix + QStringLiteral("Target"));
    for (const std::string& target : fault_targets()) {
        target_->addItem(QString::fromStdString(target));
    }
    kind_ = new QComboBox(this);
    kind_->setObjectName(prefix + QStringLiteral("Kind"));
    value_ = new QDoubleSpinBox(this);
    value_->setObjectName(prefix + QStringLiteral("Value"));
    // The spin box rounds its bounds as well as its value to this many decimals; with fewer than
    // two, the lower bound 0.01 would become 0.
    value_->setDecimals(2);
    when_ = new QComboBox(this);
    when_->setObjectName(prefix + QStringLiteral("When"));
    // now() and chosen() go by the position of these entries: 0 is now, 1 a plant time, 2 a delay.
    // The optional entry comes last so that leaving it out moves no other.
    when_->addItem(tr("now"));
    when_->addItem(tr("at plant time"));
    if (with_delay) {
        when_->addItem(tr("after a delay of"));
    }
    time_ = new QLineEdit(this);
    time_->setObjectName(prefix + QStringLiteral("Time"));
    time_->setPlaceholderText(tr("m:ss"));
    time_->setMaximumWidth(80);

    auto* what = new QHBoxLayout;
    what->addWidget(target_, 1);
    what->addWidget(kind_, 1);
    what->addWidget(value_);
    when_row_ = new QHBoxLayout;
    when_row_->addWidget(when_, 1);
    when_row_->addWidget(time_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(what);
    layout->addLayout(when_row_);

    connect(target_, &QComboBox::currentIndexChanged, this, &FaultChooser::choose_target);
    connect(kind_, &QComboBox::currentIndexChanged, this, &FaultChooser::choose_kind);
    connect(when_, &QComboBox::currentIndexChanged, this, &FaultChooser::choose_when);
    // The boxes were filled before their signals were connected, so the first state of the
    // dependent fields is set here by hand.
    choose_target();
    choose_when();
}

void FaultChooser::choose_target() {
    // Clearing and refilling would run choose_kind() on a half-filled list. It is called once at
    // the end instead, which also covers a new target whose first kind has the same index as
    // before.
    const QSignalBlocker quiet(kind_);
    kind_->clear();
    for (FaultKind kind : fault_kinds_for(target_->currentText().toStdString())) {
        // The kind travels as item data, so reading it back does not depend on the translated text
        // or the order of the list.
        kind_->addItem(fault_kind_text(kind), static_cast<int>(kind));
    }
    choose_kind();
}

void FaultChooser::choose_kind() {
    const auto kind = static_cast<FaultKind>(kind_->currentData().toInt());
    // With an empty list the data reads as 0, which would pass for a real kind; the count rules
    // that out.
    const bool valued = kind_->count() > 0 && fault_has_value(kind);
    value_->setEnabled(valued);
    if (valued) {
        const ValueRange range = value_range(target_->currentText(), kind);
        // The range has to come before the value, which is clamped to it: going from worn to slow,
        // a start of 4 would otherwise be cut to 0.99. Whatever was typed for the previous kind is
        // replaced.
        value_->setRange(range.min, range.max);
        value_->setSingleStep(range.step);
        value_->setValue(range.start);
    }
}

void FaultChooser::choose_when() {
    time_->setEnabled(!now());
}

bool FaultChooser::now() const {
    return when_->currentIndex() == 0;
}

// Gives the command, with problem emptied, or nothing, with problem saying why. The present step
// is the caller's to supply; it is both the time for "now" and the earliest step accepted.
std::optional<Command> FaultChooser::chosen(std::uint64_t present, QString& problem) const {
    std::uint64_t step = present;
    if (!now()) {
        const auto time = step_of_plant_time(time_->text());
        if (!time) {
            problem = tr("Write the plant time as minutes and seconds, m:ss.");
            return std::nullopt;
        }
        // With the plant at step 600 and a typed time of 300 steps, a plant time gives 300 and is
        // refused, while a delay gives 900. The present step itself is accepted.
        step = when_->currentIndex() == 1 ? *time : present + *time;
        if (step < present) {
            problem = tr("That plant time has passed.");
            return std::nullopt;
        }
    }
    Command command;
    command.step = step;
    command.action = Action::fail;
    command.target = target_->currentText().toStdString();
    command.fault = static_cast<FaultKind>(kind_->currentData().toInt());
    // A kind without a value leaves the previous number standing in the disabled field, so 0 is
    // sent in its place.
    command.value = value_->isEnabled() ? value_->value() : 0.0;
    problem.clear();
    return command;
}

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The choice of a malfunction: a target, a kind that fits it, its value
// where it has one, and when it starts: now, at a plant time, or (where
// offered) after a delay of plant time. The instructor's malfunction panel
// and the Class tab's group actions both choose through it; what it gives
// is a fail command of the common type, for the caller to give.
#pragma once

#include <QWidget>
#include <cstdint>
#include <optional>

#include "model/Command.h"

class QComboBox;
class QDoubleSpinBox;
class QHBoxLayout;
class QLineEdit;

namespace ui {

// The step of a plant time written "m:ss" or "m:ss.s" as every plant time
// is read (parse_plant_time() of PlantTime.h), with any blanks around it;
// nothing if the text is not one.
std::optional<std::uint64_t> step_of_plant_time(const QString& text);

class FaultChooser : public QWidget {
    Q_OBJECT

  public:
    // The fields are named `prefix` + "Target", "Kind", "Value", "When" and
    // "Time"; "after a delay" is offered only `with_delay`.
    FaultChooser(const QString& prefix, bool with_delay, QWidget* parent = nullptr);

    // The row of "when", for the caller's button after it.
    QHBoxLayout* when_row() const { return when_row_; }
    QLineEdit* time_field() const { return time_; }
    // Whether the malfunction starts now, at the plant's present step.
    bool now() const;
    // The fail command chosen for a plant at step `present`; nothing, with
    // `problem` saying why, if the time is not one or has passed.
    std::optional<Command> chosen(std::uint64_t present, QString& problem) const;

  private:
    void choose_target();
    void choose_kind();
    void choose_when();

    QComboBox* target_ = nullptr;
    QComboBox* kind_ = nullptr;
    QDoubleSpinBox* value_ = nullptr;
    QComboBox* when_ = nullptr;
    QLineEdit* time_ = nullptr;
    QHBoxLayout* when_row_ = nullptr;
};

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's malfunctions: choose a target and a kind (only the kinds
// that fit the target), its value where it has one, and when it starts:
// now, at a plant time, or after a delay of plant time. Armed malfunctions
// are listed with their countdown in plant time and can be cancelled;
// active ones are listed, an instrument fault with what its label shows
// beside the true value, and can be repaired one by one or all at once.
//
// Everything goes to the plant (PlantControl.h) as commands (fail,
// repair), so a malfunction acts at an exact step whatever the speed.
// Lifetime: the plant's control must outlive the panel.
#pragma once

#include <QWidget>
#include <optional>
#include <vector>

#include "model/Command.h"
#include "model/Malfunction.h"
#include "ui/FaultChooser.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace ui {

class PlantControl;

class MalfunctionPanel : public QWidget {
    Q_OBJECT

  public:
    explicit MalfunctionPanel(PlantControl& clock, QWidget* parent = nullptr);

    // Starts or arms the malfunction the controls describe. Empty on
    // success, otherwise why not (shown beside the button as well).
    QString start_chosen();

  protected:
    // The lists are kept up to date only while the panel is shown: hidden,
    // it costs the plant's tick nothing, and it catches up when shown.
    void showEvent(QShowEvent* event) override;

  private:
    // Shows the armed and active lists as the plant stands.
    void refresh();
    void cancel_selected();
    void repair_selected();
    void repair_all();
    void give(const Command& command);

    PlantControl& clock_;
    FaultChooser* chooser_ = nullptr;
    QPushButton* start_ = nullptr;
    QLabel* problem_ = nullptr;
    QTreeWidget* armed_ = nullptr;
    QTreeWidget* active_ = nullptr;
    std::vector<Command> shown_armed_;
    std::vector<Fault> shown_active_;
    std::uint64_t shown_step_ = ~std::uint64_t{0};
};

}  // namespace ui

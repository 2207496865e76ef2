// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A trainee's plant in the class as the instructor's controls steer it
// (PlantControl.h): run and freeze are the teacher's freeze, the speed the
// trainee's own, a reset the trainee's restart, a backtrack the trainee's
// (Trainee::backtrack_to()); every command is the teacher's, given as the
// group actions give theirs (classroom/ClassActions.h), and the trainee's
// page is told. A trainee's plant is never put into a snapshot and has no
// checkpoints to return to: its run must replay from its lesson's start.
//
// The signals follow the server's ticks and the trainee's plant, whoever
// changed it (the trainee, a group action, these controls). When the
// trainee leaves the class, or the server ends, gone() is emitted once; the
// control then answers a plant at its start, frozen, and acts on nothing.
//
// Lifetime: made for a trainee of a running server; it notices the
// server's end by itself.
#pragma once

#include <QPointer>
#include <QString>
#include <memory>
#include <vector>

#include "display/Graphics.h"

#include "runner/PlantRunner.h"
#include "ui/PlantControl.h"

namespace classroom {
class ClassServer;
class Trainee;
}  // namespace classroom

namespace ui {

class TraineeControl final : public PlantControl, private PlantListener {
    Q_OBJECT

  public:
    TraineeControl(classroom::ClassServer& server, QString token, QObject* parent = nullptr);
    ~TraineeControl() override;

    const QString& token() const { return token_; }
    // The trainee, while in the class; null once gone.
    const classroom::Trainee* trainee() const;

    const PlantRunner& plant() const override;
    bool running() const override;
    void set_running(bool running) override;
    void step_once() override;
    int speed_index() const override;
    void set_speed_index(int index) override;
    Status give(const Command& command) override;
    bool cancel(const Command& command) override;
    QString snapshot_name() const override;
    bool restorable() const override { return false; }
    void restore(const snapshot::PlantState& /*state*/) override {}
    void reset() override;
    Status backtrack_to(std::size_t index) override;
    const std::vector<snapshot::PlantState>& checkpoints() const override { return none_; }
    void return_to_checkpoint(std::size_t /*index*/) override {}

  signals:
    // The trainee left the class, or the class ended.
    void gone();

  private:
    // The trainee while it is the one listened to; null once gone.
    classroom::Trainee* live() const;
    // After the server's tick: what changed since the last look.
    void look();
    void plant_event(const PlantEvent& event) override;
    void plant_restored(std::uint64_t step, bool new_run) override;

    QPointer<classroom::ClassServer> server_;
    QString token_;
    classroom::Trainee* listened_ = nullptr;
    std::vector<snapshot::PlantState> none_;
    // The plant answered once the trainee is gone.
    mutable NullGraphics no_surface_;
    mutable std::unique_ptr<PlantRunner> left_;
    // What was seen at the last look.
    std::uint64_t seen_step_ = 0;
    bool seen_frozen_ = false;
    int seen_speed_ = -1;
    std::uint64_t seen_newest_point_ = ~std::uint64_t{0};
};

}  // namespace ui

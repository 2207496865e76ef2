// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/TraineeControl.h"

#include "classroom/ClassActions.h"
#include "classroom/ClassServer.h"
#include "classroom/Trainee.h"

namespace ui {

// With a token that names no trainee, nothing is connected and gone() is never emitted; the
// control then answers as it does for a trainee who has left. Otherwise the seen_ fields start
// from the trainee's present state, so that the first look() reports only what changed after this.
TraineeControl::TraineeControl(classroom::ClassServer& server, QString token, QObject* parent)
    : PlantControl(parent), server_(&server), token_(std::move(token)) {
    listened_ = server.trainee(token_);
    if (listened_ == nullptr) {
        return;
    }
    listened_->add_listener(this);
    connect(&server, &classroom::ClassServer::ticked, this, &TraineeControl::look);
    connect(&server, &classroom::ClassServer::roster_changed, this, &TraineeControl::look);
    connect(&server, &QObject::destroyed, this, &TraineeControl::look);
    seen_step_ = listened_->runner().step();
    seen_frozen_ = listened_->frozen();
    seen_speed_ = listened_->speed_index();
    const auto& points = listened_->runner().backtrack_points();
    // One is added so that 0 can mean "no points": a newest point at step 0 is kept as 1, one at
    // step 1500 as 1501.
    seen_newest_point_ = points.empty() ? 0 : points.back().step + 1;
}

TraineeControl::~TraineeControl() {
    if (classroom::Trainee* trainee = live()) {
        trainee->remove_listener(this);
    }
}

// Call this before each use of listened_, which may point to a trainee already destroyed. Here the
// pointer is only compared, never followed, and server_ is tested before it is used.
classroom::Trainee* TraineeControl::live() const {
    // A trainee removed from the class is gone with its plant: another
    // trainee, or none, has the token then.
    if (listened_ == nullptr || server_.isNull() || server_->trainee(token_) != listened_) {
        return nullptr;
    }
    return listened_;
}

const classroom::Trainee* TraineeControl::trainee() const {
    return live();
}

void TraineeControl::look() {
    if (listened_ == nullptr) {
        return;
    }
    classroom::Trainee* trainee = live();
    // listened_ is cleared before the signal, so that later calls stop at the top and gone() is
    // not emitted twice.
    if (trainee == nullptr) {
        // Its runner went with it: nothing to unlisten.
        listened_ = nullptr;
        emit gone();
        return;
    }
    const std::uint64_t step = trainee->runner().step();
    const auto& points = trainee->runner().backtrack_points();
    const std::uint64_t newest = points.empty() ? 0 : points.back().step + 1;
    // The comparisons are made, and the seen_ fields brought up to date, before any signal goes
    // out: a slot that calls back into this control and so into look() finds nothing new and does
    // not set off the same signals again.
    const bool controls = trainee->frozen() != seen_frozen_ ||
                          trainee->speed_index() != seen_speed_ || newest != seen_newest_point_;
    seen_frozen_ = trainee->frozen();
    seen_speed_ = trainee->speed_index();
    seen_newest_point_ = newest;
    if (step != seen_step_) {
        seen_step_ = step;
        emit stepped();
    }
    if (controls) {
        emit controls_changed();
    }
}

// The plant answered after the trainee has gone is made on the first call that needs it and then
// kept, so the reference returned stays valid as long as the control does.
const PlantRunner& TraineeControl::plant() const {
    if (const classroom::Trainee* trainee = live()) {
        return trainee->runner();
    }
    if (left_ == nullptr) {
        left_ = std::make_unique<PlantRunner>(no_surface_, PlantRunner::Options{});
    }
    return *left_;
}

bool TraineeControl::running() const {
    const classroom::Trainee* trainee = live();
    return trainee != nullptr && !trainee->frozen();
}

// A group action on a group of one. look() follows at once, so that the signals do not wait for
// the server's next tick; the other steering methods do the same.
void TraineeControl::set_running(bool running) {
    if (live() != nullptr) {
        classroom::freeze_group(*server_, {token_}, !running);
        look();
    }
}

void TraineeControl::step_once() {
    if (live() != nullptr) {
        // Refused only in the briefing and after the end, where the
        // trainee's cell says why.
        if (const Status asked = classroom::step_one(*server_, token_); asked) {
            look();
        }
    }
}

int TraineeControl::speed_index() const {
    const classroom::Trainee* trainee = live();
    return trainee != nullptr ? trainee->speed_index() : lesson::kNormalSpeed;
}

void TraineeControl::set_speed_index(int index) {
    if (live() != nullptr && index >= 0 &&
        static_cast<std::size_t>(index) < lesson::kSpeeds.size()) {
        classroom::speed_group(*server_, {token_}, index);
        look();
    }
}

Status TraineeControl::give(const Command& command) {
    if (live() == nullptr) {
        return Status::error("the trainee has left the class");
    }
    // True when the command's step is not after the plant's: with the plant at step 500, commands
    // for steps 0 and 500 give true, one for 501 gives false. listened_ may be followed here
    // because live() has just answered it.
    const bool now = command.step <= listened_->runner().step();
    return classroom::give_group(*server_, {token_}, command, now);
}

bool TraineeControl::cancel(const Command& command) {
    return live() != nullptr && classroom::cancel_one(*server_, token_, command);
}

QString TraineeControl::snapshot_name() const {
    const classroom::Trainee* trainee = live();
    return trainee != nullptr ? trainee->file_stem() : QString();
}

void TraineeControl::reset() {
    if (live() != nullptr) {
        classroom::restart_group(*server_, {token_});
        look();
    }
}

Status TraineeControl::backtrack_to(std::size_t index) {
    if (live() == nullptr) {
        return Status::error("the trainee has left the class");
    }
    Status back = classroom::backtrack_one(*server_, token_, index);
    // Runs after a refusal too; it emits only if something did change.
    look();
    return back;
}

void TraineeControl::plant_event(const PlantEvent& event) {
    emit event_happened(event);
}

void TraineeControl::plant_restored(std::uint64_t step, bool new_run) {
    // Taking the step over here keeps the next look() from reporting the jump as an ordinary
    // stepped(). The other seen_ fields are left to that look(), which compares them as usual.
    seen_step_ = step;
    emit restored(new_run);
    emit controls_changed();
}

}  // namespace ui

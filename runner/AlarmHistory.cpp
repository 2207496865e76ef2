// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runner/AlarmHistory.h"

#include <algorithm>
#include <limits>

#include "runner/PlantRunner.h"

AlarmHistory::AlarmHistory(PlantRunner& runner) : runner_(runner), start_(runner.step()) {
    runner_.add_listener(this);
}

AlarmHistory::~AlarmHistory() {
    runner_.remove_listener(this);
}

void AlarmHistory::plant_event(const PlantEvent& event) {
    switch (event.kind) {
        case EventKind::alarm_raised:
            raisings_.push_back({{event.target, event.step, std::nullopt}, std::nullopt});
            break;
        case EventKind::alarm_acknowledged:
        case EventKind::alarm_shelved:
            // The open raisings of a tag are its latest: every older one was
            // answered or shelved before a newer one could be.
            for (auto r = raisings_.rbegin(); r != raisings_.rend(); ++r) {
                if (r->wait.tag != event.target) {
                    continue;
                }
                if (!r->open()) {
                    break;
                }
                if (event.kind == EventKind::alarm_acknowledged) {
                    r->wait.acknowledged = event.step;
                } else {
                    r->shelved = event.step;
                }
            }
            break;
        default:
            break;
    }
}

void AlarmHistory::plant_restored(std::uint64_t step, bool new_run) {
    if (new_run || step < start_) {
        raisings_.clear();
        start_ = step;
        return;
    }
    while (!raisings_.empty() && raisings_.back().wait.raised > step) {
        raisings_.pop_back();
    }
    const AlarmSet& alarms = runner_.alarms();
    for (Raising& r : raisings_) {
        // Whether the alarm's restored state still waits for an answer, or
        // is shelved: an answer at `step` it does not show came after the
        // state was kept.
        bool waiting = false;
        bool shelved = false;
        if (const auto i = alarms.find(r.wait.tag)) {
            const AlarmStatus& s = alarms.statuses()[*i];
            waiting = s.state == AlarmState::active || s.state == AlarmState::returned;
            shelved = s.shelved_until > step;
        }
        if (r.wait.acknowledged &&
            (*r.wait.acknowledged > step || (*r.wait.acknowledged == step && waiting))) {
            r.wait.acknowledged.reset();
        }
        if (r.shelved && (*r.shelved > step || (*r.shelved == step && !shelved))) {
            r.shelved.reset();
        }
    }
}

AlarmFigures AlarmHistory::figures(std::uint64_t now) const {
    AlarmFigures f;
    // The raisings up to `now`: a prefix, as they are in order of step.
    const auto end = std::find_if(raisings_.begin(), raisings_.end(),
                                  [now](const Raising& r) { return r.wait.raised > now; });
    const auto n = static_cast<std::size_t>(end - raisings_.begin());
    f.raised = n;
    if (now > start_) {
        f.per_10_minutes = static_cast<double>(n) * static_cast<double>(kWindowSteps) /
                           static_cast<double>(now - start_);
    }
    f.waits.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        AlarmWait wait = raisings_[i].wait;
        if (wait.acknowledged && *wait.acknowledged > now) {
            wait.acknowledged.reset();
        }
        f.waits.push_back(std::move(wait));
    }

    // A sweep over the steps at which the count of the window ending there
    // changes: a raising at r enters the windows ending at r and leaves
    // those ending at r + kWindowSteps. Between two such steps the count,
    // and so whether the steps are in flood, stays.
    constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
    const auto raised_at = [&](std::size_t i) { return raisings_[i].wait.raised; };
    const std::uint64_t past_now = now + 1;
    std::size_t entered = 0;
    std::size_t left = 0;
    bool flooding = false;
    std::uint64_t flood_from = 0;
    while (true) {
        const std::uint64_t enter = entered < n ? raised_at(entered) : kNever;
        const std::uint64_t leave = left < entered ? raised_at(left) + kWindowSteps : kNever;
        const std::uint64_t t = std::min(enter, leave);
        if (t >= past_now) {
            break;
        }
        while (entered < n && raised_at(entered) == t) {
            ++entered;
        }
        while (left < entered && raised_at(left) + kWindowSteps == t) {
            ++left;
        }
        const std::size_t count = entered - left;
        f.most_in_10_minutes = std::max(f.most_in_10_minutes, count);
        if (count >= kFloodCount) {
            if (!flooding) {
                flooding = true;
                flood_from = t;
            }
        } else if (flooding) {
            flooding = false;
            f.longest_flood = std::max(f.longest_flood, t - flood_from);
        }
    }
    if (flooding) {
        f.longest_flood = std::max(f.longest_flood, past_now - flood_from);
    }
    return f;
}

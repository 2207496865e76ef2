// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "PlantHistory.h"

#include <algorithm>

PlantHistory::PlantHistory(std::size_t capacity) : capacity_(std::max<std::size_t>(capacity, 1)) {}

void PlantHistory::record(std::uint64_t step, const csv::PlantRow& row) {
    if (size_ == steps_.size() && size_ < capacity_) {
        // Not full yet: one more slot, the room doubling up to the capacity
        // and never beyond it.
        if (steps_.size() == steps_.capacity()) {
            const std::size_t room =
                std::min(std::max<std::size_t>(2 * steps_.size(), 64), capacity_);
            steps_.reserve(room);
            rows_.reserve(room);
        }
        steps_.push_back(step);
        rows_.push_back(row);
        ++size_;
        return;
    }
    if (size_ == capacity_) {
        start_ = slot(1);
        --size_;
    }
    const std::size_t at = slot(size_);
    steps_[at] = step;
    rows_[at] = row;
    ++size_;
}

void PlantHistory::cut_from(std::uint64_t step) {
    size_ = first_from(step);
}

std::size_t PlantHistory::first_from(std::uint64_t step) const {
    // The steps rise from the oldest row to the newest.
    std::size_t low = 0;
    std::size_t high = size_;
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (step_at(middle) < step) {
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return low;
}

std::string PlantHistory::to_csv() const {
    std::string text = csv::header_line();
    text.reserve(text.size() + size_ * csv::kMaxRowLength / 2);
    csv::RowFormatter formatter;
    char row[csv::kMaxRowLength];
    for (std::size_t i = 0; i < size_; ++i) {
        text.append(row, formatter.write_row(row, step_at(i), row_at(i)));
    }
    return text;
}

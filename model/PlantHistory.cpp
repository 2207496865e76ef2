// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/PlantHistory.h"

#include <algorithm>
#include <bit>

PlantHistory::PlantHistory(std::size_t capacity, std::size_t block_rows)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      block_shift_(static_cast<unsigned>(
          std::countr_zero(std::bit_ceil(std::max<std::size_t>(block_rows, 1))))),
      block_mask_((std::size_t{1} << block_shift_) - 1) {}

void PlantHistory::record(std::uint64_t step, const csv::PlantRow& row) {
    if (size_ == used_ && used_ < capacity_) {
        // Not full yet: the next slot, in a new block once the last is full;
        // the last block holds no more than the capacity needs.
        if (used_ == room_) {
            const std::size_t rows = std::min(block_mask_ + 1, capacity_ - room_);
            blocks_.push_back({std::make_unique_for_overwrite<std::uint64_t[]>(rows),
                               std::make_unique_for_overwrite<csv::PlantRow[]>(rows)});
            room_ += rows;
        }
        put(used_, step, row);
        ++used_;
        ++size_;
        return;
    }
    if (size_ == capacity_) {
        start_ = slot(1);
        --size_;
    }
    put(slot(size_), step, row);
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

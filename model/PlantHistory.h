// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The plant's recent past: one row of every column (see PlantValues.h) per
// step, in a ring of fixed capacity, so that a run of any length keeps the
// same memory. The ring's memory is taken as rows come, not up front: a
// plant that has run for a minute holds a minute's rows, and the full ring
// only once the capacity is reached.
//
// The plant's clock records the row of each step as it is taken; a reset, a
// snapshot or a backtrack cuts the rows after the restored step away, so the
// history never holds a future that was undone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/PlantCsv.h"
#include "model/Steg.h"

class PlantHistory {
  public:
    // 60 minutes of plant time at 0.2 s a step, and the row it starts from.
    static constexpr std::size_t kHourOfSteps = 60 * 60 * kStepsPerSecond + 1;
    // Rows are kept in blocks of this many, about 100 kB: memory comes a
    // block at a time, and a row once written never moves.
    static constexpr std::size_t kBlockRows = 256;

    // Room for `capacity` rows (at least 1); the oldest goes when it is full.
    // Nothing is allocated until the first row comes. `block_rows` is
    // rounded up to a power of two.
    explicit PlantHistory(std::size_t capacity = kHourOfSteps, std::size_t block_rows = kBlockRows);

    // Adds the row of `step`, which must come after the newest row's step.
    void record(std::uint64_t step, const csv::PlantRow& row);
    // Drops every row of `step` and after.
    void cut_from(std::uint64_t step);
    void clear() { size_ = 0; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // Row `i`, oldest first.
    std::uint64_t step_at(std::size_t i) const {
        const std::size_t s = slot(i);
        return blocks_[s >> block_shift_].steps[s & block_mask_];
    }
    const csv::PlantRow& row_at(std::size_t i) const {
        const std::size_t s = slot(i);
        return blocks_[s >> block_shift_].rows[s & block_mask_];
    }
    // The index of the first row whose step is `step` or later; size() if none.
    std::size_t first_from(std::uint64_t step) const;

    // The rows as the simulator's CSV: the header, then every row oldest
    // first.
    std::string to_csv() const;

  private:
    // The tests read the memory taken (PlantHistoryTestAccess, under tests/).
    friend struct PlantHistoryTestAccess;

    struct Block {
        std::unique_ptr<std::uint64_t[]> steps;
        std::unique_ptr<csv::PlantRow[]> rows;
    };

    // The slots are numbered across the blocks. Until the ring is full the
    // rows lie in order from slot 0 (start_ is 0); from then on the ring is
    // the used_ = capacity_ slots.
    std::size_t slot(std::size_t i) const {
        const std::size_t s = start_ + i;  // start_ and i are below used_
        return s < used_ ? s : s - used_;
    }
    void put(std::size_t at, std::uint64_t step, const csv::PlantRow& row) {
        Block& block = blocks_[at >> block_shift_];
        block.steps[at & block_mask_] = step;
        block.rows[at & block_mask_] = row;
    }

    std::size_t capacity_;
    unsigned block_shift_;    // log2 of the rows in a block
    std::size_t block_mask_;  // rows in a block, less 1
    std::vector<Block> blocks_;
    std::size_t room_ = 0;   // slots in the blocks
    std::size_t used_ = 0;   // slots ever written: the ring's length
    std::size_t start_ = 0;  // slot of the oldest row
    std::size_t size_ = 0;
};

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/LabelBoard.h"

// Hands out labels as indexes into one list, which stay valid as it grows; drawing a label clears
// its mark, a drawing across its box sets it.
LabelBoard::Slot LabelBoard::add() {
    labels_.emplace_back();
    return labels_.size() - 1;
}

void LabelBoard::drawn(Slot slot, const PixelBox& box) {
    labels_[slot].box = box;
    labels_[slot].touched = false;
}

void LabelBoard::overdrawn(const PixelBox& box) {
    for (Label& label : labels_) {
        if (label.box.intersects(box)) {
            label.touched = true;
        }
    }
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/VVS.h"

#include "model/Etikett.h"

#include <utility>

// Links components into a chain and gives them do-nothing defaults, label drawing and faulty
// readings. Each constructor puts its component at the head, so the newest comes first. A label's
// value goes through shown() into text, which is repainted only if it differs from the text last
// drawn, its slot was touched, or all_labels_ is set.
VVS::VVS(VVS*& first, Graphics& Canvas_, const char* namn_, int x_, int y_)
    : namn(namn_), x(x_), y(y_), Canvas(Canvas_), next(first) {
    first = this;
}

int VVS::get_x() const {
    return x;
}
int VVS::get_y() const {
    return y;
}
void VVS::rita() {}
void VVS::dynamik(double) {}
void VVS::display() {}
VVS* VVS::klick(int, int) {
    return nullptr;
}
void VVS::open() {}
void VVS::close() {}
bool VVS::is_pump() const {
    return false;
}
void VVS::set_gt(double) {}
double VVS::get_gt() const {
    return 0.0;
}

void VVS::refresh_label(int label, std::string& old_buf, int dx, int dy, const char* format,
                        double value) {
    std::string text = formatera_etikett(format, shown(label, value));
    // On a surface that draws nothing no label can touch another.
    LabelBoard* const board = Canvas.draws() ? board_ : nullptr;
    // A reference, so the number add() returns stays in slots_ and the label is registered only
    // once.
    LabelBoard::Slot& slot = slots_[static_cast<std::size_t>(label)];
    if (board != nullptr && slot == kNoSlot) {
        slot = board->add();
    }
    // Compares texts, not values: under "%.1f", going from 2.01 to 2.04 leaves "2.0" and counts as
    // unchanged.
    const bool changed = text != old_buf;
    if (!changed && !all_labels_ && (board == nullptr || !board->touched(slot))) {
        return;
    }
    const Font font = TextFont();
    const auto px = static_cast<float>(x + dx);
    const auto py = static_cast<float>(y + dy);
    // Paints out the old text, so it must come before old_buf takes the new one.
    Canvas.DrawString(old_buf.c_str(), font, SolidBrush(Color::LightGray()), px, py);
    old_buf = std::move(text);
    Canvas.DrawString(old_buf.c_str(), font, SolidBrush(Color::Black()), px, py);
    if (board != nullptr) {
        if (changed) {
            // The old text's pixels the new one does not cover are left
            // LightGray: they touch every label they may reach.
            board->overdrawn(board->box(slot));
            // Replaces the slot's box, so the old box has to be passed to overdrawn() first.
            board->drawn(slot, Canvas.TextBox(old_buf.c_str(), font, px, py));
        } else {
            board->drawn(slot, board->box(slot));
        }
    }
}

void VVS::rita_namn(int dx, int dy) {
    Canvas.DrawString(namn.c_str(), TextFont(), SolidBrush(Color::Black()),
                      static_cast<float>(x + dx), static_cast<float>(y + dy));
}

void VVS::rita_anslutningar(const VVS& in, const VVS& ut) {
    const Pen blue(Color::Blue());
    Canvas.DrawLine(blue, x, y, in.get_x(), y);
    Canvas.DrawLine(blue, in.get_x(), y, in.get_x(), in.get_y());
    Canvas.DrawLine(blue, x, y, ut.get_x(), y);
    Canvas.DrawLine(blue, ut.get_x(), y, ut.get_x(), ut.get_y());
}

void VVS::set_label_fault(int label, const LabelFault& fault) {
    label_faults_[static_cast<std::size_t>(label)] = fault;
    // Recomputed over all labels, since clearing one fault must not hide another that is still
    // active.
    has_label_faults_ = false;
    for (const LabelFault& f : label_faults_) {
        has_label_faults_ = has_label_faults_ || f.frozen || f.biased;
    }
}

double VVS::faulty_reading(int label, double value) const {
    const LabelFault& fault = label_faults_[static_cast<std::size_t>(label)];
    double reading = fault.frozen ? fault.reading : value;
    // Bias also applies to a frozen reading: frozen at 41.25 with bias 0.5 shows 41.75, whatever
    // the value.
    if (fault.biased) {
        reading = reading + fault.bias;
    }
    return reading;
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The component base and the component chain.
//
// Every element of the plant derives from VVS. A component links itself in
// front of the chain when it is built: the chain head passed to the
// constructor is updated to the new component, whose nextkomp() is the head
// it replaced. The chain does not own its components; whoever builds them
// keeps them alive for as long as the chain is walked.
//
// A component holds a reference to the drawing surface it draws on, which
// must outlive it.
#pragma once

#include <array>
#include <string>

#include "display/Graphics.h"
#include "model/LabelBoard.h"

// An instrument fault on one value label: the label shows a kept reading
// instead of the value, or the value plus a bias (see Malfunction.h).
struct LabelFault {
    bool frozen = false;
    double reading = 0.0;  // shown while frozen
    bool biased = false;
    double bias = 0.0;  // added to what is shown
};

class VVS {
  public:
    // Links the component in front of the chain headed by `first` (which is
    // set to the new component), then takes the surface, a copy of the name
    // (Windows-1252, must not be null) and the position in client pixels.
    VVS(VVS*& first, Graphics& Canvas, const char* namn, int x, int y);
    virtual ~VVS() = default;
    VVS(const VVS&) = delete;
    VVS& operator=(const VVS&) = delete;

    virtual int get_x() const;
    virtual int get_y() const;
    // Draws the static symbol: shape, name and connection lines.
    virtual void rita();
    // Advances the component by one step of `dt` seconds.
    virtual void dynamik(double dt);
    // Refreshes the component's value labels: a label whose text is what it
    // already shows is left as it is, unless its board tells that a drawing
    // may have touched it since (see LabelBoard.h).
    virtual void display();
    // While on, display() draws every value label anew, changed or not, as
    // it must after the surface was cleared and the symbols drawn again.
    // Off by default.
    void set_redraw_every_label(bool on) { all_labels_ = on; }
    // The board the component's labels are noted on, shared by the labels
    // of every component on the surface; it must outlive the component.
    // Null, the default, for a component on its own: its labels are then
    // drawn only when their text changes.
    void set_label_board(LabelBoard* board) { board_ = board; }
    // The component itself if (mx, my) lies on it, otherwise null.
    virtual VVS* klick(int mx, int my);
    // Operator commands: open a valve or start the pump; close or stop.
    // They change the component's command and nothing else; whoever gives
    // one writes its log line (see PlantRunner.h).
    virtual void open();
    virtual void close();
    virtual bool is_pump() const;
    // Sets the travel-time constant (full strokes per second).
    virtual void set_gt(double gt);
    virtual double get_gt() const;

    // The component built just before this one; null at the end of the chain.
    VVS* nextkomp() const { return next; }
    // The name, Windows-1252.
    const std::string& get_namn() const { return namn; }

    // The instrument fault of the component's value label `label` (0 to
    // kMaxLabels - 1, in the order display() draws them); none by default.
    static constexpr int kMaxLabels = 3;
    const LabelFault& label_fault(int label) const {
        return label_faults_[static_cast<std::size_t>(label)];
    }
    void set_label_fault(int label, const LabelFault& fault);

  protected:
    // What the label `label` shows for `value`: the value itself, unless an
    // instrument fault is set on it.
    double shown(int label, double value) const {
        return has_label_faults_ ? faulty_reading(label, value) : value;
    }

    // Refreshes the value label `label` at (x + dx, y + dy): overdraws the
    // remembered text `old_buf` in LightGray, draws shown(label, value)
    // formatted with `format` (one %.Nf conversion) in Black and remembers
    // the new text. An empty `old_buf` is a label not yet drawn. When the
    // new text is `old_buf`, the label is left as it stands (overdrawing
    // would set the same pixels), unless the board tells it was touched or
    // set_redraw_every_label() is on.
    void refresh_label(int label, std::string& old_buf, int dx, int dy, const char* format,
                       double value);
    // Tells the board that a text other than a label's, with the box `box`,
    // was drawn in a colour other than Black.
    void note_overdrawn(const PixelBox& box) {
        if (board_ != nullptr) {
            board_->overdrawn(box);
        }
    }
    // Writes the name in Black with its top-left at (x + dx, y + dy).
    void rita_namn(int dx, int dy);
    // The four blue pipes from (x, y) to the nodes `in` and `ut`: each leaves
    // horizontally at the component's height and turns vertically to its node.
    void rita_anslutningar(const VVS& in, const VVS& ut);

    std::string namn;
    int x;
    int y;
    Graphics& Canvas;

  private:
    double faulty_reading(int label, double value) const;
    std::array<LabelFault, kMaxLabels> label_faults_{};
    bool has_label_faults_ = false;
    bool all_labels_ = false;  // see set_redraw_every_label()
    LabelBoard* board_ = nullptr;
    // Each label's place on the board, taken at its first refresh.
    static constexpr LabelBoard::Slot kNoSlot = ~LabelBoard::Slot{0};
    std::array<LabelBoard::Slot, kMaxLabels> slots_{kNoSlot, kNoSlot, kNoSlot};
    VVS* next;
};

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A pressure node: a junction of the pipe network carrying one pressure.
//
// Two-port elements post their flows with add_flode during a step; the
// node's dynamik then solves for a new pressure (free nodes only) and clears
// the sum. A fixed node keeps its pressure and ignores posted flows.
#pragma once

#include "VVS.h"

class NOD : public VVS {
  public:
    // `tryck`: initial pressure; `typ`: true for a free node.
    NOD(VVS*& first, Graphics& Canvas, double tryck, bool typ, const char* namn, int x, int y);

    void rita() override;
    // The pressure solver; works per step and ignores dt.
    void dynamik(double dt) override;
    void display() override;

    double get_tryck() const { return tryck; }
    // True for a free node, which solves its pressure; a fixed one keeps it.
    bool is_reglerbar() const { return reglerbar; }
    // Adds a flow (positive into the node) to this step's net inflow; a
    // fixed node ignores it.
    void add_flode(double flode) {
        if (reglerbar) {
            summaflode += flode;
        }
    }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    double tryck;
    bool reglerbar;
    double summaflode = 0.0;
    double gammalt_summaflode = 0.0;
    // The solver's integral and adaptive gain as a node is built.
    double i_fak = 0.001;
    double k_tal = 0.05;
    std::string old_buf;
};

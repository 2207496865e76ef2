// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The heat exchanger, modelled as a fixed hydraulic resistance: a two-port
// element whose flow follows the signed square-root law with its admittance.
#pragma once

#include "model/Tvaport.h"
#include "model/VVS.h"

class VVXL : public VVS {
  public:
    // `adm`: flow per square root of pressure difference. The nodes must
    // outlive the element.
    VVXL(VVS*& first, Graphics& Canvas, double adm, const char* namn, int x, int y, NOD* in,
         NOD* ut);

    void rita() override;
    // Computes and posts the flow of this step; ignores dt.
    void dynamik(double dt) override;
    // The same step, inline and not virtual: a walk that knows the
    // component's type (Kretslopp::step) compiles it into its own body.
    void step();
    void display() override;

    // Malfunction (see Malfunction.h): fouled, it passes `factor` of the
    // flow it would pass clean (1: clean).
    double get_fouling_factor() const { return fouling_; }
    void set_fouling_factor(double factor) { fouling_ = factor; }

  private:
    // The table of plant values reads and sets the state fields, and so do
    // the tests (ComponentTestAccess, under tests/) of a component on its own.
    friend struct PlantValueAccess;
    friend struct ComponentTestAccess;

    double adm;
    double flode = 0.0;
    double fouling_ = 1.0;
    NOD* in;
    NOD* ut;
    std::string old_buf;
};

inline void VVXL::step() {
    const double dp = in->get_tryck() - ut->get_tryck();
    double flow = tvaport::rotlag(adm, dp);
    // Fouled, it passes `fouling_` of its clean flow.
    if (fouling_ != 1.0) [[unlikely]] {
        flow = flow * fouling_;
    }
    flode = tvaport::bokfor(flow, *in, *ut);
}

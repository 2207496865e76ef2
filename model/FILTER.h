// The self-cleaning filter: a two-port element whose cleanliness `vpos`
// scales its flow. Forward flow fouls it, reverse flow cleans it; below half
// cleanliness it blinks a warning, and it runs a backflush on its own by
// commanding three valves.
#pragma once

#include "VVS.h"

class NOD;
class VENTIL;

class FILTER : public VVS {
  public:
    // `adm`: admittance of the clean filter. `v2` is the valve in front of
    // the filter, `v4` the bypass around it and `v5` the flush outlet; nodes
    // and valves must outlive the filter.
    FILTER(VVS*& first, Graphics& Canvas, double adm, const char* namn, int x, int y, NOD* in,
           NOD* ut, VENTIL* v2, VENTIL* v4, VENTIL* v5);

    void rita() override;
    // Flow, fouling or cleaning, the warning blink and the backflush
    // transitions; works per step and ignores dt.
    void dynamik(double dt) override;
    void display() override;

    double get_vpos() const { return vpos; }
    double get_flode() const { return flode; }
    bool get_autorens() const { return autorens; }
    bool get_bytt() const { return bytt; }

    // Sets the cleanliness and the two state flags as a previous step could
    // have left them.
    void satt_tillstand(double vpos_, bool autorens_, bool bytt_);

  private:
    // Captures and restores the state fields for snapshots.
    friend struct SnapshotAccess;

    // Draws the warning in `farg`; by reference, since a three-byte colour
    // passed by value is packed through memory on every call.
    void rita_varning(const Color& farg);

    double adm;
    double vpos = 1.0;
    double flode = 0.0;
    NOD* in;
    NOD* ut;
    VENTIL* v2;
    VENTIL* v4;
    VENTIL* v5;
    bool autorens = false;
    bool bytt = false;
    std::string old_buf1;
    std::string old_buf2;
};

#include "NOD.h"

#include <cmath>

NOD::NOD(VVS*& first, Graphics& Canvas_, double tryck_, bool typ, const char* namn_, int x_, int y_)
    : VVS(first, Canvas_, namn_, x_, y_), tryck(tryck_), reglerbar(typ) {}

int NOD::get_x() const {
    return x;
}
int NOD::get_y() const {
    return y;
}

void NOD::rita() {
    Canvas.DrawEllipse(Pen(Color::Red()), x - 5, y - 5, 10, 10);
    rita_namn(5, -30);
}

void NOD::dynamik(double) {
    if (reglerbar) {
        const double s = summaflode;
        const double s0 = gammalt_summaflode;
        if (std::fabs(s) > 0.1) {
            // Shrink the gain when the net inflow changed sign and grew,
            // otherwise grow it; cap the increment at 0.8 of the pressure;
            // the floor comes last and wins over the cap.
            if (s0 * s < 0.0 && std::fabs(s) > std::fabs(s0)) {
                k_tal = k_tal * 0.8;
            } else {
                k_tal = k_tal * 1.05;
            }
            if (std::fabs(s) * k_tal > tryck * 0.8) {
                k_tal = (tryck * 0.8) / std::fabs(s);
            }
            if (k_tal < 0.0001) {
                k_tal = 0.0001;
            }
        }
        i_fak = (k_tal * s) + i_fak;
        tryck = ((k_tal * s) * 0.25) + i_fak;
        if (tryck < 0.001) {
            tryck = 0.001;
        }
    }
    gammalt_summaflode = summaflode;
    summaflode = 0.0;
}

void NOD::display() {
    refresh_label(old_buf, 5, 20, "Tryck : %.1f", tryck);
}

void NOD::satt_tillstand(double tryck_, double k_tal_, double i_fak_, double gammalt_summaflode_) {
    tryck = tryck_;
    k_tal = k_tal_;
    i_fak = i_fak_;
    gammalt_summaflode = gammalt_summaflode_;
}

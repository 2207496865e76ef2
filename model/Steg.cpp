#include "Steg.h"

#include "VVS.h"

void simuleringssteg(VVS* first, double dt) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        k->display();
        k->dynamik(dt);
    }
}

void dynamiksteg(VVS* first, double dt) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        k->dynamik(dt);
    }
}

void refresh_labels(VVS* first) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        k->display();
    }
}

void redraw_labels(VVS* first) {
    for (VVS* k = first; k != nullptr; k = k->nextkomp()) {
        k->display_all_labels();
    }
}

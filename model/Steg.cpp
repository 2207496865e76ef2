// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Steg.h"

#include "model/VVS.h"

// Walks the chain through nextkomp() until it returns null, so a null head does nothing; the walks
// here differ only in what they call on each component.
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
        // Raised for this one display() call and lowered right after, so that later steps can skip
        // unchanged labels again.
        k->set_redraw_every_label(true);
        k->display();
        k->set_redraw_every_label(false);
    }
}

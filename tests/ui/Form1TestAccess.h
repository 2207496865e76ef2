// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests read of the operator window beyond its interface: the
// component the last press selected. A friend of Form1.
#pragma once

#include "ui/Form1.h"

namespace ui {

struct Form1TestAccess {
    // The component of the last mouse press, or null after a miss or before
    // the first press.
    static const VVS* klickad_komponent(const Form1& form) { return form.klickad_komponent; }
    // The component the valve or the pump menu acts on, the one it was last
    // opened for.
    static const VVS* menu_component(const Form1& form, bool pump) {
        return pump ? form.pump_menu_component : form.valve_menu_component;
    }
};

}  // namespace ui

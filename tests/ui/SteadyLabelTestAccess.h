// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the tests read of a steady label beyond its interface: the text it
// shows, whole, as it was given (it is drawn elided when wider than the
// label). A friend of SteadyLabel.
#pragma once

#include <QString>

#include "ui/SteadyLabel.h"

namespace ui {

struct SteadyLabelTestAccess {
    static QString text(const SteadyLabel& label) { return label.text_; }
};

}  // namespace ui

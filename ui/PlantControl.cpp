// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/PlantControl.h"

#include "lesson/PlantPace.h"

namespace ui {

QString PlantControl::speed_label() const {
    return QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(speed_index())].label);
}

}  // namespace ui

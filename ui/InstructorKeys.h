// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's keys, the same in the operator window and the instructor
// window: F5 run/freeze, F6 one step, F7 slower, F8 faster, Ctrl+S save a
// snapshot, Ctrl+O load one.
#pragma once

#include <functional>

class QWidget;

namespace ui {

class PlantControl;

// The keys and their texts, for tooltips and menus.
namespace keys {
inline constexpr const char* kRunFreeze = "F5";
inline constexpr const char* kStep = "F6";
inline constexpr const char* kSlower = "F7";
inline constexpr const char* kFaster = "F8";
inline constexpr const char* kSave = "Ctrl+S";
inline constexpr const char* kLoad = "Ctrl+O";
}  // namespace keys

// Adds the keys to `window`, acting on the plant `plant()` answers at each
// key, while that window is active. The shortcuts are children of the
// window; the plants answered must outlive it.
void add_instructor_keys(QWidget* window, std::function<PlantControl&()> plant);

}  // namespace ui

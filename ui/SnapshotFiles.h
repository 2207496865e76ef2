// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving and loading plant snapshots from the windows: the standard file
// dialog, and a message box when the file cannot be written or read.
#pragma once

#include <QString>

class QWidget;

namespace ui {

class PlantControl;

// Saves the plant's state to `path`. Empty on success, otherwise a message
// that names the file and the problem.
QString save_snapshot(const QString& path, const PlantControl& clock);
// Loads the snapshot `path` into the plant. Empty on success, otherwise a
// message that names the file and the problem; the plant is then unchanged.
// A plant that is not restorable() is left as it is, with a message.
QString load_snapshot(const QString& path, PlantControl& clock);

// Asks for a file with the standard dialog over `parent` and saves or loads
// it; a failure is shown in a message box. Cancelling the dialog does
// nothing.
void save_snapshot_with_dialog(QWidget* parent, const PlantControl& clock);
void load_snapshot_with_dialog(QWidget* parent, PlantControl& clock);

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The instructor's exports: the history as the simulator's CSV, and the
// trends as a PNG picture.
#pragma once

#include <QString>

class PlantHistory;
class QImage;
class QWidget;

namespace ui {

// Writes the history to `path` in the simulator's CSV format: the file
// holds the old content or the whole export, never a part. Empty on
// success, otherwise a message naming the file and the problem.
QString export_history(const QString& path, const PlantHistory& history);
// Saves `picture` to `path` as PNG; empty or the message, as above.
QString save_picture(const QString& path, const QImage& picture);

// Ask for a file with the standard dialog over `parent`, then export; a
// failure is shown in a message box.
void export_history_with_dialog(QWidget* parent, const PlantHistory& history);
void save_picture_with_dialog(QWidget* parent, const QImage& picture);

}  // namespace ui

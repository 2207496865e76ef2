// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A table set up as a list of one-line rows: the event list and the alarm
// panel.
//
// A list that changes while the plant runs is a table rather than a tree:
// a tree lays out every row again for each row added or removed, and asks
// the window system where the pointer is at each repaint (a round trip to
// the X server), where a table of rows of one fixed height does neither.
#pragma once

class QTableView;

namespace ui {

// Sets `table` up as a list: no grid, no wrapping, whole rows chosen, no
// editing, no row numbers, every row one line of the style's item height,
// column headers left-aligned, Tab leaving the table.
void set_up_line_table(QTableView& table);

}  // namespace ui

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Exact formatting of doubles for the CSV rows.
#pragma once

namespace csv {

// Room for the longest text format_g17 writes ("-2.2250738585072014e-308").
inline constexpr int kG17Size = 32;

// Writes `value` exactly as printf's "%.17g" writes it in the C locale, so
// that the text reads back as the same double, whatever the process's
// locale. Writes no terminating zero; returns the end of the text, at most
// kG17Size chars after `out`.
char* format_g17(double value, char* out);

}  // namespace csv

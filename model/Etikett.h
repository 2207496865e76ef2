// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Formatting of value labels.
#pragma once

#include <string>

// The text of a value label: `format` with its one %.Nf conversion (or %f,
// six decimals) replaced by `value`, as printf writes it in the C locale,
// and %% by a single %. Any other conversion is copied as it stands. The
// text is never cut: a value that needs more than the usual 19 characters
// gives a longer text.
std::string formatera_etikett(const char* format, double value);

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/FormatG17.h"

#include <charconv>

namespace csv {

char* format_g17(double value, char* out) {
    return std::to_chars(out, out + kG17Size, value, std::chars_format::general, 17).ptr;
}

}  // namespace csv

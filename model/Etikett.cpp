// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "model/Etikett.h"

#include <charconv>

namespace {

// Room for the widest fixed-point double: 309 integer digits, sign, point
// and the largest precision accepted below.
constexpr int kMaxPrecision = 40;
constexpr std::size_t kMaxFixed = 1 + 309 + 1 + kMaxPrecision;

}  // namespace

std::string formatera_etikett(const char* format, double value) {
    std::string text;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        if (p[1] == '%') {
            text += '%';
            p += 2;
            continue;
        }
        const char* q = p + 1;
        int precision = 6;
        if (*q == '.') {
            ++q;
            precision = 0;
            while (*q >= '0' && *q <= '9' && precision <= kMaxPrecision) {
                precision = precision * 10 + (*q - '0');
                ++q;
            }
        }
        if (*q != 'f' || precision > kMaxPrecision) {
            text += *p++;  // not a conversion this formatter knows: copy it
            continue;
        }
        char digits[kMaxFixed];
        auto result = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed,
                                    precision);
        text.append(digits, result.ptr);
        p = q + 1;
    }
    return text;
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Windows-1252, the character set of every text of the plant: component
// names, value labels and log lines. Source files are UTF-8; a literal that
// reaches the surface or the log is converted once, at compile time, with
// W1252. The drawing surface decodes the bytes with cp1252_to_unicode.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace text1252 {

// Code points of the bytes 0x80 to 0x9F; 0 marks the five unassigned bytes.
inline constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

}  // namespace text1252

// The Unicode code point of one Windows-1252 byte. The five unassigned bytes
// map to the code point of the same value, as the usual decoders do.
constexpr char16_t cp1252_to_unicode(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        char16_t cp = text1252::kHighControls[byte - 0x80];
        return cp != 0 ? cp : char16_t(byte);
    }
    return char16_t(byte);
}

// The Windows-1252 byte of a code point; fails to compile (in a constant
// expression) for a code point the set lacks.
consteval unsigned char unicode_to_cp1252(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<unsigned char>(cp);
    }
    for (std::size_t i = 0; i < text1252::kHighControls.size(); ++i) {
        if (text1252::kHighControls[i] != 0 && text1252::kHighControls[i] == cp) {
            return static_cast<unsigned char>(0x80 + i);
        }
    }
    throw "code point outside Windows-1252";
}

// A zero-terminated Windows-1252 text made at compile time from a UTF-8
// string literal: W1252 kText{"flöde"} holds the bytes 66 6C F6 64 65 00.
template <std::size_t N>
struct W1252 {
    char bytes[N]{};
    std::size_t length = 0;

    consteval W1252(const char (&utf8)[N]) {
        std::size_t i = 0;
        while (i + 1 < N) {
            auto lead = static_cast<unsigned char>(utf8[i]);
            char32_t cp = 0;
            std::size_t extra = 0;
            if (lead < 0x80) {
                cp = lead;
            } else if ((lead & 0xE0) == 0xC0) {
                cp = lead & 0x1F;
                extra = 1;
            } else if ((lead & 0xF0) == 0xE0) {
                cp = lead & 0x0F;
                extra = 2;
            } else {
                throw "unsupported UTF-8 sequence";
            }
            for (std::size_t k = 1; k <= extra; ++k) {
                auto cont = static_cast<unsigned char>(utf8[i + k]);
                if ((cont & 0xC0) != 0x80) {
                    throw "malformed UTF-8";
                }
                cp = (cp << 6) | (cont & 0x3F);
            }
            bytes[length++] = static_cast<char>(unicode_to_cp1252(cp));
            i += 1 + extra;
        }
        bytes[length] = '\0';
    }

    constexpr const char* c_str() const { return bytes; }
    constexpr operator const char*() const { return bytes; }
};

// The UTF-8 text of Windows-1252 bytes: where a plant text leaves for a file
// written for people (the simulator's event list), it is converted here.
inline std::string cp1252_to_utf8(std::string_view bytes) {
    std::string utf8;
    utf8.reserve(bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const char16_t cp = cp1252_to_unicode(static_cast<unsigned char>(c));
        if (cp < 0x80) {
            utf8 += static_cast<char>(cp);
        } else if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return utf8;
}

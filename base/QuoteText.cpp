// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "base/QuoteText.h"

namespace {

constexpr char kHex[] = "0123456789abcdef";

std::string byte_escape(unsigned char byte) {
    return {'\\', 'x', kHex[byte >> 4], kHex[byte & 0xf]};
}

std::string code_point_escape(char32_t c) {
    std::string escape = "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        escape += kHex[(c >> shift) & 0xf];
    }
    return escape;
}

bool acts_rather_than_shows(char32_t c) {
    return (c >= 0x80 && c <= 0x9f) || c == 0x061c || c == 0x200e || c == 0x200f ||
           (c >= 0x202a && c <= 0x202e) || (c >= 0x2066 && c <= 0x2069);
}

// The length of the valid UTF-8 sequence at the start of `text` and its code
// point, or 0 if it does not start with one (overlong forms, surrogates and
// code points past U+10FFFF are not valid).
std::size_t decode(std::string_view text, char32_t& c) {
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    char32_t least = 0;
    if (lead < 0x80) {
        c = lead;
        return 1;
    }
    if ((lead & 0xe0) == 0xc0) {
        length = 2;
        c = lead & 0x1f;
        least = 0x80;
    } else if ((lead & 0xf0) == 0xe0) {
        length = 3;
        c = lead & 0x0f;
        least = 0x800;
    } else if ((lead & 0xf8) == 0xf0) {
        length = 4;
        c = lead & 0x07;
        least = 0x10000;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xc0) != 0x80) {
            return 0;
        }
        c = (c << 6) | (next & 0x3f);
    }
    if (c < least || c > 0x10ffff || (c >= 0xd800 && c <= 0xdfff)) {
        return 0;
    }
    return length;
}

}  // namespace

std::string escape_text(std::string_view text, std::size_t max_chars) {
    std::string result;
    std::size_t chars = 0;
    while (!text.empty()) {
        if (chars == max_chars) {
            return result + "\u2026";
        }
        char32_t c = 0;
        const std::size_t length = decode(text, c);
        if (length == 0) {
            result += byte_escape(static_cast<unsigned char>(text[0]));
            text.remove_prefix(1);
        } else {
            if (c < 0x20 || c == 0x7f) {
                result += byte_escape(static_cast<unsigned char>(c));
            } else if (c == '\\') {
                result += "\\\\";
            } else if (acts_rather_than_shows(c)) {
                result += code_point_escape(c);
            } else {
                result.append(text.substr(0, length));
            }
            text.remove_prefix(length);
        }
        ++chars;
    }
    return result;
}

std::string quote_text(std::string_view text, std::size_t max_chars) {
    // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) inside
    // std::string when a literal is put before a temporary with `+`.
    std::string quoted(1, '\'');
    quoted += escape_text(text, max_chars);
    quoted += '\'';
    return quoted;
}

std::string quote_path(std::string_view path) {
    return quote_text(path, kQuotedPathLength);
}

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Text that came from a file or a command line, made safe to show in a
// message: on a terminal, in a log or in a message box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How many characters of such a text a message shows before it is cut.
inline constexpr std::size_t kQuotedLength = 60;
// How many of a file's name: the name is the user's own, so it is cut only
// when much longer than a line.
inline constexpr std::size_t kQuotedPathLength = 240;

// `text` (UTF-8, or any bytes) with every character that could act rather
// than show written as an escape: the C0 controls, NUL and DEL as \xHH, the
// C1 controls and the bidirectional marks, embeddings, overrides and
// isolates (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069) as
// \uHHHH, a byte that is not part of valid UTF-8 as \xHH, and the backslash
// as \\. A result longer than `max_chars` characters (an escape counts as
// one) is cut after max_chars of them and ends in "…". The result holds no
// NUL, so it survives C strings whole.
std::string escape_text(std::string_view text, std::size_t max_chars = kQuotedLength);

// escape_text(text, max_chars) in single quotes: 'text'.
std::string quote_text(std::string_view text, std::size_t max_chars = kQuotedLength);

// A file's name in a message: quote_text(path, kQuotedPathLength).
std::string quote_path(std::string_view path);

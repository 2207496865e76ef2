// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A number in a file or a command as text: the one reader and the one
// writer of a double for commands, snapshots, lesson conditions and the
// messages about them. The CSV and the event log keep formats of their own
// (FormatG17.h, LogLine.h), and whole numbers such as steps are read by
// parse_whole (WholeNumber.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The double the whole of `text` writes, read as std::from_chars reads one:
// an optional '-', then digits with an optional point and exponent, or
// "inf", "infinity" or "nan" in any case. Nothing for an empty text, a '+'
// or a blank in front, anything after the number, or a number beyond the
// range of a double.
std::optional<double> read_number(std::string_view text);

// read_number() that also refuses an infinity or a NaN: how a file or a
// command gives a number.
std::optional<double> read_finite(std::string_view text);

// The shortest decimal text that read_number() reads back as exactly
// `value` (std::to_chars' shortest form): "0.5", "1e-05", "-inf".
std::string number_text(double value);

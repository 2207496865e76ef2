// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "log/LogLine.h"

#include <charconv>

#include "display/Text1252.h"

namespace {

// The pieces of the lines that are not plain ASCII.
constexpr W1252 kOppnad{" öppnad "};
constexpr W1252 kStangd{" stängd "};
constexpr W1252 kAndratGangtid{" ändrat gångtid "};
constexpr W1252 kFran{" från "};

}  // namespace

std::string log_number(double value) {
    char text[32];
    // Precision 6 bounds the length: even "-1.23457e-308" takes only 13 characters, so the buffer
    // holds any double and the error code needs no look.
    const auto result =
        std::to_chars(text, text + sizeof text, value, std::chars_format::general, 6);
    // to_chars writes no closing null; result.ptr marks the end of the text.
    return std::string(text, result.ptr);
}

std::string compose_log_line(const LoggedCommand& command, std::string_view stamp) {
    using Act = LoggedCommand::Act;
    const bool valve = command.component == LoggedCommand::Component::valve;
    std::string line;
    line.reserve(80);
    if (command.act == Act::set_gt) {
        line += valve ? "Ventil  V " : "Pump ";
        if (!valve) {
            line += command.name;
        }
        // This piece brings its own blanks, so neither the name before it nor the stamp after it
        // needs one.
        line += kAndratGangtid.c_str();
        line += stamp;
        line += kFran.c_str();
        line += log_number(command.gt_before);
        line += " till ";
        line += log_number(command.gt_after);
        return line;
    }
    // set_gt has returned above, so here an act other than open means close, or stop for the pump.
    const bool open = command.act == Act::open;
    line += valve ? "Ventil " : "Pumpen ";
    line += command.name;
    if (valve) {
        line += open ? kOppnad.c_str() : kStangd.c_str();
    } else {
        // Plain ASCII has the same bytes in Windows-1252, so these need no W1252.
        line += open ? " startad " : " stoppad ";
    }
    line += stamp;
    return line;
}

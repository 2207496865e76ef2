// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A program's man page against the usage text it prints for --help: the
// long options each names, and the options that have an entry of their own
// in the man page. The tests of morvika-sim and morvika-class compare them.
#pragma once

#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace manual {

// Every long option ("--name") named anywhere in `text`.
inline std::set<std::string> named_options(const std::string& text) {
    static const std::regex kOption("--[a-z][a-z-]*");
    std::set<std::string> options;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kOption);
         it != std::sregex_iterator(); ++it) {
        options.insert(it->str());
    }
    return options;
}

// The roff source with its escaped minus signs ("\-") written plainly.
inline std::string plain_minus(const std::string& roff) {
    return std::regex_replace(roff, std::regex(R"(\\-)"), "-");
}

// The options that have an entry of their own in the man page: a tagged
// paragraph (.TP) whose tag line starts with the option in bold, as in
// ".B --help" or ".BI --steps \" N\"". Comment lines (.\") are no entries,
// nor do they name options.
inline std::set<std::string> option_entries(const std::string& roff) {
    static const std::regex kTag(R"(^\.(B|BI|BR)\s+(--[a-z][a-z-]*)\b.*)");
    std::set<std::string> entries;
    std::istringstream lines(roff);
    std::string line;
    bool tag_line = false;
    while (std::getline(lines, line)) {
        std::smatch match;
        if (tag_line && std::regex_match(line, match, kTag)) {
            entries.insert(match[2].str());
        }
        tag_line = line == ".TP";
    }
    return entries;
}

// The roff source without its comment lines.
inline std::string without_comments(const std::string& roff) {
    std::istringstream lines(roff);
    std::string kept;
    std::string line;
    while (std::getline(lines, line)) {
        if (line.rfind(".\\\"", 0) != 0) {
            kept += line + "\n";
        }
    }
    return kept;
}

// The roff source without the lines that speak of `program`, another
// program whose options the page quotes: each line naming it, and the lines
// that continue an example of it (after a line ending in "\e").
inline std::string without_program(const std::string& roff, const std::string& program) {
    std::istringstream lines(roff);
    std::string kept;
    std::string line;
    bool continued = false;
    while (std::getline(lines, line)) {
        const bool dropped = continued || line.find(program) != std::string::npos;
        continued = dropped && line.ends_with("\\e");
        if (!dropped) {
            kept += line + "\n";
        }
    }
    return kept;
}

}  // namespace manual

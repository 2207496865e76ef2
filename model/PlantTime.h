// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Plant time as text: the one reader and writer of "m:ss" and "m:ss.s" for
// every window, lesson and the simulator.
//
// A plant time is a count of steps from the plant's start (see Steg.h for
// the step rate). Its text is whole minutes, a colon and two digits of
// seconds, "90:05"; exact to the step, a time between whole seconds adds a
// point and the tenths, "1:30.6", always an even digit since a step is
// 0.2 s.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// "m:ss" or "m:ss.s" as steps; nothing unless the text is whole minutes (one
// to six digits), a colon, two digits of seconds below 60 and, optionally, a
// point and an even digit of tenths. Nothing else is taken: no sign, no
// blank, no other mark.
std::optional<std::uint64_t> parse_plant_time(std::string_view text);

// Steps as "m:ss", with the tenths ("m:ss.s") when not a whole second: the
// exact time, as lessons, the debrief and the simulator write it and
// parse_plant_time() reads it back.
std::string plant_time_text(std::uint64_t step);

// Steps as "m:ss", the seconds cut to whole ones: the time as the plant's
// clock and the windows' lists show it.
std::string plant_clock_text(std::uint64_t step);

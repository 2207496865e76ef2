// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The options of morvika-class, read from its command line.
#pragma once

#include <QHostAddress>
#include <QString>
#include <QStringList>

#include "base/Status.h"
#include "lesson/PlantPace.h"

namespace classroom {

inline constexpr quint16 kDefaultPort = 8420;

struct ClassOptions {
    QHostAddress address = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = kDefaultPort;  // 0: any free port
    QString code;                 // what trainees type to join
    QString lesson_path;          // empty: a cold plant for everyone
    int speed_index = lesson::kNormalSpeed;
    QString results_dir;  // empty: no results written
    bool help = false;
    bool version = false;
};

// A fresh six-digit code from the system's random source.
QString fresh_code();

// Reads the arguments after the program's name. A failure names the option
// and what is wrong with it. Without --code, the code is fresh_code().
Result<ClassOptions> parse_class_options(const QStringList& arguments);

// The usage text of --help.
QString class_usage();

}  // namespace classroom

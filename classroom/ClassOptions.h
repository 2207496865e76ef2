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
// How often, in seconds of wall time, a class with a results folder saves
// every trainee so that --resume can bring the class back.
inline constexpr int kDefaultSaveSeconds = 30;

struct ClassOptions {
    QHostAddress address = QHostAddress(QHostAddress::AnyIPv4);
    quint16 port = kDefaultPort;  // 0: any free port
    QString code;                 // what trainees type to join
    QString lesson_path;          // empty: a cold plant for everyone
    int speed_index = lesson::kNormalSpeed;
    QString results_dir;  // empty: no results written
    // The folder of a saved class to bring back (it is then the results
    // folder too, unless --results names another); empty: a new class.
    QString resume_dir;
    int save_seconds = kDefaultSaveSeconds;
    // The folder the class saves itself in every save_seconds, when it is
    // not the results folder (the Class tab's own folder for each class);
    // empty: the results folder, if any.
    QString save_dir;
    // Whether --code and --speed were given: a resumed class keeps its
    // saved code and speed unless they were.
    bool code_given = false;
    bool speed_given = false;
    bool help = false;
    bool version = false;
};

// The index in lesson::kSpeeds of the speed whose label's number is
// `number` ("0.25" … "50"); -1 if none is.
int speed_index_of(const QString& number);
// The number of the label of kSpeeds[index], e.g. "1".
QString speed_number(int index);

// A fresh six-digit code from the system's random source.
QString fresh_code();

// Reads the arguments after the program's name. A failure names the option
// and what is wrong with it. Without --code, the code is fresh_code().
Result<ClassOptions> parse_class_options(const QStringList& arguments);

// The usage text of --help.
QString class_usage();

}  // namespace classroom

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "classroom/ClassOptions.h"

#include <QRandomGenerator>

namespace classroom {

namespace {

// Turns the command line of a class into ClassOptions, or into one failure that names the option
// at fault. parse_class_options() walks the arguments once, hands each value to the parser for its
// option, and stops at the first failure; rules between options are checked after the walk, when
// their order no longer matters. The parsers write to the options only once their value has
// passed. Speeds are matched by the text of their labels through speed_number() and
// speed_index_of().
Status option_error(const QString& option, const QString& problem) {
    return Status::error((option + QStringLiteral(": ") + problem).toStdString());
}

// "ADDR:PORT", an IPv6 address in brackets: "[::1]:8420".
Status parse_listen(const QString& value, ClassOptions& options) {
    // The last colon parts host from port, since an IPv6 host has colons of its own: "[::1]:8420"
    // splits into "[::1]" and "8420", and the brackets come off below.
    const qsizetype colon = value.lastIndexOf(QLatin1Char(':'));
    // Refuses both a missing colon (-1) and an empty host (0), as in ":8420".
    if (colon <= 0) {
        return option_error(QStringLiteral("--listen"),
                            QStringLiteral("expected ADDRESS:PORT, e.g. 0.0.0.0:8420"));
    }
    QString host = value.left(colon);
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']'))) {
        host = host.mid(1, host.size() - 2);
    }
    QHostAddress address;
    if (!address.setAddress(host)) {
        return option_error(QStringLiteral("--listen"),
                            QStringLiteral("'%1' is not an IP address").arg(host));
    }
    bool ok = false;
    const QString port_text = value.mid(colon + 1);
    const uint port = port_text.toUInt(&ok);
    // The range is checked before the cast to 16 bits, which would turn 70000 into 4464. toUInt()
    // accepts a leading plus sign, so that is refused separately.
    if (!ok || port > 65535 || port_text.startsWith(QLatin1Char('+'))) {
        return option_error(QStringLiteral("--listen"),
                            QStringLiteral("'%1' is not a port from 0 to 65535").arg(port_text));
    }
    options.address = address;
    options.port = static_cast<quint16>(port);
    return {};
}

Status parse_code(const QString& value, ClassOptions& options) {
    if (value.size() < 4 || value.size() > 16) {
        return option_error(QStringLiteral("--code"),
                            QStringLiteral("a code has 4 to 16 letters and digits"));
    }
    for (const QChar c : value) {
        // isLetterOrNumber() alone would accept letters and digits of any script; the first test
        // limits the code to ASCII. Lower case passes too, and the code is kept as typed.
        if (c.unicode() > 127 || !c.isLetterOrNumber()) {
            return option_error(QStringLiteral("--code"),
                                QStringLiteral("a code has only the letters A to Z and digits"));
        }
    }
    options.code = value;
    return {};
}

// One of the clock's speeds, by the number of its label: 0.25 to 50.
Status parse_speed(const QString& value, ClassOptions& options) {
    if (const int index = speed_index_of(value); index >= 0) {
        options.speed_index = index;
        return {};
    }
    // The failure lists the speeds from the table itself, so it stays right when kSpeeds changes.
    QStringList known;
    for (std::size_t i = 0; i < lesson::kSpeeds.size(); ++i) {
        known.append(speed_number(static_cast<int>(i)));
    }
    return option_error(
        QStringLiteral("--speed"),
        QStringLiteral("'%1' is not one of %2").arg(value, known.join(QStringLiteral(", "))));
}

// Whole seconds from 1 to a day.
Status parse_save_every(const QString& value, ClassOptions& options) {
    bool ok = false;
    const int seconds = value.toInt(&ok);
    // 86400 is the last value taken. As with the port, a plus sign would get through the
    // conversion and is refused here.
    if (!ok || seconds < 1 || seconds > 24 * 3600 || value.startsWith(QLatin1Char('+'))) {
        return option_error(
            QStringLiteral("--save-every"),
            QStringLiteral("'%1' is not a whole number of seconds from 1 to 86400").arg(value));
    }
    options.save_seconds = seconds;
    return {};
}

}  // namespace

// Compares text, not values: "1" finds its speed, while "1.0" gives -1.
int speed_index_of(const QString& number) {
    for (std::size_t i = 0; i < lesson::kSpeeds.size(); ++i) {
        if (speed_number(static_cast<int>(i)) == number) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// `index` must lie within kSpeeds, as it is not checked here. The label is decoded before the cut
// because the sign takes two bytes in UTF-8 but one QChar.
QString speed_number(int index) {
    // The label is "×N": the number follows the sign.
    return QString::fromUtf8(lesson::kSpeeds[static_cast<std::size_t>(index)].label).mid(1);
}

// Draws from 0 to 999999 and pads with zeros, so 42 becomes "000042"; the result also meets the
// length and character rules of parse_code().
QString fresh_code() {
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10,
                                    QLatin1Char('0'));
}

Result<ClassOptions> parse_class_options(const QStringList& arguments) {
    ClassOptions options;
    bool code_given = false;
    QStringList seen;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // Reading goes on after --help and --version, so a bad option later in the line still
        // fails. Neither enters `seen`, so repeating them is no error.
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            options.help = true;
            continue;
        }
        if (argument == QStringLiteral("--version")) {
            options.version = true;
            continue;
        }
        static const QStringList kValued = {
            QStringLiteral("--listen"),     QStringLiteral("--code"),    QStringLiteral("--lesson"),
            QStringLiteral("--speed"),      QStringLiteral("--results"), QStringLiteral("--resume"),
            QStringLiteral("--save-every"),
        };
        if (!kValued.contains(argument)) {
            return Status::error(QStringLiteral("unknown option '%1'").arg(argument).toStdString());
        }
        if (seen.contains(argument)) {
            return option_error(argument, QStringLiteral("given twice"));
        }
        seen.append(argument);
        if (i + 1 >= arguments.size()) {
            return option_error(argument, QStringLiteral("needs a value"));
        }
        // Takes the next argument whatever it looks like and steps past it: in "--code --lesson"
        // the second word is the code's value, and parse_code() then refuses its dashes.
        const QString& value = arguments[++i];
        Status read;
        if (argument == QStringLiteral("--listen")) {
            read = parse_listen(value, options);
        } else if (argument == QStringLiteral("--code")) {
            read = parse_code(value, options);
            code_given = true;
        } else if (argument == QStringLiteral("--speed")) {
            read = parse_speed(value, options);
            options.speed_given = true;
        } else if (argument == QStringLiteral("--save-every")) {
            // The options with a parser of their own come before the test for an empty value, as
            // each parser already refuses one with a fuller message.
            read = parse_save_every(value, options);
        } else if (value.isEmpty()) {
            read = option_error(argument, QStringLiteral("needs a value"));
        } else if (argument == QStringLiteral("--lesson")) {
            options.lesson_path = value;
        } else if (argument == QStringLiteral("--resume")) {
            options.resume_dir = value;
        } else {
            options.results_dir = value;
        }
        if (!read) {
            return read;
        }
    }
    if (!options.resume_dir.isEmpty() && !options.lesson_path.isEmpty()) {
        // The saved trainees' runs are replayed on the lesson they took.
        return option_error(
            QStringLiteral("--lesson"),
            QStringLiteral("not with --resume, which takes the saved class's lesson"));
    }
    // Asks `seen` rather than save_seconds, which holds its default of 30 when the option is
    // absent and could not tell that from a given 30.
    if (seen.contains(QStringLiteral("--save-every")) && options.results_dir.isEmpty() &&
        options.resume_dir.isEmpty()) {
        return option_error(QStringLiteral("--save-every"),
                            QStringLiteral("needs --results or --resume, the folder saved into"));
    }
    // Comes after the checks above, so that they see the folders as they were given.
    if (options.results_dir.isEmpty()) {
        options.results_dir = options.resume_dir;
    }
    options.code_given = code_given;
    // A code is drawn for a resumed class as well; code_given stays false, which tells it from one
    // chosen on the command line.
    if (!code_given) {
        options.code = fresh_code();
    }
    return options;
}

// The defaults, ranges and speeds are written out by hand in this text, so a change to
// kDefaultPort, kDefaultSaveSeconds, kSpeeds or a parser's limits has to be repeated here.
QString class_usage() {
    return QStringLiteral(
        "Usage: morvika-class [--listen ADDR:PORT] [--code CODE] [--lesson FILE]\n"
        "                     [--speed X] [--results DIR] [--resume DIR]\n"
        "                     [--save-every SECONDS]\n"
        "Runs a class: each trainee who joins with the code gets a plant of their own.\n"
        "\n"
        "  --listen ADDR:PORT  where to listen (0.0.0.0:8420: port 8420 on every\n"
        "                      interface); port 0 takes any free port\n"
        "  --code CODE         the code trainees join with, 4 to 16 letters and\n"
        "                      digits (a fresh six-digit code by default)\n"
        "  --lesson FILE       every trainee gets this lesson (a cold plant without)\n"
        "  --speed X           every plant runs at xX: 0.25, 0.5, 1, 2, 5, 10 or 50\n"
        "                      (1 by default)\n"
        "  --results DIR       write class.csv, each trainee's solution and debrief\n"
        "                      there, and save the class there to resume it\n"
        "  --resume DIR        bring back the class saved in DIR, every trainee at\n"
        "                      the saved point, with its lesson, code and speed\n"
        "                      (--code and --speed change them); the results go on\n"
        "                      in DIR unless --results names another folder\n"
        "  --save-every SECONDS  save the class this often (30 by default)\n"
        "  --help              show this text\n"
        "  --version           show the version\n"
        "\n"
        "Runs until SIGINT (Ctrl+C) or SIGTERM, then writes the results.\n"
        "Exit status: 0 done, 1 cannot listen or write the results, 2 bad options or\n"
        "a folder --resume cannot bring back.\n");
}

}  // namespace classroom

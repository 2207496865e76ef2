// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A class saved so that it can be brought back after the server ended or
// crashed: the file class.resume in the results folder, one JSON object
// written whole (replace_file) so that it is always one save or the one
// before it, never a mixture:
//
//   {"format": "morvika-class-resume", "version": 1,
//    "lesson": "/abs/path/lesson.toml", "lesson_sha256": "…",   (both "" without)
//    "speed": "1", "code": "123456",
//    "trainees": [{"name": "Anna", "file": "Anna", "token": "…",
//                  "language": "sv", "step": 1234, "briefing": false,
//                  "held": false, "commands": ["12:open:P1", …],
//                  "snapshot": "morvika-snapshot 1\nstep 1234\n…"}, …]}
//
// A trainee is kept as the commands they gave and the step their plant had
// reached, which replayed from the lesson's start give the plant, the
// lesson run's scoring and the alarms exactly (Trainee::resume); the
// snapshot is kept as the check that the replay reached the saved plant.
// The file holds the class's code and the trainees' tokens: it is the
// teacher's, like the rest of the results folder.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Status.h"
#include "model/Command.h"

namespace classroom {

inline constexpr char kSaveFileName[] = "class.resume";
// The largest save read back.
inline constexpr qint64 kMaxSaveBytes = qint64{256} << 20;

struct SavedTrainee {
    QString name;
    QString file_stem;
    QString token;
    QString language;  // "en" or "sv"
    std::uint64_t step = 0;
    bool briefing = false;
    bool held = false;
    std::vector<Command> commands;
    std::string snapshot;  // the plant's snapshot text at `step`
};

struct SavedClass {
    QString lesson_path;  // absolute; empty: no lesson
    QString lesson_sha256;
    int speed_index = 0;
    QString code;
    std::vector<SavedTrainee> trainees;
};

// The SHA-256 of the file's bytes, in hex; empty if it cannot be read.
QString file_sha256(const QString& path);

// The text of class.resume.
std::string saved_class_text(const SavedClass& saved);

// Reads DIR/class.resume. The failure says what is wrong in one line: no
// save in the folder, not a class's save, a broken or unknown field, names,
// files or tokens that clash.
Result<SavedClass> read_saved_class(const QString& dir);

}  // namespace classroom

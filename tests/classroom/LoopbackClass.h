// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A class server of the test's own, listening on the loopback at a free
// port, with a lesson or none.
#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <string>

#include "classroom/ClassServer.h"
#include "lesson/Lesson.h"

namespace classtest {

class LoopbackClass {
  public:
    // With the code `code`, every plant at kSpeeds[speed_index], and the
    // lesson of `lesson_text` (a lesson file's text, written to a folder of
    // its own), or none if it is empty.
    LoopbackClass(const QString& code, const QByteArray& lesson_text, int speed_index);
    // The same with the lesson read from the file `lesson_path`, or none if
    // it is empty.
    LoopbackClass(const QString& code, const std::string& lesson_path, int speed_index);

    quint16 port() const { return server->port(); }
    const classroom::Trainee& trainee(std::size_t index = 0) const {
        return *server->trainees().at(index);
    }

    std::optional<lesson::Lesson> lesson;
    std::unique_ptr<classroom::ClassServer> server;

  private:
    void read_lesson(const std::string& path);
    void start(const QString& code, int speed_index);

    QTemporaryDir folder_;
};

}  // namespace classtest

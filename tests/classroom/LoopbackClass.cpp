// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/classroom/LoopbackClass.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHostAddress>

namespace classtest {

// Both constructors load the lesson, if any, before start() builds the server, because the server
// is handed a pointer into `lesson`. That member must therefore stay in place while the server
// lives; it is declared before `server` and so destroyed after it. Failures are reported as test
// expectations and construction goes on, so a lesson that did not load leaves a class without one.
LoopbackClass::LoopbackClass(const QString& code, const QByteArray& lesson_text, int speed_index) {
    if (!lesson_text.isEmpty()) {
        const QString path = folder_.filePath(QStringLiteral("lesson.toml"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(lesson_text);
        file.close();
        read_lesson(path.toStdString());
    }
    start(code, speed_index);
}

LoopbackClass::LoopbackClass(const QString& code, const std::string& lesson_path, int speed_index) {
    if (!lesson_path.empty()) {
        read_lesson(lesson_path);
    }
    start(code, speed_index);
}

void LoopbackClass::read_lesson(const std::string& path) {
    Result<lesson::Lesson> read = lesson::load_lesson(path);
    EXPECT_TRUE(read.ok()) << read.status().message();
    if (read.ok()) {
        lesson = std::move(*read);
    }
}

void LoopbackClass::start(const QString& code, int speed_index) {
    classroom::ClassOptions options;
    options.address = QHostAddress(QHostAddress::LocalHost);
    // Port 0 lets the system choose a free port, which port() gives after listen().
    options.port = 0;
    options.code = code;
    options.speed_index = speed_index;
    server = std::make_unique<classroom::ClassServer>(options, lesson ? &*lesson : nullptr);
    const Status listening = server->listen();
    EXPECT_TRUE(listening.ok()) << listening.message();
}

}  // namespace classtest

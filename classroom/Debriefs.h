// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The trainees' debriefs, each a PDF written by the windowed program's
// `morvika --debrief PDF --lesson L --solution S --trainee NAME` in a child
// process: the debrief needs fonts and Qt's PDF writer, which the class
// server, on Qt Core and Network only, does not load, and a child that
// fails or hangs cannot take the class with it.
//
// The program is `morvika` beside the running program (the installed
// layout), else the one of the build tree the server was built in. Without
// either, every debrief fails with that reason; the class goes on.
//
// Debriefs run in the background, at most kMaxRunning at once; each is
// ended after kTimeoutMs. A request for a PDF that waits to start replaces
// the one waiting for the same PDF, and waits while that PDF is being
// written. Every request ends in written() or in
// failed(), with the reason: the program missing, not started, ended with
// an error (its message), crashed or too slow.
#pragma once

#include <QObject>
#include <QString>
#include <deque>
#include <memory>
#include <vector>

class QProcess;
class QTimer;

namespace classroom {

struct DebriefRequest {
    QString trainee;   // the name on the debrief, and in a failure
    QString pdf;       // the file to write
    QString lesson;    // the lesson's file
    QString solution;  // the trainee's commands, a solution file
    QString language;  // "en" or "sv": the debrief's language
};

class Debriefs : public QObject {
    Q_OBJECT

  public:
    static constexpr int kMaxRunning = 2;
    static constexpr int kTimeoutMs = 120 * 1000;

    explicit Debriefs(QObject* parent = nullptr);
    ~Debriefs() override;

    // The program that writes debriefs, as found; empty if none was.
    const QString& program() const { return program_; }

    // Asks for a debrief; it is written when a place is free.
    void write(DebriefRequest request);
    // Requests waiting or running.
    std::size_t pending() const { return waiting_.size() + running_.size(); }
    // Runs the event loop until nothing is pending, at most `ms`; then ends
    // what still runs (told as failed). False if anything had to be ended.
    bool wait(int ms);

  signals:
    void written(const QString& trainee, const QString& pdf);
    void failed(const QString& trainee, const QString& reason);

  private:
    struct Running {
        DebriefRequest request;
        QProcess* process = nullptr;
        QTimer* deadline = nullptr;
        QString killed;  // why it was ended, if it was
    };

    void start_next();
    void ended(QProcess* process);
    void fail(const DebriefRequest& request, const QString& reason);

    QString program_;
    std::deque<DebriefRequest> waiting_;
    std::vector<std::unique_ptr<Running>> running_;
};

}  // namespace classroom

// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Ends the program cleanly on SIGTERM or SIGINT: the signal is handed to the
// event loop through a pipe, and the event loop closes every window, so that
// the program leaves its loop and returns as after a click on the close box,
// but without questions (kClosedBySignal).
//
// Make one object after the QApplication and keep it for the loop's whole
// run; it restores the default handlers when destroyed. A second signal
// while the first is handled ends the process the default way.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace ui {

// The property set on every top-level window that a signal closes, true: a
// window that would ask before closing closes without asking, as nobody
// may be there to answer.
inline constexpr char kClosedBySignal[] = "morvikaClosedBySignal";

class SignalShutdown : public QObject {
    Q_OBJECT

  public:
    explicit SignalShutdown(QObject* parent = nullptr);
    ~SignalShutdown() override;
    SignalShutdown(const SignalShutdown&) = delete;
    SignalShutdown& operator=(const SignalShutdown&) = delete;

  private:
    static void handle_signal(int signal);
    static void install(void (*handler)(int));
    void signal_received();

    int pipe_ends_[2] = {-1, -1};  // read end, write end
    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace ui

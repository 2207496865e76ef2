// SPDX-FileCopyrightText: 2026 The Morvika developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "ui/SignalShutdown.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QWidget>
#include <cerrno>
#include <csignal>

namespace ui {

namespace {

// The pipe's write end, for the signal handler; -1 while no handler is set.
volatile std::sig_atomic_t write_end = -1;

}  // namespace

SignalShutdown::SignalShutdown(QObject* parent) : QObject(parent) {
    if (::pipe2(pipe_ends_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    write_end = pipe_ends_[1];
    notifier_ = new QSocketNotifier(pipe_ends_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &SignalShutdown::signal_received);
    install(&SignalShutdown::handle_signal);
}

SignalShutdown::~SignalShutdown() {
    if (pipe_ends_[0] < 0) {
        return;
    }
    install(SIG_DFL);
    write_end = -1;
    delete notifier_;
    ::close(pipe_ends_[0]);
    ::close(pipe_ends_[1]);
}

void SignalShutdown::install(void (*handler)(int)) {
    struct sigaction sa {};
    sa.sa_handler = handler;
    sigemptyset(&sa.sa_mask);
    // After the first signal the default action is back in place.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void SignalShutdown::handle_signal(int signal) {
    const int saved_errno = errno;
    const auto byte = static_cast<char>(signal);
    if (write_end >= 0) {
        [[maybe_unused]] ssize_t n = ::write(write_end, &byte, 1);
    }
    errno = saved_errno;
}

void SignalShutdown::signal_received() {
    char byte = 0;
    while (::read(pipe_ends_[0], &byte, 1) > 0) {
    }
    // Closing the last window ends the event loop; quit also leaves any
    // menu or dialog loop still running inside it.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        window->setProperty(kClosedBySignal, true);
    }
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

}  // namespace ui

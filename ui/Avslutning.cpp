#include "Avslutning.h"

#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <cerrno>
#include <csignal>

namespace Morvika {

namespace {

// The pipe's write end, for the signal handler; -1 while no handler is set.
volatile std::sig_atomic_t skrivande_ande = -1;

}  // namespace

Avslutning::Avslutning(QObject* parent) : QObject(parent) {
    if (::pipe2(rorandar_, O_CLOEXEC | O_NONBLOCK) != 0) {
        return;
    }
    skrivande_ande = rorandar_[1];
    notifierare_ = new QSocketNotifier(rorandar_[0], QSocketNotifier::Read, this);
    connect(notifierare_, &QSocketNotifier::activated, this, &Avslutning::signal_mottagen);
    installera(&Avslutning::signalhanterare);
}

Avslutning::~Avslutning() {
    if (rorandar_[0] < 0) {
        return;
    }
    installera(SIG_DFL);
    skrivande_ande = -1;
    delete notifierare_;
    ::close(rorandar_[0]);
    ::close(rorandar_[1]);
}

void Avslutning::installera(void (*hanterare)(int)) {
    struct sigaction sa {};
    sa.sa_handler = hanterare;
    sigemptyset(&sa.sa_mask);
    // After the first signal the default action is back in place.
    sa.sa_flags = SA_RESTART | SA_RESETHAND;
    ::sigaction(SIGTERM, &sa, nullptr);
    ::sigaction(SIGINT, &sa, nullptr);
}

void Avslutning::signalhanterare(int signal) {
    const int sparat_errno = errno;
    const auto byte = static_cast<char>(signal);
    if (skrivande_ande >= 0) {
        [[maybe_unused]] ssize_t n = ::write(skrivande_ande, &byte, 1);
    }
    errno = sparat_errno;
}

void Avslutning::signal_mottagen() {
    char byte = 0;
    while (::read(rorandar_[0], &byte, 1) > 0) {
    }
    // Closing the last window ends the event loop; quit also leaves any
    // menu or dialog loop still running inside it.
    QApplication::closeAllWindows();
    QCoreApplication::quit();
}

}  // namespace Morvika

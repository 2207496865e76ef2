// Ends the program cleanly on SIGTERM or SIGINT: the signal is handed to the
// event loop through a pipe, and the event loop closes every window, so that
// the program leaves its loop and returns as after a click on the close box.
//
// Make one object after the QApplication and keep it for the loop's whole
// run; it restores the default handlers when destroyed. A second signal
// while the first is handled ends the process the default way.
#pragma once

#include <QObject>
#include <QSocketNotifier>

namespace Morvika {

class Avslutning : public QObject {
    Q_OBJECT

  public:
    explicit Avslutning(QObject* parent = nullptr);
    ~Avslutning() override;
    Avslutning(const Avslutning&) = delete;
    Avslutning& operator=(const Avslutning&) = delete;

  private:
    static void signalhanterare(int signal);
    static void installera(void (*hanterare)(int));
    void signal_mottagen();

    int rorandar_[2] = {-1, -1};  // read end, write end
    QSocketNotifier* notifierare_ = nullptr;
};

}  // namespace Morvika

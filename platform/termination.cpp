#include "platform/termination.h"

#include <QObject>
#include <QSocketNotifier>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

namespace {

// The signal handler may only write a byte; the event loop reads it.
int wake[2] = {-1, -1};

void onSignal(int) {
    char byte = 1;
    ssize_t written = ::write(wake[0], &byte, 1);
    (void)written;   // a full pipe already holds a wake-up
}

}   // namespace

void onTerminationRequest(QObject* context, std::function<void()> handler) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, wake) != 0)
        return;   // the default: the signal ends the program at once
    auto* notifier = new QSocketNotifier(wake[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char bytes[16];
                         while (::read(wake[1], bytes, sizeof bytes) > 0) {}
                         handler();
                     });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : {SIGTERM, SIGHUP, SIGINT}) ::sigaction(signal, &action, nullptr);
}

#include "tests/platform/x11_server.h"

#include <QByteArray>

#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

bool X11Server::start() {
    int ready[2];
    if (::pipe(ready) != 0) return false;
    pid_ = ::fork();
    if (pid_ < 0) return false;
    if (pid_ == 0) {
        // Dies with the test program, even one that crashed.
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        // Xvfb writes the display number it picked to fd 3 once it accepts clients.
        ::dup2(ready[1], 3);
        int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        // -noreset: the probe that waits for the server is its first client,
        // and a server that resets when it leaves refuses the next for a moment.
        ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-screen", "0", "800x600x24", "-nolisten",
                 "tcp", "-noreset", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(ready[1]);
    QByteArray number;
    pollfd fd{ready[0], POLLIN, 0};
    char c = 0;
    while (::poll(&fd, 1, 10000) > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(ready[0]);
    if (number.isEmpty()) return false;
    display_ = QStringLiteral(":") + QString::fromLatin1(number);
    ::setenv("DISPLAY", display_.toLatin1().constData(), 1);
    return acceptsClients();
}

// Xvfb names its display a moment before every client can connect on a
// loaded machine, so try a connection until one is accepted.
bool X11Server::acceptsClients() const {
    for (int attempt = 0; attempt < 100; ++attempt) {
        xcb_connection_t* c = xcb_connect(display_.toLatin1().constData(), nullptr);
        const bool up = xcb_connection_has_error(c) == 0;
        xcb_disconnect(c);
        if (up) return true;
        ::usleep(100 * 1000);
    }
    return false;
}

X11Server::~X11Server() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

// A private Xvfb server for tests that need a real X11 display, started on a
// free display number and stopped, by its PID, when the test program ends.
#pragma once

#include <QString>

#include <sys/types.h>

class X11Server {
public:
    X11Server() = default;
    ~X11Server();
    X11Server(const X11Server&) = delete;
    X11Server& operator=(const X11Server&) = delete;

    // Starts Xvfb and sets DISPLAY; false when Xvfb is missing or fails.
    bool start();
    QString display() const { return display_; }

private:
    bool acceptsClients() const;

    pid_t pid_ = -1;
    QString display_;
};

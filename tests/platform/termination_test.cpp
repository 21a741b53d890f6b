// A termination signal reaches the event loop as a call, and the program
// goes on living until that call decides otherwise.
#include "platform/termination.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>

#include <csignal>

TEST(Termination, SignalsBecomeOneCallOnTheEventLoop) {
    int argc = 1;
    char name[] = "tarvix";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);
    int calls = 0;
    onTerminationRequest(&app, [&] { ++calls; });

    for (int signal : {SIGTERM, SIGHUP, SIGINT}) {
        int before = calls;
        std::raise(signal);
        EXPECT_EQ(calls, before) << "ran inside the signal handler";
        QDeadlineTimer deadline(2000);
        while (calls == before && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        EXPECT_EQ(calls, before + 1) << signal;
    }
}

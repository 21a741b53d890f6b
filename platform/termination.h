// Ending the program when the session asks: logging out or shutting down
// sends SIGTERM (SIGHUP when the terminal goes, SIGINT for Ctrl+C), and the
// program should end as its own exit command would, saving what it keeps.
#pragma once

#include <functional>

class QObject;

// Runs `handler` on the event loop (never inside the signal handler) when one
// of those signals arrives. `context` owns the watch. Call once.
void onTerminationRequest(QObject* context, std::function<void()> handler);

// tarvix-cli at a terminal: line editing, a prompt when a person reads the
// output, history kept between runs, and Ctrl+C that interrupts rather than
// ends the session.
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <editline/readline.h>

#include "cli/cli.h"

namespace {

namespace fs = std::filesystem;

volatile std::sig_atomic_t interrupted = 0;
volatile std::sig_atomic_t ending_signal = 0;

// Ctrl+C: stops the line being computed at its next safe point, or makes
// readline give up the half-typed line (its read is not restarted).
void on_interrupt(int) {
    interrupted = 1;
    evaluator::request_cancel();
}

// SIGTERM, SIGHUP: the same, and then the session ends as at Ctrl+D, its
// history saved, and the signal is raised again for the parent to see.
void on_end(int signal) {
    ending_signal = signal;
    evaluator::request_cancel();
}

void catch_interrupts() {
    struct sigaction action {};
    action.sa_handler = on_interrupt;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    action.sa_handler = on_end;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

// $XDG_STATE_HOME/tarvix/history, by default ~/.local/state/tarvix/history.
// Missing folders are made for the user alone; empty when there is no home.
std::string history_path() {
    fs::path state;
    if (const char* dir = std::getenv("XDG_STATE_HOME"); dir != nullptr && *dir == '/')
        state = dir;
    else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        state = fs::path(home) / ".local" / "state";
    else
        return {};
    fs::path folder = state / "tarvix";
    fs::path made;
    for (const fs::path& part : folder) {
        made /= part;
        ::mkdir(made.c_str(), 0700);   // fails harmlessly where it exists or cannot be made
    }
    return folder / "history";
}

}   // namespace

void run_interactive(cli_session& session) {
    catch_interrupts();
    const char* prompt = isatty(STDOUT_FILENO) ? "> " : "";
    history_file history(history_path());
    history.load();

    long number = 0;
    bool interrupted_before = false;
    while (!ending_signal) {
        interrupted = 0;
        char* text = readline(prompt);
        if (ending_signal) {
            std::free(text);
            break;
        }
        if (interrupted) {   // Ctrl+C at the prompt: the line is dropped
            std::free(text);
            if (interrupted_before) break;
            interrupted_before = true;
            std::fputs("^C (Ctrl+C again or Ctrl+D ends tarvix-cli)\n", stdout);
            continue;
        }
        if (text == nullptr) break;
        interrupted_before = false;
        if (*text) history.add(text);
        session.line(text, {"line ", ++number}, false);
        std::free(text);
        if (session.write_error() != 0) break;   // main says why
    }
    if (!ending_signal)
        std::fputc('\n', stdout);   // the shell's prompt starts on a line of its own
    history.save();
    if (const int signal = ending_signal) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }
}

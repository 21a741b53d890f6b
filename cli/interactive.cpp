#include <cstdio>
#include <cstdlib>

#include <editline/readline.h>

#include "cli.h"

void run_interactive(cli_session& session) {
    using_history();
    long number = 0;
    while (char* text = readline("")) {
        if (*text) add_history(text);
        session.line(text, "line " + std::to_string(++number), false);
        std::free(text);
    }
    std::fputc('\n', stdout);   // the shell's prompt starts on a line of its own
}

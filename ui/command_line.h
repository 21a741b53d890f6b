// The program's command line: "/s" (any case) starts with the window hidden;
// --help and --version answer on standard output. Every other argument has
// no meaning of its own ("-s" included).
#pragma once

#include <QStringList>

#include <optional>

// Whether any argument after the program's name is "/s", case ignored.
bool starts_hidden(const QStringList& arguments);

// Answers --help or --version and returns the exit status; nothing for any
// other command line. Runs before any window or display is touched.
std::optional<int> answer_info_options(int argc, const char* const argv[]);
